// The control's placement and the layout of its children.
#include "kit/ui/Control.h"

#include <algorithm>
#include <optional>

namespace kit {

void Control::setBounds(const RectF& r) {
    placeBounds(r, Placement::ByUser);
}

// Placing by hand also records the design rectangle that anchors and Scale work from; an aligned
// child placed by hand asks its parent to place it (and its siblings) again.
void Control::placeBounds(const RectF& r, Placement placement) {
    const PointF position{r.left, r.top};
    const SizeF size{std::max(0.0f, r.width()), std::max(0.0f, r.height())};
    const bool sized = size != m_size;
    if (position != m_position.point() || sized) {
        if (m_matrixValid)
            repaint();
        m_position.setSilently(position);
        m_size = size;
        m_matrixValid = false;
        m_inverseValid = false;
        if (sized) {
            realign();
            resized();
        }
        repaint();
    }
    if (placement == Placement::ByUser)
        placedByUser();
}

void Control::placedByUser() {
    recordDesign();
    if (m_parent && m_align != Align::None && m_align != Align::Scale)
        m_parent->childLayoutChanged();
}

// Position.X and Position.Y set through the value object count as placement by hand.
void Control::positionChanged() {
    matrixChanged();
    placedByUser();
}

void Control::recordDesign() {
    m_design = boundsRect();
    m_designParent = m_parent ? m_parent->m_size : SizeF{};
}

void Control::resized() {
    if (onResized)
        onResized(*this);
}

void Control::place(const PlaceArgs& args) {
    if (!args.name.empty())
        setName(args.name);
    if (args.position != PointF{} || args.size != SizeF{})
        setBounds({args.position.x, args.position.y, args.position.x + args.size.width,
                   args.position.y + args.size.height});
    if (args.align)
        setAlign(*args.align);
    if (args.margins != Insets{})
        m_margins.setInsets(args.margins);
    if (args.hitTestable)
        m_hitTestable = *args.hitTestable;
}

void Control::setAlign(Align align) {
    if (align == m_align)
        return;
    m_align = align;
    recordDesign();
    if (m_parent)
        m_parent->childLayoutChanged();
}

void Control::setAnchors(Anchors anchors) {
    m_anchors = anchors;
    recordDesign();
}

void Control::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    adjustSize();
}

void Control::adjustSize() {
    if (m_autoSize)
        setSize(preferredSize());
}

void Control::childLayoutChanged() {
    realign();
}

// A child placed by hand (anchored) or scaled takes no room from its siblings, and stays where it
// was put as it comes (its design is recorded then): its coming or going moves nobody, so only
// what places the children itself (a list) runs again. An aligned child realigns them all.
void Control::childCameOrWent(const Control& child) {
    if (child.m_visible && child.m_align != Align::None && child.m_align != Align::Scale) {
        realign();
        return;
    }
    if (m_aligning)
        return;
    if (isUpdating()) {
        m_layoutPending = true;
        return;
    }
    childrenAligned();
}

void Control::realign() {
    if (m_aligning)
        return;
    if (isUpdating()) {
        m_layoutPending = true;
        return;
    }
    m_layoutPending = false;
    if (!m_children.empty()) {
        std::vector<AlignItem> items;
        items.reserve(m_children.size());
        for (const Control* child : m_children)
            if (child->m_visible) // the invisible take no space
                items.push_back({child->m_align, child->m_anchors, child->m_margins.insets(), child->boundsRect(),
                                 child->m_design, child->m_designParent});
        alignItems(localRect(), m_padding.insets(), items);
        placeChildren(items);
    }
    childrenAligned();
}

// Children placed here do not repaint themselves: what they covered before and after is
// gathered and repainted once.
void Control::placeChildren(std::span<const AlignItem> items) {
    const bool painting = paintHost() != nullptr;
    std::optional<RectF> covered;
    const auto cover = [&](const RectF& r) { covered = covered ? unite(*covered, r) : r; };
    m_aligning = true;
    // By index: an onResized handler may change the children (the rest are then placed as planned).
    std::size_t item = 0;
    for (std::size_t i = 0; i < m_children.size() && item < items.size(); ++i) {
        Control* child = m_children[i];
        if (!child->m_visible)
            continue;
        const RectF bounds = items[item++].bounds;
        if (bounds == child->boundsRect())
            continue;
        if (painting)
            cover(child->paintBoundsInParent());
        child->placeBounds(bounds, Placement::ByLayout);
        if (painting)
            cover(child->paintBoundsInParent());
    }
    m_aligning = false;
    if (covered)
        invalidateLocal(*covered);
}

void Control::beginUpdate() {
    ++m_updateCount;
}

void Control::endUpdate() {
    if (m_updateCount == 0 || --m_updateCount > 0 || isUpdating())
        return;
    m_holdingPaint = true; // the whole subtree is repainted at the end
    realignPending();
    m_holdingPaint = false;
    repaint();
}

void Control::realignPending() {
    if (m_layoutPending)
        realign();
    for (Control* child : m_children)
        child->realignPending();
}

bool Control::isUpdating() const {
    for (const Control* c = this; c; c = c->m_parent)
        if (c->m_updateCount > 0)
            return true;
    return false;
}

} // namespace kit
