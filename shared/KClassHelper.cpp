#include "KClassHelper.h"

#include <cstddef>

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

} // namespace KClassHelper
