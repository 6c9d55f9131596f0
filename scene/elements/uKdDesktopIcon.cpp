/*
 * A desktop-shortcut element: a rectangle holding a centred picture child and a title text child,
 * with settings for a target path and for the title's place and look. ReloadIcon fills the picture
 * from the Icon file, else from the shell's picture of the target, else from DefaultIcon, and
 * clears it when none works. DoUpdateAlign places the title around the picture or, without a
 * picture, over the whole element. Hovering fades or recolours the title through two animations
 * bound to it, and pressing dims the element until release or capture loss. The Open command runs
 * the target or shows the settings window, and SaveConfig writes the settings under the element's
 * name.
 */
#include "scene/elements/uKdDesktopIcon.h"

#include "kit/gfx/Canvas.h"
#include "scene/elements/uFrmDesktopIconSetting.h"
#include "scene/elements/uKDImage.h"
#include "scene/elements/uKdText.h"
#include "scene/runtime/ShellPictures.h"
#include "scene/sources/SysProbes.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"

#include <optional>
#include <utility>

namespace uKdDesktopIcon {

namespace {

// The title's starting font colour and the hover colour used when the text names none.
constexpr kit::AlphaColor kWhite = 0xFFFFFFFF;

using kit::TextAlign;

// The title's box and text alignment at one of the positions around the picture (element
// coordinates); nothing for the custom position and for values that name no position.
struct TitlePlace {
    kit::RectF box;
    TextAlign horz;
    TextAlign vert;
};

std::optional<TitlePlace> PlaceAroundPicture(int position, kit::SizeF element, kit::SizeF title,
                                             kit::PointF offset) {
    const float w = element.width, h = element.height, tw = title.width, th = title.height;
    const auto at = [tw, th](float left, float top) { return kit::RectF{left, top, left + tw, top + th}; };
    switch (static_cast<TTitlePosition>(position)) {
    case TTitlePosition::Below:
        // Example: element 64×64, title 100×40, offset (0, 5): Below gives left (64 - 100) / 2 =
        // -18 and top 69, centring the title under the element.
        return TitlePlace{at((w - tw) / 2 + offset.x, h + offset.y), TextAlign::Center, TextAlign::Leading};
    case TTitlePosition::Above:
        // The Y offset is subtracted here, so a positive value widens the gap above just as it
        // does below.
        return TitlePlace{at((w - tw) / 2 + offset.x, -th - offset.y), TextAlign::Center,
                          TextAlign::Trailing};
    case TTitlePosition::Left:
        // The X offset is subtracted on the left, again widening the gap.
        return TitlePlace{at(-tw - offset.x, (h - th) / 2 + offset.y), TextAlign::Trailing,
                          TextAlign::Center};
    case TTitlePosition::Right:
        return TitlePlace{at(w + offset.x, (h - th) / 2 + offset.y), TextAlign::Leading, TextAlign::Center};
    case TTitlePosition::Custom:
        break;
    }
    // Custom, and any int naming no enumerator, fall through to nothing.
    return std::nullopt;
}

std::unique_ptr<uKDImage::TkdImage> MakePicture(kit::meta::Object* owner) {
    auto picture = std::make_unique<uKDImage::TkdImage>(owner);
    picture->setName("Bitmap");
    // Fills the element; mouse input is meant for the icon itself, not the picture.
    picture->setAlign(kit::Align::Client);
    picture->setHitTestable(false);
    picture->setHAlign(PictureDrawing::TKImageAlign::iaCenter);
    picture->setVAlign(PictureDrawing::TKImageAlign::iaCenter);
    return picture;
}

std::unique_ptr<uKdText::TkdText> MakeTitle() {
    auto title = std::make_unique<uKdText::TkdText>();
    title->setName("Txt");
    title->setHitTestable(false);
    // These are the title's defaults; font size 12 matches SaveConfig's default.
    title->textSettings().change([](kit::TextSettings& s) {
        s.fontColor = kWhite;
        s.font.size = 12;
        s.trimming = kit::TextTrimming::Character;
        s.wordWrap = true;
        s.vertAlign = TextAlign::Leading;
        s.horzAlign = TextAlign::Center;
    });
    return title;
}

kit::Stroke DesignBorderStroke() {
    kit::Stroke stroke;
    stroke.brush.kind = kit::BrushKind::Solid;
    stroke.brush.color = TKdDesktopIcon::kDesignBorderColor;
    stroke.dash = kit::StrokeDash::Dash;
    return stroke;
}

} // namespace

// Two different fallbacks tell a colour that happens to equal one from no colour at all.
std::optional<kit::AlphaColor> ColorFromText(std::string_view text) {
    // Example: unreadable text gives 0 with fallback 0 and 1 with fallback 1, so nothing; a real
    // colour 0 gives 0 both times and is kept.
    const kit::AlphaColor first = kStrings::StringToAlphaColor(text, 0);
    if (first != 0 || kStrings::StringToAlphaColor(text, 1) == 0)
        return first;
    return std::nullopt;
}

TKdDesktopIcon::TKdDesktopIcon(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TKdRectangle(owner), m_runtime(runtime) {
    setSize({64, 64});
    // No fill or stroke of its own, so only the children are drawn.
    fill().setKind(kit::BrushKind::None);
    stroke().setKind(kit::BrushKind::None);
    setCursor(kit::Cursor::HandPoint);
    // Titles placed around the picture lie outside the element's box, so children are not clipped.
    setClipChildren(false);
    // The element owns the added children; m_bitmap and m_txt point into them.
    m_bitmap = &add(MakePicture(owner));
    m_txt = &add(MakeTitle());
    // Both animations drive the title's properties by name and carry its alive token.
    m_titleFade =
        std::make_unique<kit::FloatAnimation>(runtime.animations, *m_txt, m_txt->token(), "Opacity");
    m_titleTint = std::make_unique<kit::ColorAnimation>(runtime.animations, *m_txt, m_txt->token(), "Color");
    // First layout, now that m_bitmap and m_txt are set.
    DoUpdateAlign();
}

TKdDesktopIcon::~TKdDesktopIcon() = default;

const kit::meta::ClassInfo& TKdDesktopIcon::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdDesktopIcon;
    static constexpr PropInfo props[] = {
        prop<&C::Path, &C::SetPath>("Path"),
        prop<&C::Title, &C::SetTitle>("Title"),
        prop<&C::Icon, &C::SetIcon>("Icon"),
        prop<&C::Param, &C::SetParam>("Param"),
        prop<&C::Directory, &C::SetDirectory>("Directory"),
        prop<&C::Showcmd, &C::SetShowcmd>("Showcmd"),
        prop<&C::HotKey, &C::SetHotKey>("HotKey"),
        prop<&C::IsRunning, &C::SetIsRunning>("IsRunning"),
        prop<&C::DefaultIcon, &C::SetDefaultIcon>("DefaultIcon"),
        prop<&C::IsShowIcon, &C::SetIsShowIcon>("IsShowIcon"),
        prop<&C::IsShowTitle, &C::SetIsShowTitle>("IsShowTitle"),
        prop<&C::TitlePosition, &C::SetTitlePosition>("TitlePosition"),
        prop<&C::TitleWidth, &C::SetTitleWidth>("TitleWidth"),
        prop<&C::TitleHeight, &C::SetTitleHeight>("TitleHeight"),
        prop<&C::TitleOffsetX, &C::SetTitleOffsetX>("TitleOffsetX"),
        prop<&C::TitleOffsetY, &C::SetTitleOffsetY>("TitleOffsetY"),
        prop<&C::TitleHorzAlign, &C::SetTitleHorzAlign>("TitleHorzAlign"),
        prop<&C::TitleVertAlign, &C::SetTitleVertAlign>("TitleVertAlign"),
        prop<&C::IsDisplayPreview, &C::SetIsDisplayPreview>("IsDisplayPreview"),
        prop<&C::OpacityMouseDown, &C::SetOpacityMouseDown>("OpacityMouseDown"),
        prop<&C::AutoHideTitle, &C::SetAutoHideTitle>("AutoHideTitle"),
        prop<&C::TitleOpacity, &C::SetTitleOpacity>("TitleOpacity"),
        prop<&C::titleFontSize, &C::SettitleFontSize>("titleFontSize"),
        prop<&C::titleFontFamily, &C::SettitleFontFamily>("titleFontFamily"),
        prop<&C::titleFontColor, &C::SettitleFontColor>("titleFontColor"),
        prop<&C::titleFontStyle, &C::SettitleFontStyle>("titleFontStyle"),
        prop<&C::titleUpperCase, &C::SettitleUpperCase>("titleUpperCase"),
        prop<&C::titleHoverFontColor, &C::SettitleHoverFontColor>("titleHoverFontColor"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdDesktopIcon", &TKdRectangle::staticClass, props};
    return info;
}

// ---- the target and its picture

void TKdDesktopIcon::SetPath(std::string_view path) {
    if (path == m_path)
        return;
    m_path = path;
    // The shell picture depends on the target, so a new path reloads the picture.
    ReloadIcon();
}

const std::string& TKdDesktopIcon::Title() const {
    return m_txt->text();
}

void TKdDesktopIcon::SetTitle(std::string_view title) {
    m_txt->setText(title);
}

void TKdDesktopIcon::SetIcon(std::string_view icon) {
    // Blank input is stored as empty; anything else is resolved by FullPath, so the comparison is
    // between resolved paths.
    std::string full = kStrings::Trim(icon).empty() ? std::string() : FullPath(icon);
    if (full == m_icon)
        return;
    m_icon = std::move(full);
    ReloadIcon();
}

void TKdDesktopIcon::SetDefaultIcon(std::string_view icon) {
    if (icon == m_defaultIcon)
        return;
    m_defaultIcon = icon;
    ReloadIcon();
}

void TKdDesktopIcon::SetIsDisplayPreview(bool preview) {
    if (std::exchange(m_isDisplayPreview, preview) != preview)
        ReloadIcon();
}

void TKdDesktopIcon::ReloadIcon() {
    uKDImage::TkdImage& picture = *m_bitmap;
    // With IsShowIcon off, the picture is always cleared.
    if (m_isShowIcon) {
        if (!m_icon.empty() && FileIO::FileExists(m_icon)) {
            picture.SetSrc(m_icon);
            return;
        }
        // Taken from the theme folder as opening it takes it.
        const std::string target = kStrings::Trim(m_path).empty() ? std::string() : KPath::kfullPath(m_path);
        // The target may be a file or a folder.
        if (!target.empty() && (FileIO::FileExists(target) || FileIO::DirectoryExists(target)) &&
            ShowShellPicture(target))
            return;
        if (!kStrings::Trim(m_defaultIcon).empty() && FileIO::FileExists(FullPath(m_defaultIcon))) {
            // Passed as written; its existence was checked on its FullPath.
            picture.SetSrc(m_defaultIcon);
            return;
        }
    }
    // Both are cleared, since a shell picture is set as a bitmap without a Src.
    picture.SetSrc("");
    picture.setBitmap({});
}

// The shell's picture replaces the file shown, so that a later Icon of that file loads it again.
bool TKdDesktopIcon::ShowShellPicture(const std::string& target) {
    const scene::ShellPictures* shell = m_runtime.shellPictures;
    // Without the runtime's shell service, the search goes on to DefaultIcon.
    if (!shell)
        return false;
    // IsDisplayPreview asks for a thumbnail instead of the icon.
    const auto kind = m_isDisplayPreview ? scene::ShellPictureKind::Thumbnail : scene::ShellPictureKind::Icon;
    std::optional<kit::Bitmap> shown = shell->Picture(target, kShellPictureSize, kind);
    if (!shown)
        return false;
    m_bitmap->SetSrc("");
    m_bitmap->setBitmap(std::move(*shown));
    return true;
}

// ---- the title's place

void TKdDesktopIcon::SetIsShowIcon(bool show) {
    if (std::exchange(m_isShowIcon, show) == show)
        return;
    // Both the picture and the layout depend on this flag.
    ReloadIcon();
    DoUpdateAlign();
}

void TKdDesktopIcon::SetIsShowTitle(bool show) {
    if (std::exchange(m_isShowTitle, show) != show)
        DoUpdateAlign();
}

void TKdDesktopIcon::SetAutoHideTitle(bool autoHide) {
    if (std::exchange(m_autoHideTitle, autoHide) != autoHide)
        DoUpdateAlign();
}

void TKdDesktopIcon::SetTitlePosition(int position) {
    // Stored as a plain int; a value naming no position leaves the title's bounds as they were.
    if (std::exchange(m_titlePosition, position) != position)
        DoUpdateAlign();
}

void TKdDesktopIcon::SetTitleWidth(float width) {
    if (std::exchange(m_titleSize.width, width) != width)
        DoUpdateAlign();
}

void TKdDesktopIcon::SetTitleHeight(float height) {
    if (std::exchange(m_titleSize.height, height) != height)
        DoUpdateAlign();
}

void TKdDesktopIcon::SetTitleOffsetX(float offset) {
    if (std::exchange(m_titleOffset.x, offset) != offset)
        DoUpdateAlign();
}

void TKdDesktopIcon::SetTitleOffsetY(float offset) {
    if (std::exchange(m_titleOffset.y, offset) != offset)
        DoUpdateAlign();
}

void TKdDesktopIcon::SetTitleHorzAlign(int align) {
    if (std::exchange(m_titleHorzAlign, align) != align)
        DoUpdateAlign();
}

void TKdDesktopIcon::SetTitleVertAlign(int align) {
    if (std::exchange(m_titleVertAlign, align) != align)
        DoUpdateAlign();
}

// Nothing before both parts are made (the element is sized as it is made).
void TKdDesktopIcon::DoUpdateAlign() {
    if (!m_bitmap || !m_txt)
        return;
    uKdText::TkdText& title = *m_txt;
    // Without the picture, the title shows alone with Contents align and the chosen alignments,
    // whatever IsShowTitle says.
    if (!m_isShowIcon) {
        m_bitmap->setVisible(false);
        title.setVisible(true);
        title.setAlign(kit::Align::Contents);
        title.setHAlign(m_titleHorzAlign);
        title.setVAlign(m_titleVertAlign);
        return;
    }
    m_bitmap->setVisible(true);
    if (!m_isShowTitle) {
        title.setVisible(false);
        return;
    }
    // In edit mode the title stays visible even with AutoHideTitle; otherwise auto-hide starts it
    // hidden and mouseEnter fades it in.
    title.setVisible(isEditMode() || !m_autoHideTitle);
    // Undoes any opacity left over from a hover fade.
    title.setOpacity(1);
    title.setAlign(kit::Align::None);
    if (m_titlePosition == static_cast<int>(TTitlePosition::Custom)) {
        // For Custom, the offset is the title's top-left corner and the title size its size, in
        // element coordinates.
        title.setBounds(m_titleOffset.x, m_titleOffset.y, m_titleSize.width, m_titleSize.height);
        title.setHAlign(m_titleHorzAlign);
        title.setVAlign(m_titleVertAlign);
    } else if (const auto place = PlaceAroundPicture(m_titlePosition, size(), m_titleSize, m_titleOffset)) {
        title.setBounds(place->box);
        title.setAlignment(place->vert, place->horz);
    }
}

void TKdDesktopIcon::resized() {
    TKdRectangle::resized();
    // Positions around the picture depend on the element's size.
    DoUpdateAlign();
}

// ---- the title's look

void TKdDesktopIcon::SetTitleOpacity(float opacity) {
    // The target the hover fade-in goes to; it is also applied to the title at once.
    m_titleOpacity = opacity;
    m_txt->setOpacity(opacity);
}

float TKdDesktopIcon::titleFontSize() const {
    return m_txt->settings().font.size;
}

void TKdDesktopIcon::SettitleFontSize(float size) {
    m_txt->textSettings().change([size](kit::TextSettings& s) { s.font.size = size; });
}

const std::string& TKdDesktopIcon::titleFontFamily() const {
    return m_txt->settings().font.family;
}

void TKdDesktopIcon::SettitleFontFamily(std::string_view family) {
    m_txt->textSettings().change([family](kit::TextSettings& s) { s.font.family = family; });
}

std::string TKdDesktopIcon::titleFontColor() const {
    return kStrings::AlphaColorToRGBAStr(m_titleColor);
}

void TKdDesktopIcon::SettitleFontColor(std::string_view color) {
    // Text that names no colour is ignored.
    if (const std::optional<kit::AlphaColor> parsed = ColorFromText(color))
        SetTitleColor(*parsed);
}

// A colour fading in would paint over the new one.
void TKdDesktopIcon::SetTitleColor(kit::AlphaColor color) {
    m_titleTint->stopAtCurrent();
    // The resting colour mouseLeave fades back to.
    m_titleColor = color;
    m_txt->setColor(color);
}

std::string TKdDesktopIcon::titleFontStyle() const {
    return kStrings::FontStylesToStr(TitleStyles());
}

void TKdDesktopIcon::SettitleFontStyle(std::string_view styles) {
    SetTitleStyles(kStrings::StrToFontStyles(styles));
}

kit::FontStyles TKdDesktopIcon::TitleStyles() const {
    return m_txt->settings().font.style;
}

void TKdDesktopIcon::SetTitleStyles(kit::FontStyles styles) {
    m_txt->textSettings().change([styles](kit::TextSettings& s) { s.font.style = styles; });
}

bool TKdDesktopIcon::titleUpperCase() const {
    return m_txt->isUpperCase();
}

void TKdDesktopIcon::SettitleUpperCase(bool upperCase) {
    m_txt->setUpperCase(upperCase);
}

std::string TKdDesktopIcon::titleHoverFontColor() const {
    return kStrings::AlphaColorToRGBAStr(m_hoverColor);
}

void TKdDesktopIcon::SettitleHoverFontColor(std::string_view color) {
    // Unlike the font colour, text that names no colour falls back to white.
    m_hoverColor = ColorFromText(color).value_or(kWhite);
}

// ---- the dialog's settings

TDesktopIconSettings TKdDesktopIcon::Settings() const {
    // The directory and the hover colour are not among the fields returned.
    return {.title = Title(),
            .path = m_path,
            .param = m_param,
            .showcmd = m_showcmd,
            .icon = m_icon,
            .isShowIcon = m_isShowIcon,
            .isShowTitle = m_isShowTitle,
            .autoHideTitle = m_autoHideTitle,
            .titlePosition = m_titlePosition,
            .titleHorzAlign = m_titleHorzAlign,
            .titleVertAlign = m_titleVertAlign,
            .titleWidth = m_titleSize.width,
            .titleHeight = m_titleSize.height,
            .titleOffsetX = m_titleOffset.x,
            .titleOffsetY = m_titleOffset.y,
            .fontFamily = titleFontFamily(),
            .fontSize = titleFontSize(),
            .fontColor = m_titleColor,
            .fontStyle = TitleStyles()};
}

void TKdDesktopIcon::SetSettings(const TDesktopIconSettings& settings) {
    // Most of these setters return early on an unchanged value, so applying the same settings
    // again mostly reloads and relays nothing.
    SetTitle(settings.title);
    SetPath(settings.path);
    SetParam(settings.param);
    SetShowcmd(settings.showcmd);
    SetIcon(settings.icon);
    SetIsShowIcon(settings.isShowIcon);
    SetIsShowTitle(settings.isShowTitle);
    SetAutoHideTitle(settings.autoHideTitle);
    SetTitlePosition(settings.titlePosition);
    SetTitleHorzAlign(settings.titleHorzAlign);
    SetTitleVertAlign(settings.titleVertAlign);
    SetTitleWidth(settings.titleWidth);
    SetTitleHeight(settings.titleHeight);
    SetTitleOffsetX(settings.titleOffsetX);
    SetTitleOffsetY(settings.titleOffsetY);
    SettitleFontFamily(settings.fontFamily);
    SettitleFontSize(settings.fontSize);
    // The colour setter, not the text one, since the settings hold a colour value.
    SetTitleColor(settings.fontColor);
    SetTitleStyles(settings.fontStyle);
}

// ---- commands and settings

bool TKdDesktopIcon::Cmd(std::string_view aCmd) {
    // An empty path shows the settings instead of opening anything; Open reports true either way.
    if (kStrings::eq(aCmd, "Open")) {
        if (kStrings::Trim(m_path).empty())
            ShowSetting();
        else
            SysProbes::SystemOf(m_runtime).actions.OpenShortcutThread(m_path, m_param, m_directory,
                                                                      m_showcmd);
        return true;
    }
    // ShowSetting, and every other command, reports false.
    if (kStrings::eq(aCmd, "ShowSetting"))
        ShowSetting();
    return false;
}

void TKdDesktopIcon::ShowSetting() {
    const uKdDataSource::SettingWindowServices* services = m_runtime.settingWindows;
    // Without the runtime's window services, nothing is shown.
    if (!services)
        return;
    // One window is made on first request and reused.
    if (!m_setting)
        m_setting = std::make_unique<uFrmDesktopIconSetting::TFrmDesktopIconSetting>(*services, *this);
    m_setting->Show();
}

void TKdDesktopIcon::SettingDialogClosed() {
    // Freed only once its form is hidden.
    if (m_setting && !m_setting->form().isVisible())
        m_setting.reset();
}

// Defaults are left out of the section; the Booleans are always written (the store's rule).
void TKdDesktopIcon::SaveConfig() {
    const std::string& section = name();
    // An unnamed element has no section, and nothing is saved in edit mode.
    if (kStrings::Trim(section).empty() || isEditMode())
        return;
    try {
        using KConfigIni::setconfig;
        setconfig(section, "Title", Title(), "");
        setconfig(section, "Path", m_path, "");
        // The icon is stored in short form; SetIcon resolves it again through FullPath.
        setconfig(section, "Icon", KPath::kshortPath(m_icon), "");
        setconfig(section, "Showcmd", m_showcmd, 1);
        setconfig(section, "Param", m_param, "");
        setconfig(section, "Directory", m_directory, "");
        setconfig(section, "isShowIcon", m_isShowIcon, true);
        setconfig(section, "isShowTitle", m_isShowTitle, true);
        setconfig(section, "autoHideTitle", m_autoHideTitle, false);
        setconfig(section, "titlePosition", m_titlePosition, 0);
        setconfig(section, "titleHorzAlign", m_titleHorzAlign, 0);
        setconfig(section, "titleVertAlign", m_titleVertAlign, 1);
        setconfig(section, "titleWidth", m_titleSize.width, 100.0f);
        setconfig(section, "titleHeight", m_titleSize.height, 40.0f);
        setconfig(section, "titleOffsetX", m_titleOffset.x, 0.0f);
        setconfig(section, "titleOffsetY", m_titleOffset.y, 5.0f);
        setconfig(section, "titleFontFamily", titleFontFamily(), "");
        setconfig(section, "titleFontSize", titleFontSize(), 12.0f);
        setconfig(section, "titleFontColor", titleFontColor(), "");
        setconfig(section, "titleFontStyle", titleFontStyle(), "");
        // Written once after every value is set.
        KConfigIni::Saveconfig();
    } catch (...) {
        // A store that cannot take the settings leaves the element as it is.
    }
}

// ---- input and painting

void TKdDesktopIcon::mouseEnter() {
    TKdRectangle::mouseEnter();
    // Nothing changes in edit mode, where the title keeps its resting look.
    if (isEditMode() || !TitleShown())
        return;
    if (m_autoHideTitle) {
        // A hidden title is shown at opacity 0, so the fade starts from transparent.
        if (!m_txt->isVisible()) {
            m_txt->setOpacity(0);
            m_txt->setVisible(true);
        }
        FadeTitleTo(m_titleOpacity, kHoverInSeconds);
    } else if (m_txt->color() != m_hoverColor) {
        ColorTitleTo(m_hoverColor, kHoverInSeconds);
    }
}

void TKdDesktopIcon::mouseLeave() {
    TKdRectangle::mouseLeave();
    if (isEditMode() || !TitleShown())
        return;
    if (m_autoHideTitle)
        FadeTitleTo(0, kHoverOutSeconds);
    else if (m_txt->color() != m_titleColor)
        ColorTitleTo(m_titleColor, kHoverOutSeconds);
}

void TKdDesktopIcon::FadeTitleTo(float opacity, double seconds) {
    // Starting from the current value, an interrupted fade goes on from where it stood instead of
    // jumping.
    m_titleFade->setStartValue(m_txt->opacity());
    m_titleFade->setStopValue(opacity);
    m_titleFade->setDuration(seconds);
    m_titleFade->start();
}

void TKdDesktopIcon::ColorTitleTo(kit::AlphaColor color, double seconds) {
    m_titleTint->setStartValue(m_txt->color());
    m_titleTint->setStopValue(color);
    m_titleTint->setDuration(seconds);
    m_titleTint->start();
}

void TKdDesktopIcon::mouseDown(kit::MouseEvent& e) {
    // The base handler may free the element, so the token is checked before any member is used.
    const kit::AliveToken alive = token();
    TKdRectangle::mouseDown(e);
    // m_mouseDown keeps a second press before release from saving the dimmed opacity as the one to
    // restore.
    if (!alive.isAlive() || e.button != kit::MouseButton::Left || isEditMode() || m_mouseDown)
        return;
    m_mouseDown = true;
    m_opacityBeforePress = opacity();
    // Example: opacity 1 and OpacityMouseDown 0.6 give 0.6 while pressed.
    setOpacity(opacity() * m_opacityMouseDown);
}

void TKdDesktopIcon::mouseUp(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    TKdRectangle::mouseUp(e);
    if (alive.isAlive())
        EndPress();
}

// A press the element never hears released (the window lost the mouse) ends here.
void TKdDesktopIcon::captureLost() {
    EndPress();
    TKdRectangle::captureLost();
}

void TKdDesktopIcon::EndPress() {
    // std::exchange returns the old flag, so the opacity is restored once per press.
    if (!std::exchange(m_mouseDown, false))
        return;
    setOpacity(m_opacityBeforePress);
}

void TKdDesktopIcon::paint(kit::Canvas& canvas) {
    // The dashed title outline is drawn only in edit mode and only on screen, not in offscreen
    // paints.
    if (isEditMode() && m_txt->isVisible() && !canvas.isPaintingOffscreen()) {
        const kit::RectF box = m_txt->boundsRect();
        // Inset by half a pixel, so the 1-pixel line lies inside the title's box.
        canvas.drawRect({{box.left + 0.5f, box.top + 0.5f, box.right - 0.5f, box.bottom - 0.5f}},
                        DesignBorderStroke(), 1);
    }
    TKdRectangle::paint(canvas);
}

} // namespace uKdDesktopIcon
