// Small helpers on the kit's value types and controls: the start and stop colour and the
// four-way direction of a two-point gradient, the thickness of a stroke, whole-number positions
// and the rotation of a control, and checking one item of a list box.
#pragma once

#include "TextCase.h"

#include "kit/gfx/Brush.h"
#include "kit/ui/Control.h"
#include "kit/ui/ControlValues.h"

#include <concepts>
#include <string>
#include <string_view>

namespace KClassHelper {

enum class TKGradientDirection {
    gdVertical = 0,
    gdHorizontal = 1,
    gdForwardDiagonal = 2,
    gdBackwardDiagonal = 3
};

// Colour of point 0 / point 1; 0 when the gradient has fewer points.
kit::AlphaColor GetStartColor(const kit::Gradient& gradient);
kit::AlphaColor GetStopColor(const kit::Gradient& gradient);
// Nothing happens when the point does not exist.
void SetStartColor(kit::Gradient& gradient, kit::AlphaColor color);
void SetStopColor(kit::Gradient& gradient, kit::AlphaColor color);

// The direction whose start and stop points match exactly; gdVertical when none does.
TKGradientDirection getDirection(const kit::Gradient& gradient);
// A value outside the four directions leaves the points as they are.
void setDirection(kit::Gradient& gradient, TKGradientDirection direction);

float getSize(const kit::Stroke& stroke);
void setSize(kit::Stroke& stroke, float thickness);

// Exactly at (x, y).
bool eq(const kit::PointValue& position, float x, float y);
// Sets the point without telling its owner (the name is the system's): a control's Position set
// so is not taken up until the control is next placed.
void get(kit::PointValue& position, float x, float y);

// Position X / Y truncated towards zero (and held to the int range).
int GetLeft(const kit::Control& control);
int GetTop(const kit::Control& control);
void SetLeft(kit::Control& control, int left);
void SetTop(kit::Control& control, int top);
float GetRotateAngle(const kit::Control& control); // degrees
void SetRotateAngle(kit::Control& control, float degrees);
kit::PointF GetRotateCenter(kit::Control& control); // relative to the size, 0..1

// What the list-box helpers need of a list box: its items by index, each with a text and a check
// mark, and the selected index.
template <class List>
concept CheckListBox = requires(List& list, int i, bool checked) {
    { list.count() } -> std::convertible_to<int>;
    { list.item(i).text() } -> std::convertible_to<std::string_view>;
    list.item(i).setChecked(checked);
    list.setItemIndex(i);
};

// Unchecks every other item, then selects and checks item (an item of list).
template <CheckListBox List, class Item> void OnlyCheckItem(List& list, Item& item) {
    int index = -1;
    for (int i = 0; i < static_cast<int>(list.count()); ++i) {
        if (&list.item(i) == &item)
            index = i;
        else
            list.item(i).setChecked(false);
    }
    if (index < 0)
        return;
    list.setItemIndex(index);
    item.setChecked(true);
}

// Checks exactly the items whose text is text (ignoring case by the user's locale) and selects
// the last of them; the selection stays when none matches.
template <CheckListBox List> void OnlyCheckItemByText(List& list, std::string_view text) {
    const std::string wanted = TextCase::LocaleLower(text);
    int last = -1;
    for (int i = 0; i < static_cast<int>(list.count()); ++i) {
        const bool match = TextCase::LocaleLower(list.item(i).text()) == wanted;
        list.item(i).setChecked(match);
        if (match)
            last = i;
    }
    if (last >= 0)
        list.setItemIndex(last);
}

} // namespace KClassHelper
