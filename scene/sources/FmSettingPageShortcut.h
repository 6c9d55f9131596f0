// The shortcut source's setting pages: the title, target, parameter, show command and icon of
// one shortcut, and the same for every shortcut source, chosen from a list. The target's menu
// button offers files, folders and the system's command words.
#pragma once

#include "scene/sources/FmSettingPageBase.h"

#include "kit/base/Liveness.h"
#include "kit/ui/Menu.h"
#include "kit/widgets/Popup.h"

#include <functional>
#include <string>
#include <string_view>

namespace kit {
class Button;
class ComboBox;
class Dialogs;
class Edit;
class Label;
class ListBox;
} // namespace kit

namespace uKdDataSource {
class TFmTempImgCap;
}

namespace uKdShortcutData {

class TkdShortcutData;

// The controls and the target menu both pages share. Main thread only.
class TFmShortcutPageControls : public uKdDataSource::TFmSettingPageBase {
public:
    static constexpr float kPageHeight = 340;
    static constexpr float kMenuItemHeight = 24;
    static constexpr float kMenuGap = 5; // between the menu button and its menu

    void RefreshLang() override;

    // The menu button: the menu rebuilt from the "shortcut_list" of strings.json, opened under
    // the button when it has items.
    void btselClick();
    // A menu item chosen, by the text it stands for ("Select File...", "Select Folder...", or a
    // target or command word).
    void ChooseTarget(std::string_view tag);

    kit::Label* lbTitle = nullptr;
    kit::Edit* edtTitle = nullptr;
    kit::Label* lbPath = nullptr;
    kit::Edit* edtPath = nullptr;
    kit::Button* btsel = nullptr;
    kit::Label* lbParam = nullptr;
    kit::Edit* edtParam = nullptr;
    kit::Label* lbShowCmd = nullptr;
    kit::ComboBox* combShowCmd = nullptr;
    uKdDataSource::TFmTempImgCap* fmIcon = nullptr;
    kit::Menu pm;
    kit::Popup pmView; // shows pm

protected:
    // dialogs ask for files and folders; they outlive the page.
    TFmShortcutPageControls(uKdDataSource::TkdDataSource* ds, kit::Dialogs& dialogs);
    // The fields and the icon from the source.
    void FillFields(const TkdShortcutData& source);

private:
    void RebuildMenu();
    void ShowMenu();

    kit::Dialogs& m_dialogs;
};

// The page of one shortcut; SaveData writes the fields into it.
class TFmSettingPageShortcut : public TFmShortcutPageControls {
public:
    TFmSettingPageShortcut(uKdDataSource::TkdDataSource* ds, kit::Dialogs& dialogs);

    void UpdateData() override;
    void SaveData() override;

private:
    TkdShortcutData* const sc; // nullptr for another source
};

// The page of every shortcut source: the list on the left ("name (title)"), the fields of the
// chosen one on the right, each change applied to it at once.
class TFmSettingPageListShortcut : public TFmShortcutPageControls {
public:
    TFmSettingPageListShortcut(uKdDataSource::TkdDataSource* ds, kit::Dialogs& dialogs);

    void UpdateData() override;
    // Saves and refreshes every shortcut source, in list order.
    void SaveData() override;

    // The shortcut being edited, or nullptr.
    TkdShortcutData* curDs() const;

    kit::ListBox* lbox = nullptr;

private:
    void LoadShortcut(TkdShortcutData* source);
    // A field's change, applied to the shortcut being edited (none while the fields fill).
    void Apply(const std::function<void(TkdShortcutData&)>& change);

    TkdShortcutData* m_curDs = nullptr; // not owned; nullptr while the fields are being filled
    kit::AliveToken m_curAlive;
};

} // namespace uKdShortcutData
