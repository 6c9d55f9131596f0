#include "kit/ui/AlignLayout.h"

#include <algorithm>

namespace kit {

namespace {

bool isMost(Align a) {
    return a == Align::MostTop || a == Align::MostBottom || a == Align::MostLeft || a == Align::MostRight;
}

bool isStrip(Align a) {
    return a == Align::Top || a == Align::Bottom || a == Align::Left || a == Align::Right;
}

// Cuts a strip of the item's height (or width) plus its margins off one side of space.
void placeStrip(AlignItem& item, RectF& space) {
    const Insets& m = item.margins;
    const float w = item.bounds.width();
    const float h = item.bounds.height();
    switch (item.align) {
    case Align::Top:
    case Align::MostTop:
        item.bounds = {space.left + m.left, space.top + m.top, space.right - m.right, space.top + m.top + h};
        space.top += m.top + h + m.bottom;
        break;
    case Align::Bottom:
    case Align::MostBottom:
        item.bounds = {space.left + m.left, space.bottom - m.bottom - h, space.right - m.right, space.bottom - m.bottom};
        space.bottom -= m.top + h + m.bottom;
        break;
    case Align::Left:
    case Align::MostLeft:
        item.bounds = {space.left + m.left, space.top + m.top, space.left + m.left + w, space.bottom - m.bottom};
        space.left += m.left + w + m.right;
        break;
    default: // Right, MostRight
        item.bounds = {space.right - m.right - w, space.top + m.top, space.right - m.right, space.bottom - m.bottom};
        space.right -= m.left + w + m.right;
        break;
    }
}

// The largest rectangle of the design's aspect inside area: centred, or against one side.
RectF fitted(const AlignItem& item, const RectF& area) {
    const RectF& shape = item.design.width() > 0 && item.design.height() > 0 ? item.design : item.bounds;
    const float w = shape.width();
    const float h = shape.height();
    if (w <= 0 || h <= 0 || area.width() <= 0 || area.height() <= 0)
        return item.bounds;
    const float k = std::min(area.width() / w, area.height() / h);
    const float fw = w * k;
    const float fh = h * k;
    const float top = area.top + (area.height() - fh) / 2;
    float left = area.left + (area.width() - fw) / 2;
    if (item.align == Align::FitLeft)
        left = area.left;
    else if (item.align == Align::FitRight)
        left = area.right - fw;
    return {left, top, left + fw, top + fh};
}

// Moves or stretches one axis of an unaligned item by the parent's growth on that axis.
void anchorAxis(float& low, float& high, bool toLow, bool toHigh, float growth) {
    if (toLow && toHigh) {
        high += growth;
    } else if (toHigh) {
        low += growth;
        high += growth;
    } else if (!toLow) { // neither side: keeps its place relative to the centre
        low += growth / 2;
        high += growth / 2;
    }
}

RectF anchored(const AlignItem& item, const RectF& parentRect) {
    if (item.anchors == kDefaultAnchors)
        return item.bounds; // never moves, so a silent position set stays
    RectF r = item.design;
    anchorAxis(r.left, r.right, item.anchors.contains(Side::Left), item.anchors.contains(Side::Right),
               parentRect.width() - item.designParent.width);
    anchorAxis(r.top, r.bottom, item.anchors.contains(Side::Top), item.anchors.contains(Side::Bottom),
               parentRect.height() - item.designParent.height);
    return r;
}

RectF scaled(const AlignItem& item, const RectF& parentRect) {
    if (item.designParent.width <= 0 || item.designParent.height <= 0)
        return item.bounds;
    const float sx = parentRect.width() / item.designParent.width;
    const float sy = parentRect.height() / item.designParent.height;
    const RectF& d = item.design;
    return {d.left * sx, d.top * sy, d.right * sx, d.bottom * sy};
}

// Every mode that takes the space left after the strips (or ignores it).
RectF placeInRest(const AlignItem& item, const RectF& space, const RectF& parentRect) {
    const RectF a = inset(space, item.margins);
    const RectF& b = item.bounds;
    const float w = b.width();
    const float h = b.height();
    const float cx = a.left + (a.width() - w) / 2;
    const float cy = a.top + (a.height() - h) / 2;
    switch (item.align) {
    case Align::Client: return a;
    case Align::Contents: return inset(parentRect, item.margins);
    case Align::Center: return {cx, cy, cx + w, cy + h};
    case Align::VertCenter: return {a.left, cy, a.right, cy + h};
    case Align::HorzCenter: return {cx, a.top, cx + w, a.bottom};
    case Align::Horizontal: return {a.left, b.top, a.right, b.bottom};
    case Align::Vertical: return {b.left, a.top, b.right, a.bottom};
    case Align::Fit:
    case Align::FitLeft:
    case Align::FitRight: return fitted(item, a);
    case Align::Scale: return scaled(item, parentRect);
    default: return anchored(item, parentRect);
    }
}

} // namespace

void alignItems(const RectF& parentRect, const Insets& padding, std::span<AlignItem> items) {
    RectF space = inset(parentRect, padding);
    for (AlignItem& item : items)
        if (isMost(item.align))
            placeStrip(item, space);
    for (AlignItem& item : items)
        if (isStrip(item.align))
            placeStrip(item, space);
    for (AlignItem& item : items)
        if (!isMost(item.align) && !isStrip(item.align))
            item.bounds = placeInRest(item, space, parentRect);
}

} // namespace kit
