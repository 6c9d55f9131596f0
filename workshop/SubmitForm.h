// The window both Workshop submissions show, a theme's (TFrmSubmitWS) and an asset's
// (TFrmSubmitAsset): the information in a read-only memo under its label, the preview picture,
// Submit and Cancel, F8 submitting. A submission writes its description into a new temporary file
// and starts the submit helper on it, which does the upload. The form is portable, on the kit;
// the temporary file's name, the helper's start and the folder's opening come from a SubmitHost,
// which the programs implement on Windows and tests record.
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
    // Opens the folder in the shell's file window (show command 1), without waiting for it.
    virtual void OpenFolder(const std::string& folder) = 0;
};

// The submit helper, below ResPath.
inline constexpr char kSubmitHelper[] = "Tools\\Steam\\Halvick.exe";

class SubmitForm {
public:
    // Everything passed in outlives the form; formClass is the form's class name ("TFrmSubmitWS").
    SubmitForm(kit::FormServices& services, SubmitHost& host, kit::Dialogs& dialogs, std::string_view formClass);
    ~SubmitForm();
    SubmitForm(const SubmitForm&) = delete;
    SubmitForm& operator=(const SubmitForm&) = delete;

    kit::Form& form() { return *m_form; }
    const kit::Form& form() const { return *m_form; }

    // The texts in the user's language; infoLabel is the information label's English text.
    void RefreshLang(std::string_view infoLabel);
    // The caption with the title after it and the memo's lines; clearInformation empties both.
    void setInformation(std::string_view title, const std::vector<std::string>& lines);
    void clearInformation();
    std::vector<std::string> infoLines() const;
    // Takes the owner (0 for none), loads the preview picture and shows the window, modeless.
    void Show(kit::NativeHandle owner, const std::string& previewFile);
    // Without the preview picture asks for one; else writes the description (write gets the new
    // file and says whether it wrote it) and starts the helper on it with the window's handle.
    void Submit(const std::string& previewFile, const std::function<bool(const std::string& file)>& write);

    std::function<void()> onSubmit;       // Submit pressed, or F8
    std::function<void()> onPreviewClick; // nothing when unset
    // Once the window has closed; the handler may free the form only later (a post).
    std::function<void()> onClosed;

private:
    struct Impl;
    std::unique_ptr<kit::Form> m_form;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Lumivo
