#include "shared/uKdSimpleImage.h"

#include "shared/PictureFile.h"

#include "kit/gfx/Canvas.h"

#include <utility>

namespace uKdSimpleImage {

namespace {

using PictureDrawing::PicturePlan;

const kit::ImageCodec*& programCodec() {
    static const kit::ImageCodec* codec = nullptr;
    return codec;
}

kit::Brush solid(kit::AlphaColor color) {
    kit::Brush brush;
    brush.kind = kit::BrushKind::Solid;
    brush.color = color;
    return brush;
}

} // namespace

// ---- TKControl

TKControl::TKControl(IWidgetIntf* owner) : m_owner(owner) {
    setShowHint(true);
    setAutoCapture(true);
}

const kit::meta::ClassInfo& TKControl::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TKControl::isAllowDrag, &TKControl::setAllowDrag>("IsAllowDrag"),
        object<&TKControl::dragRoot>("Root"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKControl", &kit::Control::staticClass, props};
    return info;
}

void TKControl::mouseDown(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Control::mouseDown(e);
    if (!alive.isAlive())
        return;
    kit::Control* root = dragRoot();
    if (e.button == kit::MouseButton::Right) {
        if (root)
            root->bringToFront();
        if (m_owner) {
            // The owner's handler is the form's business: what goes wrong there stays there.
            try {
                m_owner->RightButtonDown();
            } catch (...) {
            }
        }
    } else if (e.button == kit::MouseButton::Left && m_allowDrag) {
        m_drag.begin(e.point);
    }
}

void TKControl::mouseMove(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Control::mouseMove(e);
    if (!alive.isAlive())
        return;
    if (const std::optional<kit::PointF> origin = m_drag.rootOrigin(e.point))
        dragRoot()->position().setPoint(*origin);
}

void TKControl::mouseUp(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Control::mouseUp(e);
    if (alive.isAlive())
        m_drag.end();
}

void TKControl::captureLost() {
    m_drag.end();
    Control::captureLost();
}

// ---- the program's codec

void SetProgramImageCodec(const kit::ImageCodec* codec) {
    programCodec() = codec;
}

const kit::ImageCodec* ProgramImageCodec() {
    return programCodec();
}

// ---- TKdSimpleImage

TKdSimpleImage::TKdSimpleImage(IWidgetIntf* owner)
    : TKControl(owner), m_margins([this] { DoChanged(); }), m_offsetMargins([this] { DoChanged(); }) {
    setAllowDrag(true);
}

const kit::meta::ClassInfo& TKdSimpleImage::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdSimpleImage;
    static constexpr PropInfo props[] = {
        prop<&C::wrapMode, &C::setWrapMode>("WrapMode"),
        prop<&C::marginWrapMode, &C::setMarginWrapMode>("MarginWrapMode"),
        prop<&C::hAlign, &C::setHAlign>("hAlign"),
        prop<&C::vAlign, &C::setVAlign>("vAlign"),
        object<&C::bitmapMargins>("BitmapMargins"),
        object<&C::bitmapOffsetMargins>("BitmapOffsetMargins"),
        prop<&C::src, &C::setSrc>("Src"),
        colorProp<&C::color, &C::setColor>("Color"),
        prop<&C::isHighSpeed, &C::setHighSpeed>("HighSpeed"),
        prop<&C::radiusX, &C::setRadiusX>("RadiusX"),
        prop<&C::radiusY, &C::setRadiusY>("RadiusY"),
        colorProp<&C::bgColor, &C::setBgColor>("bgColor"),
        prop<&C::isThumb, &C::setThumb>("IsThumb"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdSimpleImage", &TKControl::staticClass, props};
    return info;
}

void TKdSimpleImage::setWrapMode(TkdImageWrapMode mode) {
    if (std::exchange(m_settings.wrapMode, mode) != mode)
        DoChanged();
}

void TKdSimpleImage::setMarginWrapMode(TkdImageWrapMode mode) {
    if (std::exchange(m_settings.marginWrapMode, mode) != mode)
        DoChanged();
}

void TKdSimpleImage::setHAlign(TKImageAlign align) {
    if (std::exchange(m_settings.hAlign, align) != align)
        DoChanged();
}

void TKdSimpleImage::setVAlign(TKImageAlign align) {
    if (std::exchange(m_settings.vAlign, align) != align)
        DoChanged();
}

void TKdSimpleImage::setHighSpeed(bool highSpeed) {
    if (std::exchange(m_settings.highSpeed, highSpeed) != highSpeed)
        DoChanged();
}

void TKdSimpleImage::setColor(kit::AlphaColor color) {
    if (std::exchange(m_color, color) != color)
        DoChanged();
}

void TKdSimpleImage::setRadiusX(float radius) {
    if (std::exchange(m_radiusX, radius) != radius)
        DoChanged();
}

void TKdSimpleImage::setRadiusY(float radius) {
    if (std::exchange(m_radiusY, radius) != radius)
        DoChanged();
}

void TKdSimpleImage::setBitmap(kit::Bitmap bitmap) {
    m_bitmap = std::move(bitmap);
    pictureChanged();
}

void TKdSimpleImage::setSrc(std::string_view src) {
    if (src == m_src)
        return;
    m_src = src;
    // Nothing readable (no codec, no file, bytes that are no picture) gives the empty bitmap.
    setBitmap(PictureFile::LoadPicture(m_codec ? m_codec : ProgramImageCodec(), m_src).value_or(kit::Bitmap{}));
}

void TKdSimpleImage::pictureChanged() {
    adjustSize();
    DoChanged();
}

void TKdSimpleImage::DoChanged() {
    repaint();
}

kit::SizeF TKdSimpleImage::preferredSize() const {
    if (m_bitmap.isEmpty())
        return size();
    return {static_cast<float>(m_bitmap.width()), static_cast<float>(m_bitmap.height())};
}

void TKdSimpleImage::resized() {
    TKControl::resized();
    adjustSize();
}

// The offset margins move the picture right and down by Left and Top, back by Right and Bottom.
kit::PointF TKdSimpleImage::alignOrigin() const {
    const kit::Insets& offset = m_offsetMargins.insets();
    return {offset.left - offset.right, offset.top - offset.bottom};
}

PicturePlan TKdSimpleImage::plan() const {
    PictureDrawing::PictureSettings settings = m_settings;
    settings.margins = m_margins.insets();
    settings.alignOrigin = alignOrigin();
    return PictureDrawing::PlanPicture(settings, {m_bitmap.width(), m_bitmap.height(), m_bitmap.bitmapScale()},
                                       localRect());
}

float TKdSimpleImage::fitScale() const {
    return plan().fitScale;
}

kit::PointF TKdSimpleImage::ClientToBitmapLocal(kit::PointF p) const {
    if (m_settings.wrapMode != TkdImageWrapMode::FitMax || m_settings.hAlign != TKImageAlign::iaCenter ||
        m_settings.vAlign != TKImageAlign::iaCenter)
        return p;
    const auto w = static_cast<float>(m_bitmap.width());
    const auto h = static_cast<float>(m_bitmap.height());
    kit::RectF drawn{0, 0, w, h};
    PictureDrawing::MaxFitRect(drawn, localRect());
    drawn = PictureDrawing::RectAlign(drawn, localRect(), TKImageAlign::iaCenter, TKImageAlign::iaCenter,
                                      alignOrigin());
    if (!(drawn.width() > 0 && drawn.height() > 0))
        return p;
    return {w * (p.x - drawn.left) / drawn.width(), h * (p.y - drawn.top) / drawn.height()};
}

void TKdSimpleImage::paint(kit::Canvas& canvas) {
    {
        kit::CanvasStateSaver saver(canvas);
        canvas.intersectClipRect(localRect());
        const PicturePlan picture = plan();
        const float opacity = picture.nineSlice ? paintOpacity() : paintOpacity() * GetBmpOpacity();
        PictureDrawing::DrawPicture(canvas, m_bitmap, picture, opacity);
    }
    // The overlay covers the picture at full strength, whatever the control's opacity.
    if (m_color != 0)
        canvas.fillRect(kit::RoundRect(localRect()), solid(m_color), 1);
}

void RegisterClasses(kit::ControlClasses& classes) {
    classes.add<TKdSimpleImage>("TKdSimpleImage");
}

} // namespace uKdSimpleImage
