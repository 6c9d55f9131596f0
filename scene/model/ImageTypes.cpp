// The image, GIF, frame-animation and picture-button types.
#include "scene/model/ImageTypes.h"

#include "scene/model/TypeKeys.h"
#include "scene/model/ValueReading.h"
#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "shared/PictureDrawing.h"
#include "shared/kStrings.h"

#include <utility>

namespace VisualTypes {

namespace {

using TypeKeys::CssLine;
using TypeKeys::Key;
using TypeKeys::KeyKind;
using TypeKeys::WithWords;

// Each entry pairs a key with its kind and the default text TypeKeys::Save is given for it. This
// list is written after "src" and "overlaySrc", in the order shown.
constexpr Key kImageKeys[] = {
    {"wrapMode", KeyKind::Int, "2"},
    {"hAlign", KeyKind::Int, "0"},
    {"vAlign", KeyKind::Int, "0"},
};

// "frameIndex" is written between the two: the frame shown moves on while the animation plays.
constexpr Key kFrameKeysBefore[] = {
    {"style", KeyKind::Int, "0"},
    {"direction", KeyKind::Int, "0"},
    {"frameCount", KeyKind::Int, "1"},
};
// The rest of the frame-animation keys, written after "frameIndex". The bool entries give no
// default text.
constexpr Key kFrameKeysAfter[] = {
    {"loopCount", KeyKind::Int, "0"},  {"hideOnFinish", KeyKind::Bool, {}},
    {"inverse", KeyKind::Bool, {}},    {"inverseOnFinish", KeyKind::Bool, {}},
    {"interval", KeyKind::Int, "50"},  {"hideChildrenWhenPlaying", KeyKind::Bool, {}},
};

// The picture's place as CSS words: vertical, then horizontal.
std::string_view PositionWord(PictureDrawing::TKImageAlign align, bool vertical) {
    // iaCenter breaks out to the shared "center" return, and so does any value not listed.
    // Example: vAlign iaFar with hAlign iaNear gives "bottom" and "left", which DoGenCSS joins as
    // "bottom left".
    switch (align) {
    case PictureDrawing::TKImageAlign::iaNear:
        return vertical ? "top" : "left";
    case PictureDrawing::TKImageAlign::iaFar:
        return vertical ? "bottom" : "right";
    case PictureDrawing::TKImageAlign::iaCenter:
        break;
    }
    return "center";
}

// The page lies in a folder beside the theme's files: a theme-relative path goes one level up,
// while a web address or a path with a drive stays as it is. A quote would end the CSS text.
std::string WebPicturePath(std::string_view shortPath) {
    // Each backslash becomes a slash and each double quote becomes "%22". Example: skins\a"b.png
    // becomes skins/a%22b.png, and then ../skins/a%22b.png.
    std::string path;
    for (const char c : shortPath)
        path += c == '\\' ? "/" : c == '"' ? "%22" : std::string(1, c);
    // The "http" prefix covers "https" as well. Any colon keeps the path as it is, as in
    // C:/pics/x.png.
    if (path.starts_with("http") || path.find(':') != std::string::npos)
        return path;
    return "../" + path;
}

// The page's picture sized as the scene draws it: without it a fitted or stretched picture shows
// at its pixel size. Fit only shrinks in the scene; the page's "contain" also enlarges a small one.
std::string_view BackgroundSize(PictureDrawing::TkdImageWrapMode mode) {
    // Tile, and every mode not listed, gives an empty view, so DoGenCSS writes no
    // "background-size" line for it.
    switch (mode) {
    case PictureDrawing::TkdImageWrapMode::Fit:
    case PictureDrawing::TkdImageWrapMode::FitMax: return "contain";
    case PictureDrawing::TkdImageWrapMode::Stretch: return "100% 100%";
    case PictureDrawing::TkdImageWrapMode::StretchFit: return "cover";
    default: return {};
    }
}

} // namespace

// --- Image

KImageModel::KImageModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDImage::TkdImage& element)
    : KRectangleBase(runtime, owner, &element), img(element) {}

// Only "src" is taken here, and it goes through FullPath so the element gets the full path. Every
// other name goes on to the rectangle base.
void KImageModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    if (kStrings::eq(name, "src"))
        img.SetSrc(FullPath(KRtti::ValueText(value)));
    else
        KRectangleBase::SetProperty(name, value);
}

// "src" and "overlaySrc" are saved as short paths; "src" goes through setBindJs and "overlaySrc"
// is a plain key. Subclasses build on this: the GIF adds "isPlay" and the button adds its hover
// and press keys. The frame animation replaces it entirely, so it writes no "overlaySrc" and no
// wrap or align keys.
void KImageModel::SaveImageKeys(KJson::Json& node) {
    setBindJs(node, "src", "", ShortPath(img.Src()));
    KJson::setJs(node, "overlaySrc", ShortPath(img.OverlaySrc()), "");
    TypeKeys::Save(*this, node, kImageKeys);
}

void KImageModel::SavePropertys(KJson::Json& node) {
    // This is a virtual call, so each subclass's own keys are written here, before the rectangle
    // base's keys.
    SaveImageKeys(node);
    KRectangleBase::SavePropertys(node);
}

bool KImageModel::DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) {
    // The type's own words are tried first. Only a false result reaches the base, so a GIF's
    // "FlipHorz" goes to gif.FlipHorz and not to the bitmap mirroring below.
    if (DoImageCmd(cmd))
        return true;
    return KRectangleBase::DoCmd(sender, cmd, params);
}

std::string KImageModel::GetCmdList() {
    return WithWords(KRectangleBase::GetCmdList(), ImageCmdList());
}

bool KImageModel::DoImageCmd(std::string_view cmd) {
    // The bitmap is mirrored in a local Bitmap and handed back to the element. "FlipReset" reloads
    // the picture from its src, which drops every flip made so far.
    if (kStrings::eq(cmd, "FlipHorz")) {
        kit::Bitmap mirrored = img.bitmap();
        mirrored.flipHorizontally();
        img.setBitmap(std::move(mirrored));
        return true;
    }
    if (kStrings::eq(cmd, "FlipReset")) {
        img.ReloadSrc();
        return true;
    }
    return false;
}

std::string KImageModel::ImageCmdList() {
    return "FlipHorz\r\nFlipReset";
}

void KImageModel::SetBindingValue(std::string_view propertyName, std::string_view value) {
    // A binding with no property name is taken as the picture's src, just as "src" is. In both
    // cases the value also reaches the base's SetBindingValue.
    if (propertyName.empty() || kStrings::eq(propertyName, "src"))
        img.SetSrc(FullPath(value));
    KRectangleBase::SetBindingValue(propertyName, value);
}

std::string KImageModel::DoGenCSS() {
    // The base CSS comes first, then the background lines. Example: Stretch, vAlign iaCenter,
    // hAlign iaFar gives no-repeat, "100% 100%" and "center right". Tile is the only mode that
    // repeats.
    std::string css = KRectangleBase::DoGenCSS();
    css += CssLine("background-image", "url(\"" + WebPicturePath(ShortPath(img.Src())) + "\")");
    if (img.wrapMode() != PictureDrawing::TkdImageWrapMode::Tile)
        css += CssLine("background-repeat", "no-repeat");
    if (const std::string_view size = BackgroundSize(img.wrapMode()); !size.empty())
        css += CssLine("background-size", size);
    css += CssLine("background-position", std::string(PositionWord(img.vAlign(), true)) + " " +
                                              std::string(PositionWord(img.hAlign(), false)));
    return css;
}

// --- GIF

KGifModel::KGifModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdGif::TkdGif& element)
    : KImageModel(runtime, owner, element), gif(element) {}

bool KGifModel::DoImageCmd(std::string_view cmd) {
    // Play, Pause, Stop and FlipHorz go to the GIF element. "FlipReset" and any other word fall
    // through to KImageModel.
    if (kStrings::eq(cmd, "Play"))
        gif.Play();
    else if (kStrings::eq(cmd, "Pause"))
        gif.Pause();
    else if (kStrings::eq(cmd, "Stop"))
        gif.stop();
    else if (kStrings::eq(cmd, "FlipHorz"))
        gif.FlipHorz();
    else
        return KImageModel::DoImageCmd(cmd);
    return true;
}

std::string KGifModel::ImageCmdList() {
    return "Play\r\nPause\r\nStop\r\n" + KImageModel::ImageCmdList();
}

void KGifModel::SaveImageKeys(KJson::Json& node) {
    KImageModel::SaveImageKeys(node);
    KJson::setJs(node, "isPlay", gif.IsPlay(), false);
}

// --- Frame animation

KAnimateImageModel::KAnimateImageModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                       uKdAnimateImage::TkdAnimateImage& element)
    : KImageModel(runtime, owner, element), ani(element), FFrameIndex(element.FrameIndex()) {}

void KAnimateImageModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    // The base handles the name first. "frameIndex" is then also recorded here, and a value that
    // cannot be read as an int keeps the previous FFrameIndex.
    KImageModel::SetProperty(name, value);
    if (kStrings::eq(name, "frameIndex"))
        FFrameIndex = UKObject::ValueAsInt(value, FFrameIndex);
}

bool KAnimateImageModel::IsAnimationCmd(std::string_view cmd) {
    // Every other word is judged by the base.
    return !kStrings::eq(cmd, "FlipHorz") && KImageModel::IsAnimationCmd(cmd);
}

bool KAnimateImageModel::DoImageCmd(std::string_view cmd) {
    // "Play" starts the animation through SetPlay(true). The other three words go to the element's
    // own methods.
    if (kStrings::eq(cmd, "Play"))
        ani.SetPlay(true);
    else if (kStrings::eq(cmd, "Pause"))
        ani.Pause();
    else if (kStrings::eq(cmd, "Stop"))
        ani.Stop();
    else if (kStrings::eq(cmd, "FlipHorz"))
        ani.FlipHorz();
    else
        return KImageModel::DoImageCmd(cmd);
    return true;
}

std::string KAnimateImageModel::ImageCmdList() {
    return "Play\r\nPause\r\nStop\r\n" + KImageModel::ImageCmdList();
}

// KImageModel::SaveImageKeys is not called. The src comes from ani, and the play state is saved as
// "play" rather than "isPlay".
void KAnimateImageModel::SaveImageKeys(KJson::Json& node) {
    TypeKeys::Save(*this, node, kFrameKeysBefore);
    setBindJs(node, "frameIndex", 0, FFrameIndex);
    TypeKeys::Save(*this, node, kFrameKeysAfter);
    setBindJs(node, "src", "", ShortPath(ani.Src()));
    KJson::setJs(node, "play", ani.Play(), false);
}

// --- Picture button

KButtonModel::KButtonModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                           uKDImage::TKdButton& element)
    : KImageModel(runtime, owner, element), btn(element) {
    // Set once at construction. SavePropertys writes the flag's current value again after the base
    // keys.
    SetAllowDragSkin(false);
}

void KButtonModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    // The value is read as text once. kstrtofloat falls back to the current opacity when the text
    // is not a number.
    const std::string text = KRtti::ValueText(value);
    if (kStrings::eq(name, "hoverOpacity"))
        btn.setHoverOpacity(kStrings::kstrtofloat(text, btn.hoverOpacity()));
    else if (kStrings::eq(name, "pressDownOpacity"))
        btn.setPressDownOpacity(kStrings::kstrtofloat(text, btn.pressDownOpacity()));
    else
        KImageModel::SetProperty(name, value);
}

void KButtonModel::SaveImageKeys(KJson::Json& node) {
    KImageModel::SaveImageKeys(node);
    // The hover and press pictures are written as the element holds them, not through ShortPath as
    // "src" is.
    KJson::setJs(node, "hoverSrc", btn.HoverSrc(), "");
    KJson::setJs(node, "pressDownSrc", btn.PressDownSrc(), "");
    KJson::setJs(node, "hoverOpacity", btn.hoverOpacity(), 1.0f);
    KJson::setJs(node, "pressDownOpacity", btn.pressDownOpacity(), 1.0f);
}

void KButtonModel::SavePropertys(KJson::Json& node) {
    KImageModel::SavePropertys(node);
    KJson::setJs(node, "allowDragSkin", AllowDragSkin(), false);
}

} // namespace VisualTypes
