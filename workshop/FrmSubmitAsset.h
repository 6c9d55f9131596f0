// The Workshop submission window of an asset: shows one asset folder's title, kind and preview
// and submits the folder with the asset's description (SubmitForm), tagged with its kind.
#pragma once

#include "workshop/SubmitForm.h"

#include <functional>
#include <string>
#include <vector>

namespace Lumivo {

class TFrmSubmitAsset {
public:
    // Everything passed in outlives the form.
    TFrmSubmitAsset(kit::FormServices& services, SubmitHost& host, kit::Dialogs& dialogs);
    ~TFrmSubmitAsset();
    TFrmSubmitAsset(const TFrmSubmitAsset&) = delete;
    TFrmSubmitAsset& operator=(const TFrmSubmitAsset&) = delete;

    kit::Form& form() { return m_core.form(); }

    // Set by the opener before Show.
    std::string AssetKind;      // the picker's kind
    std::string folderPath;     // the asset folder, with its trailing delimiter
    kit::NativeHandle HostHD{}; // the owner window (the picker's); 0 for none

    // The asset's "name" from its item.json, read when the window shows.
    std::string AssetTitle;

    // Takes the owner, fills the window from the folder and shows it, modeless.
    void Show();
    void RefreshLang();
    // Writes the submit description to the file; false when the write failed.
    bool SaveSubmitJsonFile(const std::string& fileName) const;
    // Submit: the description to a new temporary file and the helper started on it, or the
    // request for a preview picture when the folder has none.
    void btOKClick();

    // Once the window has closed; the handler may free the form only later (a post).
    std::function<void(TFrmSubmitAsset&)> onClosed;

    // For tests: the memo's lines.
    std::vector<std::string> infoLines() const;

private:
    void readInformation();
    std::string previewFile() const { return folderPath + "preview.jpg"; }

    SubmitForm m_core;
};

} // namespace Lumivo
