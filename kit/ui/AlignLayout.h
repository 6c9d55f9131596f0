// Align layout: the twenty align modes and the one function that places aligned children.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/base/ValueSets.h"
#include "kit/ui/ControlValues.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kit {

// Ordinals are stored in scene files: never reorder.
enum class Align : std::uint8_t {
    None, Top, Left, Right, Bottom, MostTop, MostBottom, MostLeft, MostRight, Client,
    Contents, Center, VertCenter, HorzCenter, Horizontal, Vertical, Scale, Fit, FitLeft, FitRight,
};
inline constexpr std::string_view kAlignNames[] = {
    "None",   "Top",        "Left",       "Right",      "Bottom",   "MostTop",  "MostBottom",
    "MostLeft", "MostRight", "Client",    "Contents",   "Center",   "VertCenter", "HorzCenter",
    "Horizontal", "Vertical", "Scale",    "Fit",        "FitLeft",  "FitRight",
};
constexpr std::span<const std::string_view> enumNames(Align) { return kAlignNames; }

// One child as layout sees it, in the parent's local coordinates. design/designParent are where
// the child was last placed by hand and the parent's size then: Scale and anchors work from them.
struct AlignItem {
    Align align = Align::None;
    Anchors anchors = kDefaultAnchors;
    Insets margins;
    RectF bounds; // in: current; out: placed
    RectF design;
    SizeF designParent;
};

// Places every item. Order: MostTop/MostBottom/MostLeft/MostRight in child order, then
// Top/Bottom/Left/Right in child order, each taking a strip off the space left; then the rest
// (Client, Center, Fit, ...) in what remains. Contents takes the whole rectangle, padding ignored.
// Scale and unaligned (anchored) items follow the parent's size against their design size.
void alignItems(const RectF& parentRect, const Insets& padding, std::span<AlignItem> items);

} // namespace kit
