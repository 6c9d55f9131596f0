// The Workshop submission window: shows one theme folder's information and preview, writes the
// submit description as JSON into a temporary file and starts the submit helper with it, which
// does the upload. The form is portable, on the kit; the temporary file's name and the start of
// the helper come from a SubmitHost, which the programs implement on Windows and tests record.
#pragma once

#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Lumivo {

class SubmitHost {
public:
    virtual ~SubmitHost() = default;
    // A new temporary file that nothing else uses; empty when none could be made.
    virtual std::string NewTempFileName() = 0;
    // Starts the program shown normally (show command 1) with the parameters.
    virtual void StartProgram(const std::string& program, const std::string& parameters) = 0;
};

// The submit helper, below ResPath.
inline constexpr char kSubmitHelper[] = "Tools\\Steam\\Halvick.exe";

// The Workshop tags of a theme: "LiveWallpaper," + genre + "," + tags, one trailing comma dropped.
std::string SubmitTagText(std::string_view genre, std::string_view tags);

class TFrmSubmitWS {
public:
    // Everything passed in outlives the form.
    TFrmSubmitWS(kit::FormServices& services, SubmitHost& host, kit::Dialogs& dialogs);
    ~TFrmSubmitWS();
    TFrmSubmitWS(const TFrmSubmitWS&) = delete;
    TFrmSubmitWS& operator=(const TFrmSubmitWS&) = delete;

    kit::Form& form() { return *m_form; }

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
    struct Impl;
    std::unique_ptr<kit::Form> m_form;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Lumivo
