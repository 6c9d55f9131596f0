/*
 * Paints three percentage gauges and supplies the alignment words. The bar draws two layers. The
 * background layer covers the whole element, and the filled layer covers a share cut from one
 * edge. Each layer is a brush filling the element's rounded rectangle, with the matching slice of
 * a picture drawn over it. The ring keeps the bar's state but replaces the per-layer drawing with
 * a full ellipse and an arc starting at the top, and it skips the rectangle's own painting. The
 * pie derives its wedge's end angle from its percent and start angle, painting a background disc
 * under the pie and a border ring over it.
 */
#include "scene/elements/uKDControls.h"

#include "shared/PictureFile.h"
#include "shared/uKdSimpleImage.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace uKDControls {

namespace {

constexpr kit::AlphaColor kWhite = 0xFFFFFFFFu;
constexpr kit::AlphaColor kGrey = 0xFF808080u;
constexpr kit::AlphaColor kSilver = 0xFFC0C0C0u;

kit::Brush solid(kit::AlphaColor color) {
    kit::Brush brush;
    brush.kind = kit::BrushKind::Solid;
    brush.color = color;
    return brush;
}

kit::Stroke solidStroke(kit::AlphaColor color, float thickness) {
    kit::Stroke stroke;
    stroke.brush = solid(color);
    stroke.thickness = thickness;
    return stroke;
}

kit::RectF insetAll(const kit::RectF& r, float by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Stores value and repaints the control, unless nothing changed.
template <class T> void assign(kit::Control& control, T& field, const T& value) {
    // T needs operator==. A NaN float never compares equal, so callers that store floats drop NaN
    // before calling.
    if (field == value)
        return;
    field = value;
    control.repaint();
}

// Where the filled part lies, in the element (r) and in its picture (s), for a share p of 0..1.
struct FillPlace {
    kit::RectF r;
    kit::RectF s;
};

// Left anchors the share at the right edge, Top at the bottom, Bottom at the top, and Right at the
// left. Example: Left, p 0.25, element 200x15, picture 400x30 gives r {150,0,200,15} and s
// {300,0,400,30}. The picture slice is the same share of the picture's own size.
FillPlace filledPart(TKdProgressBarDirection direction, float p, kit::SizeF element, kit::SizeF picture) {
    const float w = element.width, h = element.height, wb = picture.width, hb = picture.height;
    switch (direction) {
    case TKdProgressBarDirection::Left:
        return {{w * (1 - p), 0, w, h}, {wb * (1 - p), 0, wb, hb}};
    case TKdProgressBarDirection::Top:
        return {{0, h * (1 - p), w, h}, {0, hb * (1 - p), wb, hb}};
    case TKdProgressBarDirection::Bottom:
        return {{0, 0, w, h * p}, {0, 0, wb, hb * p}};
    case TKdProgressBarDirection::Right:
        // Right falls through to the return after the switch, as does any value outside the enum.
        break;
    }
    return {{0, 0, w * p, h}, {0, 0, wb * p, hb}};
}

kit::SizeF sizeOf(const kit::Bitmap& bitmap) {
    return {static_cast<float>(bitmap.width()), static_cast<float>(bitmap.height())};
}

} // namespace

// ---- the bar

TKdProgressBar::TKdProgressBar(kit::meta::Object* owner)
    : TKdRectangle(owner), m_front(solidStroke(kWhite, 1), [this] { repaint(); }),
      m_back(solidStroke(kGrey, 1), [this] { repaint(); }) {
    // With the rectangle's own fill and outline set to None, the base paint in paint() adds no
    // fill or outline under the gauge layers.
    setSize({200, 15});
    fill().setKind(kit::BrushKind::None);
    stroke().setKind(kit::BrushKind::None);
}

const kit::meta::ClassInfo& TKdProgressBar::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdProgressBar;
    // The casts pick the non-const front()/back() overloads, because a pointer to an overloaded
    // member needs an explicit type.
    static constexpr PropInfo props[] = {
        prop<&C::percent, &C::setPercent>("Percent"),
        prop<&C::direction, &C::setDirection>("Direction"),
        object<static_cast<kit::StrokeValue& (C::*)()>(&C::front)>("Front"),
        object<static_cast<kit::StrokeValue& (C::*)()>(&C::back)>("Back"),
        prop<&C::frontSrc, &C::setFrontSrc>("FrontSrc"),
        prop<&C::backSrc, &C::setBackSrc>("BackSrc"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdProgressBar", &TKdRectangle::staticClass, props};
    return info;
}

void TKdProgressBar::setPercent(float percent) {
    // A NaN would pass through clamp unchanged and never compare equal, so it is dropped and the
    // old value stays.
    if (std::isnan(percent))
        return;
    // For example, 150 is stored as 100 and -5 as 0.
    assign(*this, m_percent, std::clamp(percent, 0.0f, 100.0f));
}

void TKdProgressBar::setDirection(TKdProgressBarDirection direction) {
    assign(*this, m_direction, direction);
}

void TKdProgressBar::setFrontSrc(std::string_view src) {
    // Setting the same path again neither reloads the file nor repaints.
    if (src == m_frontSrc)
        return;
    m_frontSrc = src;
    // The name is kept even when loading fails; the bitmap then becomes empty.
    setFrontBmp(loadPicture(m_frontSrc));
}

void TKdProgressBar::setBackSrc(std::string_view src) {
    if (src == m_backSrc)
        return;
    m_backSrc = src;
    setBackBmp(loadPicture(m_backSrc));
}

// There is no equality check, so every call repaints.
void TKdProgressBar::setFrontBmp(kit::Bitmap bitmap) {
    m_frontBmp = std::move(bitmap);
    repaint();
}

void TKdProgressBar::setBackBmp(kit::Bitmap bitmap) {
    m_backBmp = std::move(bitmap);
    repaint();
}

// Nothing readable (no codec, no file, bytes that are no picture) gives the empty bitmap.
kit::Bitmap TKdProgressBar::loadPicture(const std::string& path) const {
    const kit::ImageCodec* codec = m_codec ? m_codec : uKdSimpleImage::ProgramImageCodec();
    return PictureFile::LoadPicture(codec, path).value_or(kit::Bitmap{});
}

void TKdProgressBar::paint(kit::Canvas& canvas) {
    // The base rectangle paints first, so the gauge layers lie on top of it.
    TKdRectangle::paint(canvas);
    paintGauge(canvas);
}

void TKdProgressBar::paintGauge(kit::Canvas& canvas) {
    DrawFill(canvas, m_back, true);
    // At 0 percent the filled part has zero size, so it is not drawn at all.
    if (m_percent > 0)
        DrawFill(canvas, m_front, false);
}

// The brush fills the part with the element's corners; the picture's matching part is drawn over
// it, so the brush shows under the picture's transparent pixels.
void TKdProgressBar::DrawFill(kit::Canvas& canvas, const kit::StrokeValue& brush, bool background) {
    const kit::Bitmap& picture = background ? m_backBmp : m_frontBmp;
    const kit::SizeF pictureSize = sizeOf(picture);
    // The background takes the whole element and the whole picture. The filled part gets p =
    // percent / 100, so 40 gives 0.4.
    const FillPlace place = background ? FillPlace{localRect(), {0, 0, pictureSize.width, pictureSize.height}}
                                       : filledPart(m_direction, m_percent / 100, size(), pictureSize);
    // The stroke's brush is used here as a fill, so the Front and Back colours show as areas
    // rather than outlines.
    if (brush.stroke().brush.kind != kit::BrushKind::None)
        canvas.fillRect(kit::RoundRect(place.r, xRadius(), yRadius(), corners(), cornerType()), brush.stroke().brush,
                        paintOpacity());
    // A picture is drawn only when it is non-empty and its slice has positive width and height.
    if (!picture.isEmpty() && place.s.width() > 0 && place.s.height() > 0)
        canvas.drawBitmap(picture, place.s, place.r, paintOpacity(), kit::Sampling::Nearest);
}

// ---- the ring

TKdCircleProgressBar::TKdCircleProgressBar(kit::meta::Object* owner) : TKdProgressBar(owner) {
    // The ring defaults to 100x100, with both outlines 3 thick.
    setSize({100, 100});
    front().setThickness(3);
    back().setThickness(3);
}

const kit::meta::ClassInfo& TKdCircleProgressBar::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdCircleProgressBar;
    static constexpr PropInfo props[] = {
        prop<&C::ringSize, &C::setRingSize>("Size"),
        colorProp<&C::discColor, &C::setDiscColor>("Color"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdCircleProgressBar", &TKdProgressBar::staticClass, props};
    return info;
}

// The equality check reads the Front thickness only, because that is what ringSize() returns.
void TKdCircleProgressBar::setRingSize(float size) {
    if (std::isnan(size) || size == ringSize())
        return;
    front().setThickness(size);
    back().setThickness(size);
}

void TKdCircleProgressBar::setDiscColor(kit::AlphaColor color) {
    assign(*this, m_discColor, color);
}

// The rectangle's own fill and outline are not drawn.
void TKdCircleProgressBar::paint(kit::Canvas& canvas) {
    // TKdRectangle::paint is not called, so only the two ring layers appear.
    paintGauge(canvas);
}

void TKdCircleProgressBar::DrawFill(kit::Canvas& canvas, const kit::StrokeValue& brush, bool background) {
    const kit::Stroke& outline = brush.stroke();
    // A hidden or fully zero-coloured outline skips its whole layer. For Back, that also skips the
    // disc.
    if (outline.brush.kind == kit::BrushKind::None ||
        (outline.brush.kind == kit::BrushKind::Solid && outline.brush.color == 0))
        return;
    // Insetting by half the thickness keeps the ring inside the element. At 100x100 and size 3,
    // the ellipse spans 1.5..98.5, so its outer edge lies at 0 and its inner edge at 3. The disc,
    // inset by 3, then ends exactly at the inner edge.
    const float half = ringSize() / 2;
    const kit::RectF r = localRect();
    if (background) {
        if (m_discColor != 0)
            canvas.fillEllipse(insetAll(r, ringSize()), solid(m_discColor), paintOpacity());
        canvas.drawEllipse(insetAll(r, half), outline, paintOpacity());
        return;
    }
    // The sweep is percent / 100 * 360, starting at -90 degrees; 25 percent gives a 90-degree arc.
    // The centre and radii come from the width and height alone, with half the thickness taken off
    // the radii as for the full ellipse.
    canvas.drawArc({r.width() / 2, r.height() / 2}, {r.width() / 2 - half, r.height() / 2 - half}, -90,
                   percent() / 100 * 360, outline, paintOpacity());
}

// ---- the pie

TKdPie::TKdPie() : m_backColor(kGrey), m_frontColor(kSilver), m_borderLineColor(kSilver) {
    // The pie's own stroke is set to zero thickness; the border ring is drawn separately in
    // paint().
    stroke().setThickness(0);
    fill().setBrush(solid(m_frontColor));
    // This calls the class's own setter, so placeWedge runs and sets the end angle to the start
    // while the percent is 0.
    setStartAngle(-90);
}

const kit::meta::ClassInfo& TKdPie::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdPie;
    // StartAngle is read through kit::Pie's getter, since this class replaces only the setter.
    static constexpr PropInfo props[] = {
        prop<&C::percent, &C::setPercent>("Percent"),
        prop<&kit::Pie::startAngle, &C::setStartAngle>("StartAngle"),
        colorProp<&C::backColor, &C::setBackColor>("backColor"),
        colorProp<&C::frontColor, &C::setFrontColor>("frontColor"),
        prop<&C::borderLineSize, &C::setBorderLineSize>("borderLineSize"),
        colorProp<&C::borderLineColor, &C::setBorderLineColor>("borderLineColor"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdPie", &kit::Pie::staticClass, props};
    return info;
}

// Not held to 0..100, but an endless share has no wedge to show.
void TKdPie::setPercent(float percent) {
    // Infinite values are dropped along with NaN, and so is an unchanged value; anything else is
    // stored unclamped.
    if (!std::isfinite(percent) || percent == m_percent)
        return;
    m_percent = percent;
    placeWedge();
}

void TKdPie::setStartAngle(float degrees) {
    Pie::setStartAngle(degrees);
    placeWedge();
}

void TKdPie::placeWedge() {
    // For example, start -90 at 25 percent gives an end angle of 0. At 150 percent the end is 450,
    // a sweep of 540 degrees that passes the start again.
    setEndAngle(m_percent / 100 * 360 + startAngle());
}

void TKdPie::setBackColor(kit::AlphaColor color) {
    assign(*this, m_backColor, color);
}

void TKdPie::setFrontColor(kit::AlphaColor color) {
    // The colour goes through the fill brush rather than assign(), so the wedge drawn by kit::Pie
    // changes.
    if (color == m_frontColor)
        return;
    m_frontColor = color;
    fill().setColor(color);
}

void TKdPie::setBorderLineSize(int size) {
    assign(*this, m_borderLineSize, size);
}

void TKdPie::setBorderLineColor(kit::AlphaColor color) {
    assign(*this, m_borderLineColor, color);
}

void TKdPie::paint(kit::Canvas& canvas) {
    const kit::RectF r = localRect();
    // The whole element is filled with backColor first, so the part outside the wedge shows it.
    canvas.fillEllipse(r, solid(m_backColor), paintOpacity());
    Pie::paint(canvas);
    if (m_borderLineSize > 0) {
        const auto size = static_cast<float>(m_borderLineSize);
        // The ellipse is inset by half the line width, so a border of 3 on 100x100 runs 1.5..98.5
        // and stays within the element.
        canvas.drawEllipse(insetAll(r, size / 2), solidStroke(m_borderLineColor, size), paintOpacity());
    }
}

// ---- the plain layer

const kit::meta::ClassInfo& TkdLayer::staticClass() noexcept {
    // The layer has no properties of its own; it only names the class under kit::Control.
    static constexpr kit::meta::ClassInfo info{"TkdLayer", &kit::Control::staticClass, {}};
    return info;
}

// ---- alignment words

std::string GetTextAlignText(kit::TextAlign align) {
    switch (align) {
    case kit::TextAlign::Leading:
        return "left";
    case kit::TextAlign::Center:
        return "center";
    case kit::TextAlign::Trailing:
        return "right";
    }
    // An enum value outside the three cases gives an empty string; the same holds for the flex
    // variant.
    return {};
}

std::string GetTextAlignTextFlex(kit::TextAlign align) {
    switch (align) {
    case kit::TextAlign::Leading:
        return "flex-start";
    case kit::TextAlign::Center:
        return "center";
    case kit::TextAlign::Trailing:
        return "flex-end";
    }
    return {};
}

} // namespace uKDControls
