#include "shared/KClassHelper.h"

#include "shared/TextCase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace KClassHelper {

namespace {

struct DirectionPoints {
    TKGradientDirection direction;
    kit::PointF start;
    kit::PointF stop;
};

// In the order getDirection tests them.
constexpr DirectionPoints kDirections[] = {
    {TKGradientDirection::gdVertical, {0, 0}, {0, 1}},
    {TKGradientDirection::gdHorizontal, {0, 0}, {1, 0}},
    {TKGradientDirection::gdForwardDiagonal, {0, 0}, {1, 1}},
    {TKGradientDirection::gdBackwardDiagonal, {1, 0}, {0, 1}},
};

kit::AlphaColor PointColor(const kit::Gradient& gradient, std::size_t index) {
    return index < gradient.points.size() ? gradient.points[index].color : 0;
}

int wholeTowardsZero(float value) {
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(value)), kLow, kHigh));
}

void SetPointColor(kit::Gradient& gradient, std::size_t index, kit::AlphaColor color) {
    if (index < gradient.points.size())
        gradient.points[index].color = color;
}

} // namespace

kit::AlphaColor GetStartColor(const kit::Gradient& gradient) {
    return PointColor(gradient, 0);
}
kit::AlphaColor GetStopColor(const kit::Gradient& gradient) {
    return PointColor(gradient, 1);
}
void SetStartColor(kit::Gradient& gradient, kit::AlphaColor color) {
    SetPointColor(gradient, 0, color);
}
void SetStopColor(kit::Gradient& gradient, kit::AlphaColor color) {
    SetPointColor(gradient, 1, color);
}

TKGradientDirection getDirection(const kit::Gradient& gradient) {
    for (const auto& entry : kDirections)
        if (gradient.startPosition == entry.start && gradient.stopPosition == entry.stop)
            return entry.direction;
    return TKGradientDirection::gdVertical;
}

void setDirection(kit::Gradient& gradient, TKGradientDirection direction) {
    for (const auto& entry : kDirections) {
        if (entry.direction != direction)
            continue;
        gradient.startPosition = entry.start;
        gradient.stopPosition = entry.stop;
    }
}

float getSize(const kit::Stroke& stroke) {
    return stroke.thickness;
}
void setSize(kit::Stroke& stroke, float thickness) {
    stroke.thickness = thickness;
}

bool eq(const kit::PointValue& position, float x, float y) {
    return position.x() == x && position.y() == y;
}
void get(kit::PointValue& position, float x, float y) {
    position.setSilently({x, y});
}

int GetLeft(const kit::Control& control) {
    return wholeTowardsZero(control.x());
}
int GetTop(const kit::Control& control) {
    return wholeTowardsZero(control.y());
}
void SetLeft(kit::Control& control, int left) {
    control.setX(static_cast<float>(left));
}
void SetTop(kit::Control& control, int top) {
    control.setY(static_cast<float>(top));
}
float GetRotateAngle(const kit::Control& control) {
    return control.rotationAngle();
}
void SetRotateAngle(kit::Control& control, float degrees) {
    control.setRotationAngle(degrees);
}
kit::PointF GetRotateCenter(kit::Control& control) {
    return control.rotationCenter().point();
}

void OnlyCheckItem(kit::ListBox& list, kit::ListBoxItem& item) {
    int index = -1;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i) == &item)
            index = i;
        else
            list.item(i)->setChecked(false);
    }
    if (index < 0)
        return;
    list.setItemIndex(index);
    item.setChecked(true);
}

void OnlyCheckItemByText(kit::ListBox& list, std::string_view text) {
    const std::string wanted = TextCase::LocaleLower(text);
    int last = -1;
    for (int i = 0; i < list.count(); ++i) {
        kit::ListBoxItem& item = *list.item(i);
        const bool match = TextCase::LocaleLower(item.text()) == wanted;
        item.setChecked(match);
        if (match)
            last = i;
    }
    if (last >= 0)
        list.setItemIndex(last);
}

} // namespace KClassHelper
