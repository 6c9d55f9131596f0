// The asset submission window's filling from item.json and its submit description.
#include "workshop/FrmSubmitAsset.h"

#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/ThemeProject.h"

namespace Lumivo {

TFrmSubmitAsset::TFrmSubmitAsset(kit::FormServices& services, SubmitHost& host, kit::Dialogs& dialogs)
    : m_core(services, host, dialogs, "TFrmSubmitAsset") {
    // Submitting goes through btOKClick, so the description written by SaveSubmitJsonFile is the
    // one sent.
    m_core.onSubmit = [this] { btOKClick(); };
    // folderPath is read when the preview is clicked, not when the lambda is made, so it follows
    // whatever the opener set before Show.
    m_core.onPreviewClick = [this, &host] { host.OpenFolder(folderPath); };
    // The close reaches the opener only if it set onClosed, and the handler gets this window
    // rather than the core.
    m_core.onClosed = [this] {
        if (onClosed)
            onClosed(*this);
    };
    RefreshLang();
}

TFrmSubmitAsset::~TFrmSubmitAsset() = default;

// The title the asset list shows: the folder's name when item.json has none (or cannot be read).
void TFrmSubmitAsset::readInformation() {
    const KJson::Document item =
        KJson::Document::load(folderPath + std::string(ThemeProject::kItemFile), ThemeProject::kMaxDescriptorBytes);
    // The trailing delimiter goes first so ExtractFileName yields the folder's own name:
    // "D:\assets\Rain\" gives "Rain".
    const std::string folderName = KPath::ExtractFileName(KPath::ExcludeTrailingDelimiter(folderPath));
    AssetTitle = item.loaded() ? KJson::getJs(item.tree(), "name", folderName) : folderName;
    m_core.setInformation(AssetTitle, {KLang::lang("Title") + ": " + AssetTitle,
                                       KLang::lang("Kind") + ": " + KLang::lang(AssetKind)});
}

void TFrmSubmitAsset::RefreshLang() {
    m_core.RefreshLang("Asset Information");
}

void TFrmSubmitAsset::Show() {
    // Reading before the core shows keeps the memo and title current for the folder set now.
    readInformation();
    m_core.Show(HostHD, previewFile());
}

bool TFrmSubmitAsset::SaveSubmitJsonFile(const std::string& fileName) const {
    KJson::Json submit = KJson::Json::object();
    KJson::setJs(submit, "name", AssetTitle, "");
    KJson::setJs(submit, "path", KPath::ExcludeTrailingDelimiter(folderPath), "");
    KJson::setJs(submit, "preview", previewFile(), "");
    // For AssetKind "Font" and title "Rain" this gives "Font - Rain", while the tag below is the
    // kind alone.
    KJson::setJs(submit, "description", AssetKind + " - " + AssetTitle, "");
    KJson::setJs(submit, "tag", AssetKind, "");
    return KJson::SaveFile(fileName, submit);
}

void TFrmSubmitAsset::btOKClick() {
    // The core picks the file and calls back with its name; this class only writes the content.
    m_core.Submit(previewFile(), [this](const std::string& file) { return SaveSubmitJsonFile(file); });
}

std::vector<std::string> TFrmSubmitAsset::infoLines() const {
    return m_core.infoLines();
}

} // namespace Lumivo
