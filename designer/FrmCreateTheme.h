// The new-theme dialog: the designer's start without a project. The user makes a new theme
// folder with its first theme.json, opens an existing theme.json, or picks a recent project; the
// chosen folder is folderPath once the dialog ends with OK.
#pragma once

#include "designer/FrmToolWinBase.h"
#include "kit/ui/Dialogs.h"

#include <memory>
#include <string>
#include <vector>

namespace Tessary {

// Where the dialog looks and what it proposes; the program passes uCfg::ThemesPath, the recent
// list in uCfg::DataPath and the primary screen's size.
struct CreateThemeSetting {
    std::string themesFolder;
    std::string recentFile;
    int screenWidth = 1920; // pixels
    int screenHeight = 1080;
};

class TFrmCreateTheme : public TFrmToolWinBase {
public:
    static constexpr int kWidth = 537;
    static constexpr int kHeight = 390;

    // The dialogs outlive the form.
    TFrmCreateTheme(kit::FormServices& services, kit::Dialogs& dialogs, CreateThemeSetting setting);
    ~TFrmCreateTheme() override;

    // The chosen project folder, with its trailing delimiter; set when the result is OK.
    std::string folderPath;
    bool IsIniting = false;

    void refreshLang() override;
    // Fills the size and the recent list, then runs the dialog: OK or Cancel.
    kit::ModalResult ShowModal();
    // What showing does before the dialog runs (ShowModal calls it).
    void FormShow();

    void btOKClick();
    void btOpenClick();
    void btClearAllClick();
    void RecentRowClick(int row);

    // The recent rows, in order, as folders and as the titles the list shows.
    const std::vector<std::string>& recentFolders() const;
    std::vector<std::string> recentTitles() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Tessary
