// The 3D layer: its content plane, the perspective it is seen in, and how elements are added.
#include "scene/elements/uKDControls.h"

#include "kit/gfx/Canvas.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/ui/Effect.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace uKDControls {

namespace {

// The perspective draws a picture, never text.
class NoTextMetrics final : public kit::TextMetrics {
public:
    kit::FontMetrics fontMetrics(const kit::Font&) const override { return {}; }
    void extents(const kit::Font&, std::string_view, std::vector<float>& out) const override { out.clear(); }
};

struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

// v turned about X, then Y, then Z by the angles (radians); screen axes: x right, y down, z away
// from the eye.
Vector3 turn(Vector3 v, double ax, double ay, double az) {
    v = {v.x, v.y * std::cos(ax) - v.z * std::sin(ax), v.y * std::sin(ax) + v.z * std::cos(ax)};
    v = {v.x * std::cos(ay) + v.z * std::sin(ay), v.y, -v.x * std::sin(ay) + v.z * std::cos(ay)};
    return {v.x * std::cos(az) - v.y * std::sin(az), v.x * std::sin(az) + v.y * std::cos(az), v.z};
}

double radians(float degrees) {
    return degrees * std::numbers::pi / 180;
}

// An eye nearer the plane than this share of its distance to the viewport sees the plane edge-on:
// a line a small fraction of a dip thick, which the perspective leaves undrawn.
constexpr double kEdgeOn = 1e-4;

// Whether the eye lies all but in the plane, turned and moved as Layer3DProjection has it: the
// plane's normal is the turned Z axis, and from its centre (cx, cy, depth) to the eye (cx, cy, -d)
// is (0, 0, -d - depth).
bool seenEdgeOn(kit::SizeF size, float angleX, float angleY, float angleZ, float depth) {
    const double d = kEyeDistance * static_cast<double>(size.height);
    const Vector3 normal = turn({0, 0, 1}, radians(angleX), radians(angleY), radians(angleZ));
    return !(std::abs(normal.z * (d + depth)) >= kEdgeOn * d);
}

} // namespace

// A point (x, y) of the plane lies at q = (x - cx) e1 + (y - cy) e2 + (0, 0, depth) from the
// centre, with e1, e2 the turned axes; the eye at distance d sees it at c + q.xy * d / (d + q.z).
// Written with w = 1 + q.z / d, every coordinate is linear in x and y: a projection.
kit::Projection Layer3DProjection(kit::SizeF size, float angleX, float angleY, float angleZ, float depth) {
    const double d = kEyeDistance * static_cast<double>(size.height);
    if (!(d > 0))
        return {};
    const double ax = radians(angleX), ay = radians(angleY), az = radians(angleZ);
    const Vector3 e1 = turn({1, 0, 0}, ax, ay, az);
    const Vector3 e2 = turn({0, 1, 0}, ax, ay, az);
    const double cx = size.width / 2.0, cy = size.height / 2.0;
    const Vector3 k{-cx * e1.x - cy * e2.x, -cx * e1.y - cy * e2.y, -cx * e1.z - cy * e2.z + depth};
    const auto f = [](double v) { return static_cast<float>(v); };
    return {f(e1.x + cx * e1.z / d), f(e1.y + cy * e1.z / d), f(e1.z / d),
            f(e2.x + cx * e2.z / d), f(e2.y + cy * e2.z / d), f(e2.z / d),
            f(k.x + cx * (1 + k.z / d)), f(k.y + cy * (1 + k.z / d)), f(1 + k.z / d)};
}

// ---- the angles

const kit::meta::ClassInfo& TPosition3D::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TPosition3D::x, &TPosition3D::setX>("X"),
        prop<&TPosition3D::y, &TPosition3D::setY>("Y"),
        prop<&TPosition3D::z, &TPosition3D::setZ>("Z"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TPosition3D", nullptr, props};
    return info;
}

namespace {

void store(float& field, float value, const std::function<void()>& changed) {
    if (field == value || std::isnan(value))
        return;
    field = value;
    if (changed)
        changed();
}

} // namespace

void TPosition3D::setX(float x) { store(m_x, x, m_changed); }
void TPosition3D::setY(float y) { store(m_y, y, m_changed); }
void TPosition3D::setZ(float z) { store(m_z, z, m_changed); }

// ---- the content

// The content's subtree arrives drawn flat over the content's rectangle, and leaves drawn in
// perspective in the same bitmap: what falls outside it is cut off, as by the viewport.
class TLayer3DContent::Perspective final : public kit::Effect {
public:
    explicit Perspective(const TLayer3DContent& content) : m_content(content) {}

    // The flat picture is moved aside, not copied, and the bitmap drawn into is the one moved
    // aside the frame before: a turning layer costs no copy and no buffer of its own a frame.
    void process(kit::Bitmap& bitmap, const kit::RectF& content) override {
        if (bitmap.isEmpty() || content.width() <= 0 || content.height() <= 0)
            return;
        static const NoTextMetrics metrics;
        const float scale = bitmap.bitmapScale() > 0 ? bitmap.bitmapScale() : 1;
        const int width = bitmap.width(), height = bitmap.height();
        std::swap(bitmap, m_flat);
        if (bitmap.width() == width && bitmap.height() == height)
            bitmap.clearToTransparent();
        else
            bitmap.setSize(width, height);
        bitmap.setBitmapScale(scale);
        kit::RasterCanvas canvas(bitmap, metrics);
        canvas.setMatrix(kit::Matrix::scaling(scale, scale) * kit::Matrix::translation(content.left, content.top));
        canvas.drawBitmapProjected(m_flat, content, {0, 0, content.width() / scale, content.height() / scale},
                                   m_content.projection(), 1);
    }

private:
    const TLayer3DContent& m_content; // owns this effect
    kit::Bitmap m_flat;
};

TLayer3DContent::TLayer3DContent() : m_rotation([this] { turned(); }) {
    setHitTestable(false);
    setLocked(true);
    setClipChildren(true);
    m_perspective = &addEffect(std::make_unique<Perspective>(*this));
    m_perspective->setEnabled(false);
}

const kit::meta::ClassInfo& TLayer3DContent::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        object<&TLayer3DContent::rotation3D>("RotationAngle"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TLayer3DContent", &kit::Control::staticClass, props};
    return info;
}

void TLayer3DContent::setDepth(float depth) {
    if (depth == m_depth || std::isnan(depth))
        return;
    m_depth = depth;
    turned();
}

kit::Projection TLayer3DContent::projection() const {
    return Layer3DProjection(size(), m_rotation.x(), m_rotation.y(), m_rotation.z(), m_depth);
}

std::optional<kit::PointF> TLayer3DContent::parentToLocal(kit::PointF p) const {
    const std::optional<kit::PointF> seen = Control::parentToLocal(p);
    if (!seen || !isTurned())
        return seen;
    if (seenEdgeOn(size(), m_rotation.x(), m_rotation.y(), m_rotation.z(), m_depth))
        return std::nullopt;
    const std::optional<kit::Projection> back = projection().inverted();
    return back ? back->map(*seen) : std::nullopt;
}

bool TLayer3DContent::pointInObject(kit::PointF p) const {
    if (!Control::pointInObject(p))
        return false;
    if (!isTurned())
        return true;
    const std::optional<kit::PointF> shown = projection().map(p);
    return shown && Control::pointInObject(*shown);
}

// Drawn flat (no offscreen pass) while it is neither turned nor moved.
void TLayer3DContent::turned() {
    m_perspective->setEnabled(isTurned());
    repaint();
}

// ---- the viewport

TKdLayer3D::TKdLayer3D() : m_content(&add(std::make_unique<TLayer3DContent>())) {}

const kit::meta::ClassInfo& TKdLayer3D::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        object<&TKdLayer3D::rotation3D>("RotationAngle"),
        prop<&TKdLayer3D::zAxis, &TKdLayer3D::setZAxis>("Z_axis"),
        object<&TKdLayer3D::Content>("Content"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdLayer3D", &kit::Control::staticClass, props};
    return info;
}

kit::Control& TKdLayer3D::addElement(std::unique_ptr<kit::Control> element) {
    if (dynamic_cast<TKdLayer3D*>(element.get()))
        return add(std::move(element));
    return m_content->add(std::move(element));
}

void TKdLayer3D::resized() {
    Control::resized();
    m_content->setBounds(localRect());
}

} // namespace uKDControls
