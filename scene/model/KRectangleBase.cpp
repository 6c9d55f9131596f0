/*
 * Holds a scene model's background brush, border stroke, visible sides, corner set, corner type
 * and corner radii, and paints them around its element. The background is filled in OnConPainting,
 * before the element. The border is drawn in OnConPaint, after the base class has painted.
 * Scene-file keys reach the brush and stroke through SetProperty, which edits copies and passes
 * only changed ones to SetBackground and SetBorder. SavePropertys writes the same keys back, each
 * with a default. A setter that takes a new value calls PaintChanged so the element repaints. The
 * bitmap path is resolved with FullPath when loading and shortened with ShortPath when saving.
 */
#include "scene/model/KRectangleBase.h"

#include "scene/model/ValueReading.h"
#include "shared/KClassHelper.h"
#include "shared/KJson.h"
#include "shared/PictureFile.h"
#include "shared/kStrings.h"
#include "shared/uKdSimpleImage.h"

#include "kit/meta/Reflection.h"

#include <cmath>
#include <memory>

namespace UKObject {

namespace {

// Opaque black and white. They are the starting border and background colours, and the fallbacks
// passed to KStrToColor when a colour text is read.
constexpr kit::AlphaColor kBlack = 0xFF000000u;
constexpr kit::AlphaColor kWhite = 0xFFFFFFFFu;

// An ordinal within 0..last is taken; anything else keeps the old value.
template <class Enum> void SetOrdinal(Enum& target, int ordinal, Enum last) {
    // Example: SetProperty reads ordinals with a fallback of -1, so a borderDash value that is not
    // a number gives -1 and leaves the dash as it was. An ordinal one past Custom is refused the
    // same way.
    if (ordinal >= 0 && ordinal <= static_cast<int>(last))
        target = static_cast<Enum>(ordinal);
}

template <class Enum> int Ordinal(Enum value) {
    return static_cast<int>(value);
}

} // namespace

// Both kinds start as None, so nothing is filled or drawn until a kind is set. The colours are
// chosen so that setting only a kind later shows a white background or a black border.
KRectangleBase::KRectangleBase(scene::SceneRuntime& runtime, kit::meta::Object* owner, kit::meta::Object* element)
    : KControlBase(runtime, owner, element) {
    FBackground.kind = kit::BrushKind::None;
    FBackground.color = kWhite;
    FBorder.brush.kind = kit::BrushKind::None;
    FBorder.brush.color = kBlack;
}

const kit::meta::ClassInfo& KRectangleBase::staticClass() noexcept {
    using namespace kit::meta;
    using C = KRectangleBase;
    // Each reflected property pairs its getter with the public setter. A reflective write
    // therefore gets the same range checks, tolerance and repaint as a direct call.
    static constexpr PropInfo props[] = {
        prop<&C::CornerType, &C::SetCornerType>("CornerType"),
        prop<&C::xRadius, &C::SetxRadius>("xRadius"),
        prop<&C::yRadius, &C::SetyRadius>("yRadius"),
        prop<&C::BackgroundBitmapSrc, &C::SetBackgroundBitmapSrc>("BackgroundBitmapSrc"),
    };
    static_assert(validTable(props));
    // KControlBase's class is named as the parent, so properties not in this table belong to the
    // inherited class info.
    static constexpr ClassInfo info{"KRectangleBase", &KControlBase::staticClass, props};
    return info;
}

// The element's own corner radii, where it has them, follow the window scale.
void KRectangleBase::SaveScaleValue() {
    // The base records its own scaled values first; the two radius keys are then added to that
    // record.
    KControlBase::SaveScaleValue();
    RecordScaleValue("XRadius");
    RecordScaleValue("YRadius");
}

void KRectangleBase::SetBackground(const kit::Brush& brush) {
    FBackground = brush;
    PaintChanged(nullptr);
}

void KRectangleBase::SetBorder(const kit::Stroke& stroke) {
    FBorder = stroke;
    PaintChanged(nullptr);
}

void KRectangleBase::SetSides(kit::Sides sides) {
    // An equal value returns early, so setting the same sides again costs no repaint. SetCorners
    // does the same.
    if (sides == FSides)
        return;
    FSides = sides;
    PaintChanged(nullptr);
}

void KRectangleBase::SetCorners(kit::Corners corners) {
    if (corners == FCorners)
        return;
    FCorners = corners;
    PaintChanged(nullptr);
}

void KRectangleBase::SetCornerType(int cornerType) {
    // Three cases are refused: the current value, a negative ordinal, and anything above
    // InnerLine's ordinal. FCornerType therefore only ever holds a valid kit::CornerType ordinal,
    // which shape relies on when it casts.
    if (cornerType == FCornerType || cornerType < 0 || cornerType > Ordinal(kit::CornerType::InnerLine))
        return;
    FCornerType = cornerType;
    PaintChanged(nullptr);
}

void KRectangleBase::SetxRadius(float radius) {
    // NaN and infinities are refused. A change within 0.0001 is ignored: from 4.0, a request for
    // 4.00005 leaves FXRadius at 4.0 and does not repaint.
    if (!std::isfinite(radius) || std::abs(radius - FXRadius) <= 0.0001f)
        return;
    FXRadius = radius;
    PaintChanged(nullptr);
}

void KRectangleBase::SetyRadius(float radius) {
    if (!std::isfinite(radius) || std::abs(radius - FYRadius) <= 0.0001f)
        return;
    FYRadius = radius;
    PaintChanged(nullptr);
}

void KRectangleBase::SetBackgroundBitmapSrc(std::string_view src) {
    if (src == FBackgroundBitmapSrc)
        return;
    FBackgroundBitmapSrc = src;
    // Passing false means a path that fails to load still replaces the bitmap and repaints.
    // Setting the property away from a picture therefore clears it.
    loadBackgroundBitmap(false);
}

// keepWhenMissing: a scene file naming a picture that is not there leaves the brush as it is.
void KRectangleBase::loadBackgroundBitmap(bool keepWhenMissing) {
    std::optional<kit::Bitmap> picture;
    // An empty or whitespace-only path never loads, so picture stays empty.
    if (!kStrings::Trim(FBackgroundBitmapSrc).empty())
        picture = PictureFile::LoadPicture(uKdSimpleImage::ProgramImageCodec(), FullPath(FBackgroundBitmapSrc));
    // This only happens when loading from a scene file: the current bitmap and the paint are left
    // untouched.
    if (!picture && keepWhenMissing)
        return;
    // The bitmap is shared and const, so copies of FBackground, such as the one SetProperty edits,
    // point at the same picture without copying pixels.
    FBackground.bitmap = std::make_shared<const kit::Bitmap>(picture ? std::move(*picture) : kit::Bitmap(1, 1));
    PaintChanged(nullptr);
}

void KRectangleBase::SetProperty(std::string_view name, const kit::meta::Value& value) {
    // The value is turned into text once, up front, for every branch that parses colours or corner
    // lists.
    const std::string text = ValueAsText(value);
    const auto is = [name](std::string_view key) { return kStrings::eq(name, key); };
    const auto ordinal = [&value] { return ValueAsInt(value, -1); };
    // The brush and stroke are edited as copies. The comparison after the chain then decides
    // whether a setter, and with it a repaint, is needed.
    kit::Brush background = FBackground;
    kit::Stroke border = FBorder;
    // Corner keys return straight into their own setters, which do their own checks and repaints.
    // Brush and stroke keys fall through to the comparison below.
    if (is("borderColor"))
        border.brush.color = kStrings::KStrToColor(text, kBlack);
    else if (is("borderKind"))
        SetOrdinal(border.brush.kind, ordinal(), kit::BrushKind::Resource);
    else if (is("borderSize"))
        border.thickness = std::max(0.0f, ValueAsNumber(value, border.thickness));
    else if (is("borderDash"))
        SetOrdinal(border.dash, ordinal(), kit::StrokeDash::Custom);
    else if (is("borderJoin"))
        SetOrdinal(border.join, ordinal(), kit::StrokeJoin::Bevel);
    else if (is("borderCap"))
        SetOrdinal(border.cap, ordinal(), kit::StrokeCap::Round);
    else if (is("cornerXRadius"))
        return SetxRadius(ValueAsNumber(value, FXRadius));
    else if (is("cornerYRadius"))
        return SetyRadius(ValueAsNumber(value, FYRadius));
    else if (is("cornerCorners"))
        return SetCorners(kStrings::KStrToCorners(text));
    else if (is("cornerCornerType"))
        return SetCornerType(ordinal());
    else if (is("backgroundColor"))
        background.color = kStrings::KStrToColor(text, kWhite);
    else if (is("backgroundKind"))
        SetOrdinal(background.kind, ordinal(), kit::BrushKind::Resource);
    else if (is("backgroundGradientStartColor"))
        KClassHelper::SetStartColor(background.gradient, kStrings::KStrToColor(text, kBlack));
    else if (is("backgroundGradientStopColor"))
        KClassHelper::SetStopColor(background.gradient, kStrings::KStrToColor(text, kWhite));
    else if (is("backgroundGradientDirection"))
        KClassHelper::setDirection(background.gradient, static_cast<KClassHelper::TKGradientDirection>(ordinal()));
    else if (is("backgroundGradientStyle"))
        SetOrdinal(background.gradient.style, ordinal(), kit::GradientStyle::Radial);
    else if (is("backgroundBitmapWrapMode"))
        SetOrdinal(background.wrapMode, ordinal(), kit::BrushWrapMode::TileStretch);
    else if (is("backgroundBitmapSrc")) {
        // The field is written directly rather than through SetBackgroundBitmapSrc. This skips the
        // equality check, so the picture is reloaded even for the same path, and keeps the current
        // bitmap when the file is missing.
        FBackgroundBitmapSrc = text;
        return loadBackgroundBitmap(true);
    } else
        return KControlBase::SetProperty(name, value);
    // Example: a borderColor text that parses to the current colour leaves border equal to
    // FBorder, so SetBorder and its repaint are skipped.
    if (!(background == FBackground))
        SetBackground(background);
    if (!(border == FBorder))
        SetBorder(border);
}

void KRectangleBase::SavePropertys(KJson::Json& node) {
    using KJson::setJs;
    // The defaults given here match the constructor's values: white background, black border,
    // thickness 1.
    setJs(node, "cornerXRadius", FXRadius, 0.0f);
    setJs(node, "cornerYRadius", FYRadius, 0.0f);
    setJs(node, "cornerCorners", kStrings::KCornersToStr(FCorners), "topleft,topright,bottomleft,bottomright");
    setJs(node, "cornerCornerType", FCornerType, 0);
    setJs(node, "backgroundColor", kStrings::KColorToStr(FBackground.color), "255,255,255,255");
    setJs(node, "backgroundKind", Ordinal(FBackground.kind), 0);
    setJs(node, "backgroundGradientStartColor",
          kStrings::KColorToStr(KClassHelper::GetStartColor(FBackground.gradient)), "0,0,0,255");
    setJs(node, "backgroundGradientStopColor",
          kStrings::KColorToStr(KClassHelper::GetStopColor(FBackground.gradient)), "255,255,255,255");
    setJs(node, "backgroundGradientDirection", Ordinal(KClassHelper::getDirection(FBackground.gradient)), 0);
    setJs(node, "backgroundGradientStyle", Ordinal(FBackground.gradient.style), 0);
    setJs(node, "backgroundBitmapWrapMode", Ordinal(FBackground.wrapMode), 0);
    // ShortPath reverses the FullPath used when loading, so the scene file keeps the path in its
    // short form.
    setJs(node, "backgroundBitmapSrc", ShortPath(FBackgroundBitmapSrc), "");
    setJs(node, "borderColor", kStrings::KColorToStr(FBorder.brush.color), "0,0,0,255");
    setJs(node, "borderKind", Ordinal(FBorder.brush.kind), 0);
    setJs(node, "borderSize", FBorder.thickness, 1.0f);
    setJs(node, "borderDash", Ordinal(FBorder.dash), 0);
    setJs(node, "borderJoin", Ordinal(FBorder.join), 0);
    setJs(node, "borderCap", Ordinal(FBorder.cap), 0);
    // The base class's keys are written after this class's own.
    KControlBase::SavePropertys(node);
}

kit::RoundRect KRectangleBase::shape(const kit::RectF& rect) const {
    // The cast is valid because SetCornerType only stores ordinals from 0 through InnerLine.
    return {rect, FXRadius, FYRadius, FCorners, static_cast<kit::CornerType>(FCornerType)};
}

// Both follow the element's opacity, so a fading element takes its background and border along.
void KRectangleBase::OnConPainting(kit::Control& sender, kit::Canvas& canvas, const kit::RectF& rect) {
    // With kind None nothing is filled, which is the starting state.
    if (FBackground.kind != kit::BrushKind::None)
        canvas.fillRect(shape(rect), FBackground, sender.paintOpacity());
}

void KRectangleBase::OnConPaint(kit::Control& sender, kit::Canvas& canvas, const kit::RectF& rect) {
    // The base paints first, so the border lands on top of whatever it drew.
    KControlBase::OnConPaint(sender, canvas, rect);
    if (FBorder.brush.kind != kit::BrushKind::None)
        canvas.drawRect(shape(rect), FBorder, sender.paintOpacity(), FSides);
}

} // namespace UKObject
