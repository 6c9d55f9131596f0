// The Workshop submission window of a theme: shows one theme folder's information and preview
// and submits the folder with the theme's description (SubmitForm).
#pragma once

#include "workshop/SubmitForm.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumivo {

// The Workshop tags of a theme: "LiveWallpaper," + genre + "," + tags, one trailing comma dropped.
std::string SubmitTagText(std::string_view genre, std::string_view tags);

class TFrmSubmitWS {
public:
    // Everything passed in outlives the form.
    TFrmSubmitWS(kit::FormServices& services, SubmitHost& host, kit::Dialogs& dialogs);
    ~TFrmSubmitWS();
    TFrmSubmitWS(const TFrmSubmitWS&) = delete;
    TFrmSubmitWS& operator=(const TFrmSubmitWS&) = delete;

    kit::Form& form() { return m_core.form(); }

    // Set by the opener before Show.
    std::string folderPath;     // the theme folder, with its trailing delimiter
    kit::NativeHandle HostHD{}; // the owner window; 0 for none

    // Read from the folder's theme.json when the window shows.
    std::string themeTitle;
    std::string description;
    std::string genre = "Others";
    std::string tags;

    // Takes the owner, fills the window from the folder and shows it, modeless.
    void Show();
    void RefreshLang();
    // Writes the submit description to the file; false when the write failed.
    bool SaveSubmitJsonFile(const std::string& fileName) const;
    // Submit: the description to a new temporary file and the helper started on it, or the
    // request for a preview picture when the folder has none.
    void btOKClick();

    // Once the window has closed; the handler may free the form only later (a post).
    std::function<void(TFrmSubmitWS&)> onClosed;

    // For tests: the memo's lines.
    std::vector<std::string> infoLines() const;

private:
    void readInformation();
    std::string previewFile() const { return folderPath + "preview.jpg"; }

    SubmitForm m_core;
};

} // namespace Lumivo
