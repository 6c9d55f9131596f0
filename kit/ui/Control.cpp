// The control's tree, identity, state, transforms and property table. Layout, painting and input
// live in ControlLayout.cpp, ControlPaint.cpp and ControlInput.cpp.
#include "kit/ui/Control.h"

#include "kit/anim/Animation.h"
#include "kit/ui/Effect.h"

#include <algorithm>

namespace kit {

namespace {

// True when the control and each of its ancestors pass the test.
template <class Test> bool holdsUpTheTree(const Control& control, Test test) {
    for (const Control* c = &control; c; c = c->parent())
        if (!test(*c))
            return false;
    return true;
}

} // namespace

const meta::ClassInfo& Control::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Control::name>("Name"),
        prop<&Control::tag, &Control::setTag>("Tag"),
        prop<&Control::tagFloat, &Control::setTagFloat>("TagFloat"),
        prop<&Control::tagString, &Control::setTagString>("TagString"),
        object<&Control::tagObject>("TagObject"),
        object<&Control::parent>("Parent"),
        object<&Control::position>("Position"),
        prop<&Control::width, &Control::setWidth>("Width"),
        prop<&Control::height, &Control::setHeight>("Height"),
        prop<&Control::align, &Control::setAlign>("Align"),
        object<&Control::margins>("Margins"),
        object<&Control::padding>("Padding"),
        prop<&Control::isAutoSize, &Control::setAutoSize>("AutoSize"),
        prop<&Control::isVisible, &Control::setVisible>("Visible"),
        prop<&Control::isEnabled, &Control::setEnabled>("Enabled"),
        prop<&Control::opacity, &Control::setOpacity>("Opacity"),
        prop<&Control::absoluteOpacity>("AbsoluteOpacity"),
        prop<&Control::rotationAngle, &Control::setRotationAngle>("RotationAngle"),
        object<&Control::rotationCenter>("RotationCenter"),
        object<&Control::scale>("Scale"),
        prop<&Control::isHitTestable, &Control::setHitTestable>("HitTest"),
        prop<&Control::isClipChildren, &Control::setClipChildren>("ClipChildren"),
        prop<&Control::isClipParent, &Control::setClipParent>("ClipParent"),
        prop<&Control::isLocked, &Control::setLocked>("Locked"),
        prop<&Control::cursorOrdinal, &Control::setCursorOrdinal>("Cursor"),
        prop<&Control::hint, &Control::setHint>("Hint"),
        prop<&Control::isShowHint, &Control::setShowHint>("ShowHint"),
        prop<&Control::canFocus, &Control::setCanFocus>("CanFocus"),
        prop<&Control::isAutoCapture, &Control::setAutoCapture>("AutoCapture"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Control", nullptr, props};
    return info;
}

Control::Control()
    : m_position({0, 0}, [this] { positionChanged(); }),
      m_margins([this] {
          if (m_parent)
              m_parent->childLayoutChanged();
      }),
      m_padding([this] { realign(); }),
      m_rotationCenter({0.5f, 0.5f}, [this] { matrixChanged(); }),
      m_scale({1, 1}, [this] { matrixChanged(); }) {}

Control::~Control() {
    m_life.end();
    if (onFreeing)
        onFreeing(*this);
    m_animations.clear();
    withdrawInput();
    if (m_parent) // borrowed, freed by its creator
        m_parent->detachChild(*this);
    // Children see no parent from here on, so they neither notify the host again nor detach.
    for (Control* child : m_children)
        child->m_parent = nullptr;
    m_children.clear();
    m_owned.clear();
}

bool Control::setWholePosition(Axis axis, int value) {
    axis == Axis::X ? setX(static_cast<float>(value)) : setY(static_cast<float>(value));
    return true;
}

// ---- tree

void Control::insertChild(std::unique_ptr<Control> owned, Control& child, int index) {
    if (child.m_parent)
        child.m_parent->detachChild(child);
    child.m_parent = this;
    const auto count = static_cast<int>(m_children.size());
    const int at = index < 0 || index > count ? count : index;
    m_children.insert(m_children.begin() + at, &child);
    if (owned)
        m_owned.push_back(std::move(owned));
    child.recordDesign();
    childCameOrWent(child);
    child.repaint();
    child.notifyShownChanged();
}

void Control::attach(Control& child, int index) {
    insertChild(nullptr, child, index);
}

std::unique_ptr<Control> Control::remove(Control& child) {
    if (child.m_parent != this)
        return nullptr;
    // From the newest: as in detachChild, the search costs no more than the erase after it.
    const auto owned =
        std::find_if(m_owned.rbegin(), m_owned.rend(), [&](const auto& p) { return p.get() == &child; });
    std::unique_ptr<Control> result;
    if (owned != m_owned.rend()) {
        result = std::move(*owned);
        m_owned.erase(std::next(owned).base());
    }
    detachChild(child);
    return result;
}

// Takes child out of the children (not out of m_owned): the host forgets its input first. The
// search starts at the front of the z-order, where children come and go most (a tree is emptied
// from there), and costs no more than the erase after it wherever the child stands.
void Control::detachChild(Control& child) {
    child.withdrawInput();
    child.repaint();
    const auto found = std::find(m_children.rbegin(), m_children.rend(), &child);
    m_children.erase(std::next(found).base());
    child.m_parent = nullptr;
    childCameOrWent(child);
    child.notifyShownChanged();
}

Control* Control::findChild(std::string_view name) const {
    for (Control* child : m_children)
        if (meta::iequals(child->m_name, name))
            return child;
    return nullptr;
}

Control* Control::findDescendant(std::string_view name) const {
    for (Control* child : m_children) {
        if (meta::iequals(child->m_name, name))
            return child;
        if (Control* found = child->findDescendant(name))
            return found;
    }
    return nullptr;
}

bool Control::isAncestorOf(const Control& other) const {
    for (const Control* c = other.m_parent; c; c = c->m_parent)
        if (c == this)
            return true;
    return false;
}

Control& Control::root() {
    Control* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return *c;
}

int Control::index() const {
    if (!m_parent)
        return -1;
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Control::setIndex(int index) {
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    const int last = static_cast<int>(siblings.size()) - 1;
    const int to = index < 0 || index > last ? last : index;
    const int from = this->index();
    if (to == from)
        return;
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, this);
    m_parent->childLayoutChanged(); // align order follows child order
    repaint();
}

ControlHost* Control::host() const {
    const Control* c = this;
    while (c->m_parent)
        c = c->m_parent;
    return c->m_host;
}

void Control::withdrawInput() {
    if (ControlHost* h = host())
        h->inputWithdrawn(*this);
}

void Control::notifyShownChanged() {
    shownChanged();
    for (Control* child : m_children)
        child->notifyShownChanged();
}

// ---- state

void Control::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    if (!visible) {
        withdrawInput();
        repaint();
    }
    m_visible = visible;
    if (m_parent)
        m_parent->childLayoutChanged();
    repaint();
    notifyShownChanged();
}

bool Control::isVisibleInTree() const {
    return holdsUpTheTree(*this, [](const Control& c) { return c.isVisible(); });
}

void Control::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        withdrawInput();
    repaint();
    notifyShownChanged();
}

bool Control::isEnabledInTree() const {
    return holdsUpTheTree(*this, [](const Control& c) { return c.isEnabled(); });
}

void Control::setOpacity(float opacity) {
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    repaint();
}

float Control::absoluteOpacity() const {
    float product = 1;
    for (const Control* c = this; c; c = c->m_parent)
        product *= c->m_opacity;
    return product;
}

void Control::setClipChildren(bool clip) {
    if (clip == m_clipChildren)
        return;
    repaint();
    m_clipChildren = clip;
    repaint();
}

void Control::setCursor(Cursor cursor) {
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    if (m_mouseOver)
        if (ControlHost* h = host())
            h->cursorChanged(*this);
}

void Control::removeAnimation(Animation& animation) {
    std::erase_if(m_animations, [&](const auto& a) { return a.get() == &animation; });
}

void Control::removeEffect(Effect& effect) {
    repaint();
    std::erase_if(m_effects, [&](const auto& e) { return e.get() == &effect; });
    repaint();
}

bool Control::hasActiveEffects() const {
    return std::any_of(m_effects.begin(), m_effects.end(), [](const auto& e) { return e->isEnabled(); });
}

// ---- transforms

void Control::setRotationAngle(float degrees) {
    if (degrees == m_rotationAngle)
        return;
    m_rotationAngle = degrees;
    matrixChanged();
}

// The old area is repainted through the matrix still cached, then the new one.
void Control::matrixChanged() {
    if (m_matrixValid)
        repaint();
    m_matrixValid = false;
    m_inverseValid = false;
    repaint();
}

const Matrix& Control::localMatrix() const {
    if (!m_matrixValid) {
        const float sx = m_scale.x();
        const float sy = m_scale.y();
        Matrix m = Matrix::scaling(sx, sy);
        if (m_rotationAngle != 0) {
            const float cx = m_rotationCenter.x() * m_size.width * sx;
            const float cy = m_rotationCenter.y() * m_size.height * sy;
            m = m * Matrix::translation(-cx, -cy) * Matrix::rotation(m_rotationAngle) * Matrix::translation(cx, cy);
        }
        m_localMatrix = m * Matrix::translation(m_position.x(), m_position.y());
        m_matrixValid = true;
    }
    return m_localMatrix;
}

Matrix Control::absoluteMatrix() const {
    return m_parent ? localMatrix() * m_parent->absoluteMatrix() : localMatrix();
}

PointF Control::localToAbsolute(PointF p) const {
    return absoluteMatrix().map(p);
}

// A plain move needs no inverse; any other is inverted once and kept until the matrix changes.
std::optional<PointF> Control::parentToLocal(PointF p) const {
    const Matrix& m = localMatrix();
    if (m.keepsAxes() && m.m11 == 1 && m.m22 == 1)
        return PointF{p.x - m.dx, p.y - m.dy};
    if (!m_inverseValid) {
        const std::optional<Matrix> inverse = m.inverted();
        if (!inverse)
            return std::nullopt;
        m_inverseMatrix = *inverse;
        m_inverseValid = true;
    }
    return m_inverseMatrix.map(p);
}

std::optional<PointF> Control::mapAbsoluteToLocal(PointF p) const {
    if (!m_parent)
        return parentToLocal(p);
    const std::optional<PointF> inParent = m_parent->mapAbsoluteToLocal(p);
    return inParent ? parentToLocal(*inParent) : std::nullopt;
}

PointF Control::absoluteToLocal(PointF p) const {
    return mapAbsoluteToLocal(p).value_or(PointF{});
}

PointF Control::localToScreen(PointF p) const {
    const PointF a = localToAbsolute(p);
    const ControlHost* h = host();
    if (!h)
        return a;
    const PointF origin = h->screenOrigin();
    return {origin.x + a.x * h->scale(), origin.y + a.y * h->scale()};
}

PointF Control::screenToLocal(PointF p) const {
    const ControlHost* h = host();
    if (!h || h->scale() <= 0)
        return absoluteToLocal(p);
    const PointF origin = h->screenOrigin();
    return absoluteToLocal({(p.x - origin.x) / h->scale(), (p.y - origin.y) / h->scale()});
}

RectF Control::absoluteRect() const {
    return absoluteMatrix().mapBounds(localRect());
}

// ---- hit testing

bool Control::pointInObject(PointF p) const {
    return p.x >= 0 && p.y >= 0 && p.x < m_size.width && p.y < m_size.height;
}

Control* Control::hitTest(PointF p) {
    if (!m_visible || !m_enabled)
        return nullptr;
    const bool inside = pointInObject(p);
    if (inside || !m_clipChildren) {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
            Control& child = **it;
            if (!child.m_visible)
                continue;
            const std::optional<PointF> q = child.parentToLocal(p);
            if (!q)
                continue; // no image of p in the child: it cannot be hit there
            if (Control* hit = child.hitTest(*q))
                return hit;
        }
    }
    return inside && m_hitTestable ? this : nullptr;
}

} // namespace kit
