// The scene's desktop icon: a shortcut drawn as its picture with a title beside it, that opens its
// target, fades its title in while hovered, and opens a setting dialog of its own.
#pragma once

#include "kit/anim/ColorAnimation.h"
#include "kit/anim/FloatAnimation.h"
#include "kit/base/Color.h"
#include "kit/base/ValueSets.h"
#include "scene/elements/uKdObject.h"
#include "scene/runtime/SceneRuntime.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace uKDImage {
class TkdImage;
}
namespace uKdText {
class TkdText;
}
namespace uFrmDesktopIconSetting {
class TFrmDesktopIconSetting;
}

namespace uKdDesktopIcon {

// Where the title sits (TitlePosition): around the picture, or at its offsets with its own
// alignments. Other values leave the title where it is.
enum class TTitlePosition : int { Below = 0, Above = 1, Left = 2, Right = 3, Custom = 4 };

// A colour text ("r,g,b,a", "#AARRGGBB", a colour's name) as a colour; nothing when the text names
// none.
std::optional<kit::AlphaColor> ColorFromText(std::string_view text);

// What the setting dialog edits, as one value: taken when the dialog opens, put back by Cancel.
struct TDesktopIconSettings {
    std::string title;
    std::string path;
    std::string param;
    int showcmd = 1;
    std::string icon; // a full path
    bool isShowIcon = true;
    bool isShowTitle = true;
    bool autoHideTitle = false;
    int titlePosition = 0;
    int titleHorzAlign = 0;
    int titleVertAlign = 1;
    float titleWidth = 100;
    float titleHeight = 40;
    float titleOffsetX = 0;
    float titleOffsetY = 5;
    std::string fontFamily;
    float fontSize = 12;
    kit::AlphaColor fontColor = 0xFFFFFFFF;
    kit::FontStyles fontStyle;
    friend bool operator==(const TDesktopIconSettings&, const TDesktopIconSettings&) = default;
};

// Main thread only. 64 x 64, no fill or border, the hand cursor, children not clipped (the title
// lies outside the picture). The picture (Bitmap) fills the element; the title (Txt) is placed by
// TitlePosition. Both are the element's children.
class TKdDesktopIcon : public uKdObject::TKdRectangle {
public:
    static constexpr int kShellPictureSize = 128;
    static constexpr double kHoverInSeconds = 0.3;
    static constexpr double kHoverOutSeconds = 0.2;
    // The frame drawn around the title in edit mode.
    static constexpr kit::AlphaColor kDesignBorderColor = 0xA0909090;

    // The runtime (animations, setting windows, system actions, shell pictures) outlives the
    // element; owner: as TKdRectangle's.
    TKdDesktopIcon(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);
    ~TKdDesktopIcon() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    uKDImage::TkdImage& Bitmap() const { return *m_bitmap; }
    uKdText::TkdText& Txt() const { return *m_txt; }

    // The target: a file, a folder, an address or a command word of the system actions.
    const std::string& Path() const { return m_path; }
    void SetPath(std::string_view path);
    const std::string& Title() const;
    void SetTitle(std::string_view title);
    // A picture file, kept as a full path (relative ones are taken from the theme). Blank clears it.
    const std::string& Icon() const { return m_icon; }
    void SetIcon(std::string_view icon);
    const std::string& Param() const { return m_param; }
    void SetParam(std::string_view param) { m_param = param; }
    const std::string& Directory() const { return m_directory; }
    void SetDirectory(std::string_view directory) { m_directory = directory; }
    // 0 hidden, 1 normal, 2 minimised, 3 maximised.
    int Showcmd() const { return m_showcmd; }
    void SetShowcmd(int showcmd) { m_showcmd = showcmd; }
    // Stored only.
    int HotKey() const { return m_hotKey; }
    void SetHotKey(int hotKey) { m_hotKey = hotKey; }
    bool IsRunning() const { return m_isRunning; }
    void SetIsRunning(bool running) { m_isRunning = running; }
    // The picture shown when neither Icon nor Path gives one.
    const std::string& DefaultIcon() const { return m_defaultIcon; }
    void SetDefaultIcon(std::string_view icon);
    // The shell's thumbnail of the target in place of its icon.
    bool IsDisplayPreview() const { return m_isDisplayPreview; }
    void SetIsDisplayPreview(bool preview);

    // Without the picture the title fills the element, aligned by TitleHorzAlign and
    // TitleVertAlign; TitlePosition is kept for when the picture shows again.
    bool IsShowIcon() const { return m_isShowIcon; }
    void SetIsShowIcon(bool show);
    bool IsShowTitle() const { return m_isShowTitle; }
    void SetIsShowTitle(bool show);
    // The title shows only while the mouse is over the element (always in edit mode).
    bool AutoHideTitle() const { return m_autoHideTitle; }
    void SetAutoHideTitle(bool autoHide);
    int TitlePosition() const { return m_titlePosition; }
    void SetTitlePosition(int position);
    float TitleWidth() const { return m_titleSize.width; }
    void SetTitleWidth(float width);
    float TitleHeight() const { return m_titleSize.height; }
    void SetTitleHeight(float height);
    float TitleOffsetX() const { return m_titleOffset.x; }
    void SetTitleOffsetX(float offset);
    float TitleOffsetY() const { return m_titleOffset.y; }
    void SetTitleOffsetY(float offset);
    // The text alignments of the custom position and of a title without picture, as the text
    // alignment ordinals (0 centre, 1 left / top, 2 right / bottom).
    int TitleHorzAlign() const { return m_titleHorzAlign; }
    void SetTitleHorzAlign(int align);
    int TitleVertAlign() const { return m_titleVertAlign; }
    void SetTitleVertAlign(int align);

    // The element's opacity is multiplied by this while the left button holds it down.
    float OpacityMouseDown() const { return m_opacityMouseDown; }
    void SetOpacityMouseDown(float factor) { m_opacityMouseDown = factor; }
    // The title's opacity once hovering has shown it; setting it sets the title's opacity now.
    float TitleOpacity() const { return m_titleOpacity; }
    void SetTitleOpacity(float opacity);

    float titleFontSize() const;
    void SettitleFontSize(float size);
    const std::string& titleFontFamily() const;
    void SettitleFontFamily(std::string_view family);
    // The title's colour outside hovering, as colour text ("255,255,255,255"); a text that names
    // no colour changes nothing.
    std::string titleFontColor() const;
    void SettitleFontColor(std::string_view color);
    // The title's font styles as text ("bold,italic").
    std::string titleFontStyle() const;
    void SettitleFontStyle(std::string_view styles);
    bool titleUpperCase() const;
    void SettitleUpperCase(bool upperCase);
    // The title's colour while hovered; a text that names no colour gives white.
    std::string titleHoverFontColor() const;
    void SettitleHoverFontColor(std::string_view color);

    kit::AlphaColor TitleColor() const { return m_titleColor; }
    void SetTitleColor(kit::AlphaColor color);
    kit::FontStyles TitleStyles() const;
    void SetTitleStyles(kit::FontStyles styles);

    TDesktopIconSettings Settings() const;
    void SetSettings(const TDesktopIconSettings& settings);

    // "Open" (any case): opens the target through the system actions on a thread of their own,
    // or, without a target, the setting dialog; true. "ShowSetting": the dialog; false. Anything
    // else: false.
    bool Cmd(std::string_view aCmd);
    // Opens this element's setting dialog, or brings it to the front when it is open. Nothing
    // opens where the runtime offers no setting windows.
    void ShowSetting();
    // The dialog, while it is open (owned by the element); nullptr otherwise.
    uFrmDesktopIconSetting::TFrmDesktopIconSetting* FrmSetting() const { return m_setting.get(); }
    // From the dialog once it has closed: frees it, unless it has been shown again meanwhile.
    void SettingDialogClosed();
    // The settings into the configuration store's section named after the element, then the
    // store to disk; nothing without a name or in edit mode. Failures are swallowed.
    void SaveConfig();

    // The picture again, from the first of: the Icon file, the target's shell picture, the
    // DefaultIcon file; none without IsShowIcon.
    void ReloadIcon();
    // Places the picture and the title as the settings say.
    void DoUpdateAlign();

protected:
    void mouseEnter() override;
    void mouseLeave() override;
    void mouseDown(kit::MouseEvent& e) override;
    void mouseUp(kit::MouseEvent& e) override;
    void captureLost() override;
    void paint(kit::Canvas& canvas) override;
    void resized() override;

private:
    // Whether the layout shows a title at all.
    bool TitleShown() const { return !m_isShowIcon || m_isShowTitle; }
    bool ShowShellPicture(const std::string& target);
    void FadeTitleTo(float opacity, double seconds);
    void ColorTitleTo(kit::AlphaColor color, double seconds);
    void EndPress();

    scene::SceneRuntime& m_runtime;
    uKDImage::TkdImage* m_bitmap = nullptr;           // a child: owned through the tree
    uKdText::TkdText* m_txt = nullptr;                // a child: owned through the tree
    std::unique_ptr<kit::FloatAnimation> m_titleFade; // the title's opacity
    std::unique_ptr<kit::ColorAnimation> m_titleTint; // the title's colour
    std::unique_ptr<uFrmDesktopIconSetting::TFrmDesktopIconSetting> m_setting;

    std::string m_path;
    std::string m_icon;
    std::string m_param;
    std::string m_directory;
    std::string m_defaultIcon;
    int m_showcmd = 1;
    int m_hotKey = 0;
    bool m_isRunning = false;
    bool m_isDisplayPreview = false;
    bool m_isShowIcon = true;
    bool m_isShowTitle = true;
    bool m_autoHideTitle = false;
    int m_titlePosition = 0;
    kit::SizeF m_titleSize{100, 40};
    kit::PointF m_titleOffset{0, 5};
    int m_titleHorzAlign = 0;
    int m_titleVertAlign = 1;
    float m_opacityMouseDown = 0.6f;
    float m_titleOpacity = 1;
    kit::AlphaColor m_titleColor = 0xFFFFFFFF;
    kit::AlphaColor m_hoverColor = 0xFFFFFFFF;
    bool m_mouseDown = false;
    float m_opacityBeforePress = 1;
};

} // namespace uKdDesktopIcon
