/*
 * Implements the scene's picture element and picture button. A Src value becomes a full path,
 * LoadPicture reads and decodes it with the image's codec or the program's, and setBitmap stores
 * the result; pictureChanged then resizes the element and repaints it. A URL is fetched through
 * the image's downloads or the program's, and downloadDone decodes the body into the same bitmap.
 * paint draws the rectangle, then whatever GetPaintBmp returns, planned by PictureDrawing, then
 * the overlay. TKdButton swaps in its hover and press pictures and opacities through the same
 * virtual hooks.
 */
#include "scene/elements/uKDImage.h"

#include "shared/FileIO.h"
#include "shared/KRtti.h"
#include "shared/PictureFile.h"
#include "shared/kStrings.h"
#include "shared/uKdSimpleImage.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>
#include <utility>

namespace uKDImage {

namespace {

// A function-local static shared by every image without downloads of its own. It is returned by
// reference so SetProgramDownloads can write it and startDownload can read it.
UrlDownloads::TUrlDownloads*& programDownloads() {
    static UrlDownloads::TUrlDownloads* downloads = nullptr;
    return downloads;
}

// A zero-width or zero-height bitmap counts as no picture. preferredSize then keeps the current
// size, paint skips the overlay, and a button state yields nullptr.
bool hasPixels(const kit::Bitmap& bitmap) {
    return bitmap.width() > 0 && bitmap.height() > 0;
}

} // namespace

// For example, iaFar gives "right" for the horizontal axis and "bottom" for the vertical one. A
// value outside the three cases also gives "center".
std::string GetImageAlignText(TKImageAlign align, bool horizontal) {
    switch (align) {
    case TKImageAlign::iaNear:
        return horizontal ? "left" : "top";
    case TKImageAlign::iaCenter:
        return "center";
    case TKImageAlign::iaFar:
        return horizontal ? "right" : "bottom";
    }
    return "center";
}

void SetProgramDownloads(UrlDownloads::TUrlDownloads* downloads) {
    programDownloads() = downloads;
}

// ---- TkdImage

TkdImage::TkdImage(kit::meta::Object* owner) : TKdRectangle(owner), m_margins([this] { DoChanged(); }) {
    // Both alignments start at iaNear, the "left"/"top" end in GetImageAlignText's words.
    m_settings.hAlign = TKImageAlign::iaNear;
    m_settings.vAlign = TKImageAlign::iaNear;
    // A solid brush of color 0 is the transparent background the class starts with.
    kit::Brush transparent;
    transparent.kind = kit::BrushKind::Solid;
    transparent.color = 0;
    fill().setBrush(transparent);
    stroke().setKind(kit::BrushKind::None);
}

const kit::meta::ClassInfo& TkdImage::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdImage;
    // Scene files address these names: each prop pairs a getter with a setter, and each object
    // exposes the margins, fill or stroke as a nested object. The ClassInfo chains to
    // TKdRectangle's table for the inherited properties.
    static constexpr PropInfo props[] = {
        prop<&C::Src, &C::SetSrc>("Src"),
        prop<&C::OverlaySrc, &C::setOverlaySrc>("OverlaySrc"),
        prop<&C::URL, &C::setURL>("URL"),
        prop<&C::isAlwaysReload, &C::setAlwaysReload>("IsAlwaysReload"),
        prop<&C::wrapMode, &C::setWrapMode>("WrapMode"),
        prop<&C::marginWrapMode, &C::setMarginWrapMode>("MarginWrapMode"),
        prop<&C::hAlign, &C::setHAlign>("hAlign"),
        prop<&C::vAlign, &C::setVAlign>("vAlign"),
        prop<&C::isHighSpeed, &C::setHighSpeed>("HighSpeed"),
        object<&C::bitmapMargins>("BitmapMargins"),
        object<&C::background>("Background"),
        object<&C::border>("Border"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdImage", &TKdRectangle::staticClass, props};
    return info;
}

const kit::ImageCodec* TkdImage::codec() const {
    return m_codec ? m_codec : uKdSimpleImage::ProgramImageCodec();
}

// The refusal is cleared first, so a missing file leaves it empty. Only an existing file that
// yields no bitmap moves the reader's error into it.
kit::Bitmap TkdImage::LoadPicture(const std::string& path, std::string* refusal) const {
    if (refusal)
        refusal->clear();
    if (!FileIO::FileExists(path))
        return {};
    kit::DecodedImage picture = PictureFile::ReadPicture(codec(), path);
    if (!picture.bitmap) {
        if (refusal)
            *refusal = std::move(picture.error);
        return {};
    }
    return std::move(*picture.bitmap);
}

// A blank value when Src is already empty does nothing and returns true. A non-blank value equal
// to Src ignoring case (say "a.PNG" after "a.png") returns true without reading the file, unless
// IsAlwaysReload is set.
bool TkdImage::SetSrc(std::string_view value) {
    if (kStrings::Trim(value).empty()) {
        if (!m_src.empty()) {
            m_src.clear();
            m_srcRefusal.clear();
            m_alwaysReload = false;
            setBitmap({});
        }
        return true;
    }
    std::string path = FullPath(value);
    if (!m_alwaysReload && kStrings::eq(path, m_src))
        return true;
    // The flag is cleared before loading, so one ReloadSrc forces exactly one reload.
    m_alwaysReload = false;
    m_src = std::move(path);
    setBitmap(LoadPicture(m_src, &m_srcRefusal));
    // False only when LoadPicture left a refusal, that is, the file exists but gave no picture.
    return m_srcRefusal.empty();
}

// Sets the path and refusal only; the bitmap and the drawing are left as they are.
void TkdImage::setSrcState(std::string path, std::string refusal) {
    m_src = std::move(path);
    m_srcRefusal = std::move(refusal);
}

void TkdImage::ReloadSrc() {
    m_alwaysReload = true;
    // The copy keeps the view SetSrc receives apart from m_src, which SetSrc overwrites.
    const std::string src = m_src;
    SetSrc(src);
}

bool TkdImage::setBindingValue(const kit::meta::Value& value) {
    return SetSrc(KRtti::ValueText(value));
}

void TkdImage::setOverlaySrc(std::string_view value) {
    std::string path = FullPath(value);
    // Compared exactly, unlike Src, and no refusal is kept for the overlay.
    if (path == m_overlaySrc)
        return;
    m_overlaySrc = std::move(path);
    setOverlayBitmap(LoadPicture(m_overlaySrc));
}

void TkdImage::setURL(std::string_view url) {
    // An unchanged URL is never fetched again, even after a failed download.
    if (url == m_url)
        return;
    m_url = url;
    startDownload();
}

void TkdImage::startDownload() {
    // m_downloading is set before Download is called. A second setURL while it runs therefore
    // stores its URL without fetching it.
    UrlDownloads::TUrlDownloads* downloads = m_downloads ? m_downloads : programDownloads();
    if (kStrings::Trim(m_url).empty() || m_downloading || !downloads)
        return;
    m_downloading = true;
    downloads->Download(m_url, token(), [this](std::optional<std::string> body) { downloadDone(std::move(body)); });
}

// Main thread, only while the image lives (the download holds its token).
void TkdImage::downloadDone(std::optional<std::string> body) {
    // Cleared before anything else, so a failed or empty download still lets the next URL be
    // fetched. A missing body or one that does not decode keeps the current picture.
    m_downloading = false;
    if (!body)
        return;
    if (std::optional<kit::Bitmap> picture = PictureFile::DecodePicture(codec(), *body))
        setBitmap(std::move(*picture));
}

void TkdImage::setWrapMode(TkdImageWrapMode mode) {
    // std::exchange returns the old value, so the repaint happens only on a real change. The
    // setters below follow the same pattern.
    if (std::exchange(m_settings.wrapMode, mode) != mode)
        repaint();
}

void TkdImage::setMarginWrapMode(TkdImageWrapMode mode) {
    if (std::exchange(m_settings.marginWrapMode, mode) != mode)
        repaint();
}

void TkdImage::setHAlign(TKImageAlign align) {
    if (std::exchange(m_settings.hAlign, align) != align)
        repaint();
}

void TkdImage::setVAlign(TKImageAlign align) {
    if (std::exchange(m_settings.vAlign, align) != align)
        repaint();
}

void TkdImage::setHighSpeed(bool highSpeed) {
    if (std::exchange(m_settings.highSpeed, highSpeed) != highSpeed)
        repaint();
}

// Replaces the picture whatever its source (Src, URL or a caller); Src keeps its path.
void TkdImage::setBitmap(kit::Bitmap bitmap) {
    m_bitmap = std::move(bitmap);
    pictureChanged();
}

void TkdImage::setOverlayBitmap(kit::Bitmap bitmap) {
    m_overlayBitmap = std::move(bitmap);
    pictureChanged();
}

void TkdImage::pictureChanged() {
    // adjustSize runs before the repaint, so the repaint sees the size the new picture gives the
    // element.
    adjustSize();
    DoChanged();
}

void TkdImage::DoChanged() {
    repaint();
}

kit::SizeF TkdImage::preferredSize() const {
    if (!hasPixels(m_bitmap))
        return size();
    return {static_cast<float>(m_bitmap.width()), static_cast<float>(m_bitmap.height())};
}

void TkdImage::resized() {
    // A resize re-runs adjustSize after the rectangle's own handling.
    TKdRectangle::resized();
    adjustSize();
}

void TkdImage::paint(kit::Canvas& canvas) {
    TKdRectangle::paint(canvas);
    const float opacity = GetPaintOpacity();
    if (const kit::Bitmap* picture = GetPaintBmp()) {
        kit::CanvasStateSaver saver(canvas);
        // A rotated picture may overflow the element (a large StretchFit picture shows whole).
        if (rotationAngle() == 0)
            canvas.intersectClipRect(localRect());
        // The margins live in m_margins; each paint takes their current insets into a copy of the
        // settings.
        PictureDrawing::PictureSettings settings = m_settings;
        settings.margins = m_margins.insets();
        const PictureDrawing::PicturePlan plan = PictureDrawing::PlanPicture(
            settings, {picture->width(), picture->height(), picture->bitmapScale()}, localRect());
        // A nine-slice plan is drawn at paintOpacity, bypassing the GetPaintOpacity override.
        PictureDrawing::DrawPicture(canvas, *picture, plan, plan.nineSlice ? paintOpacity() : opacity);
    }
    if (hasPixels(m_overlayBitmap)) {
        const kit::RectF whole{0, 0, static_cast<float>(m_overlayBitmap.width()),
                               static_cast<float>(m_overlayBitmap.height())};
        // The whole overlay is stretched to the element's rectangle; HighSpeed picks nearest
        // sampling over smooth.
        canvas.drawBitmap(m_overlayBitmap, whole, localRect(), opacity,
                          m_settings.highSpeed ? kit::Sampling::Nearest : kit::Sampling::Smooth);
    }
}

// ---- TKdButton

TKdButton::TKdButton(kit::meta::Object* owner) : TkdImage(owner) {}

const kit::meta::ClassInfo& TKdButton::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdButton;
    static constexpr PropInfo props[] = {
        prop<&C::HoverSrc, &C::setHoverSrc>("HoverSrc"),
        prop<&C::PressDownSrc, &C::setPressDownSrc>("PressDownSrc"),
        prop<&C::hoverOpacity, &C::setHoverOpacity>("HoverOpacity"),
        prop<&C::pressDownOpacity, &C::setPressDownOpacity>("PressDownOpacity"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdButton", &TkdImage::staticClass, props};
    return info;
}

// A new path drops the cached bitmap, so statePicture reads the file again at its next use. The
// same path keeps the cache.
void TKdButton::setStateSrc(StatePicture& state, std::string_view src) {
    if (src == state.src)
        return;
    state.src = src;
    state.bitmap.reset();
    DoChanged();
}

void TKdButton::setHoverSrc(std::string_view src) {
    setStateSrc(m_hover, src);
}

void TKdButton::setPressDownSrc(std::string_view src) {
    setStateSrc(m_press, src);
}

void TKdButton::setHoverOpacity(float opacity) {
    if (std::exchange(m_hoverOpacity, opacity) != opacity)
        DoChanged();
}

void TKdButton::setPressDownOpacity(float opacity) {
    if (std::exchange(m_pressDownOpacity, opacity) != opacity)
        DoChanged();
}

const kit::Bitmap* TKdButton::statePicture(const StatePicture& state) const {
    // A failed load caches an empty bitmap, so a missing file is not read again on every paint. It
    // is retried only after setStateSrc changes the path.
    if (!state.bitmap)
        state.bitmap = LoadPicture(FullPath(state.src));
    return hasPixels(*state.bitmap) ? &*state.bitmap : nullptr;
}

const kit::Bitmap* TKdButton::GetPaintBmp() const {
    // Press beats hover. A blank state path falls back to the base picture, while a non-blank path
    // whose file gives nothing returns nullptr and draws no picture.
    if (isPressed() && !kStrings::Trim(m_press.src).empty())
        return statePicture(m_press);
    if (isMouseOver() && !kStrings::Trim(m_hover.src).empty())
        return statePicture(m_hover);
    return TkdImage::GetPaintBmp();
}

// Clamped as Opacity is: a scene may store any number.
float TKdButton::drawnOpacity() const {
    // Example: with Opacity 0.5, PressDownOpacity 0.5 and HoverOpacity 0.8, pressing while over
    // the button gives 0.8. The press value equals Opacity, so the hover check decides.
    if (isPressed() && m_pressDownOpacity != opacity())
        return std::clamp(m_pressDownOpacity, 0.0f, 1.0f);
    return isMouseOver() ? std::clamp(m_hoverOpacity, 0.0f, 1.0f) : opacity();
}

// Decides whether entering or leaving needs a redraw; pressChangesLook does the same for press and
// release.
bool TKdButton::hoverChangesLook() const {
    return m_hoverOpacity != opacity() || !m_hover.src.empty();
}

bool TKdButton::pressChangesLook() const {
    return m_pressDownOpacity != opacity() || !m_press.src.empty();
}

void TKdButton::mouseEnter() {
    // The token is taken before the base handler runs, so the redraw is skipped if the button no
    // longer exists when the handler returns.
    const kit::AliveToken alive = token();
    TkdImage::mouseEnter();
    if (alive.isAlive() && hoverChangesLook())
        DoChanged();
}

void TKdButton::mouseLeave() {
    const kit::AliveToken alive = token();
    TkdImage::mouseLeave();
    if (alive.isAlive() && hoverChangesLook())
        DoChanged();
}

void TKdButton::mouseDown(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    TkdImage::mouseDown(e);
    if (alive.isAlive() && pressChangesLook())
        DoChanged();
}

void TKdButton::mouseUp(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    TkdImage::mouseUp(e);
    if (alive.isAlive() && pressChangesLook())
        DoChanged();
}

void RegisterClasses(kit::ControlClasses& classes) {
    classes.add<TkdImage>("TkdImage");
}

} // namespace uKDImage
