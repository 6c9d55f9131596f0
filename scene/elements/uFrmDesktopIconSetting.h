// The setting dialog of a desktop icon: its target, the look of its picture and title, and the
// title's font, in three tabs above Apply, OK and Cancel. Every change shows on the icon at once.
#pragma once

#include "kit/ui/Form.h"
#include "scene/elements/uKdDesktopIcon.h"
#include "scene/sources/SettingWindows.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {
class Button;
class ComboBox;
class ComboEdit;
class Control;
class Edit;
class Label;
class NumberBox;
class SpeedButton;
class Switch;
class TabControl;
class TabItem;
} // namespace kit

namespace uKdComboColorBox {
class TKdComboColorBox;
}

namespace uKdShortcutData {
class TFmShortcutPageControls;
}

namespace uFrmDesktopIconSetting {

// Main thread only. Made and owned by its icon, which frees it once it has closed (and with
// itself). OK keeps what is shown and stores it; Cancel and the window's close box put back what
// the icon showed when the dialog opened, or when Apply last stored it.
class TFrmDesktopIconSetting {
public:
    static constexpr std::string_view kWindowClass = "FMTFrmDesktopIconSetting";
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 420;

    // The services and the icon outlive the dialog.
    TFrmDesktopIconSetting(const uKdDataSource::SettingWindowServices& services,
                           uKdDesktopIcon::TKdDesktopIcon& icon);
    ~TFrmDesktopIconSetting();
    TFrmDesktopIconSetting(const TFrmDesktopIconSetting&) = delete;
    TFrmDesktopIconSetting& operator=(const TFrmDesktopIconSetting&) = delete;

    kit::Form& form() { return *m_form; }
    uKdDesktopIcon::TKdDesktopIcon& Icon() const { return m_icon; }
    // The platform window; 0 before it exists.
    kit::NativeHandle hd() const { return m_form->window().handle(); }

    // Shows the dialog (centred the first time) with its texts, topmost and in front.
    void Show();

    // Every control into the icon again, then the icon stores its settings.
    void btApplyClick();
    void btOKClick();
    void btCancelClick();

    // The controls, named as the icon's settings call them: owned by the form's tree.
    kit::TabControl* tc = nullptr;
    kit::TabItem* tiShortcut = nullptr;
    kit::TabItem* tiAppearance = nullptr;
    kit::TabItem* tiFont = nullptr;
    // The "Shortcut" tab: title, target with its menu button, parameter, run mode and icon.
    uKdShortcutData::TFmShortcutPageControls* fmShortcut = nullptr;
    kit::Switch* swShowIcon = nullptr;
    kit::Switch* swTitle = nullptr;
    kit::Switch* swAutoHideTitle = nullptr;
    kit::ComboBox* combTitlePos = nullptr;
    kit::Control* lyTitleAlign = nullptr; // the row of combHAlign and combVAlign
    kit::ComboBox* combHAlign = nullptr;
    kit::ComboBox* combVAlign = nullptr;
    kit::NumberBox* spbTextWidth = nullptr;
    kit::NumberBox* spbTextHeight = nullptr;
    kit::NumberBox* spbTextOffsetX = nullptr;
    kit::NumberBox* spbTextOffsetY = nullptr;
    kit::ComboEdit* combedtFamily = nullptr;
    kit::NumberBox* combTbSize = nullptr;
    kit::Edit* edtColor = nullptr;
    uKdComboColorBox::TKdComboColorBox* btColor = nullptr;
    kit::SpeedButton* btBold = nullptr;
    kit::SpeedButton* btitalic = nullptr;
    kit::SpeedButton* btunderline = nullptr;
    kit::SpeedButton* btstrikeout = nullptr;
    kit::Button* btApply = nullptr;
    kit::Button* btOK = nullptr;
    kit::Button* btCancel = nullptr;

private:
    void BuildControls();
    void BuildShortcutTab();
    void BuildAppearanceTab();
    void BuildFontTab();
    // A captioned row at the top of a tab; its caption is translated from key.
    kit::Control& Row(kit::Control& tab, std::string_view name, std::string_view key);
    void ConnectShortcutTab();
    void ConnectAppearanceTab();
    void ConnectFontTab();
    void RefreshLang();
    void FillControls();
    // A control's change applied to the icon; nothing while the controls fill.
    template <class Change> void Live(Change&& change);
    void ShowTitleAlignRow();
    void ShowColor(kit::AlphaColor color);
    void Closed();

    const uKdDataSource::SettingWindowServices& m_services;
    uKdDesktopIcon::TKdDesktopIcon& m_icon;
    std::unique_ptr<kit::Form> m_form;
    std::vector<std::pair<kit::Label*, std::string>> m_captions; // with their translation keys
    uKdDesktopIcon::TDesktopIconSettings m_kept;                 // what Cancel puts back
    bool m_placed = false;
    bool IsIniting = false;
};

} // namespace uFrmDesktopIconSetting
