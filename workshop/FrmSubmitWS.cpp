// The theme submission window's filling from theme.json and its submit description.
#include "workshop/FrmSubmitWS.h"

#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/ThemeProject.h"

namespace Lumivo {

namespace {

constexpr char kTagPrefix[] = "LiveWallpaper,";
constexpr char kDefaultGenre[] = "Others";
// The design size a theme.json without one stands for.
constexpr char kDefaultWidth[] = "1920";
constexpr char kDefaultHeight[] = "1080";

std::string InfoLine(std::string_view label, std::string_view value) {
    return KLang::lang(label) + ": " + std::string(value);
}

} // namespace

// Genre "Nature" with tags "rain,night" gives "LiveWallpaper,Nature,rain,night". Empty tags give
// "LiveWallpaper,Nature,", and the check below drops that one comma. Tags "rain,," still end in
// one comma.
std::string SubmitTagText(std::string_view genre, std::string_view tags) {
    std::string text = kTagPrefix + std::string(genre) + "," + std::string(tags);
    if (text.ends_with(','))
        text.pop_back();
    return text;
}

TFrmSubmitWS::TFrmSubmitWS(kit::FormServices& services, SubmitHost& host, kit::Dialogs& dialogs)
    : m_core(services, host, dialogs, "TFrmSubmitWS") {
    m_core.onSubmit = [this] { btOKClick(); };
    m_core.onClosed = [this] {
        if (onClosed)
            onClosed(*this);
    };
    RefreshLang();
}

TFrmSubmitWS::~TFrmSubmitWS() = default;

// A descriptor that does not load leaves the defaults; without one the information stays empty.
void TFrmSubmitWS::readInformation() {
    const std::string descriptor = folderPath + "theme.json";
    // Returning here skips setInformation, so the memo stays as Show's clearInformation left it,
    // and the string fields keep whatever they already held.
    if (!FileIO::DirectoryExists(folderPath) || !FileIO::FileExists(descriptor))
        return;
    const KJson::Document theme = KJson::Document::load(descriptor, ThemeProject::kMaxDescriptorBytes);
    // An unreadable file, or one without "information", becomes an empty object. Every read below
    // then falls to its default.
    const KJson::Json* found = theme.loaded() ? KJson::FindMember(theme.tree(), "information") : nullptr;
    const KJson::Json info = found ? *found : KJson::Json::object();
    themeTitle = KJson::getJs(info, "name", "");
    description = KJson::getJs(info, "description", "");
    tags = KJson::getJs(info, "tag", "");
    genre = KJson::getJs(info, "genre", kDefaultGenre);
    // A present but empty "genre" comes back empty rather than defaulted. Without this the tag
    // text would read "LiveWallpaper,,…".
    if (genre.empty())
        genre = kDefaultGenre; // an emptied choice is no genre
    m_core.setInformation(themeTitle, {
                                          InfoLine("Title", themeTitle),
                                          InfoLine("Author", KJson::getJs(info, "author", "")),
                                          InfoLine("Link", KJson::getJs(info, "link", "")),
                                          InfoLine("Genre", genre),
                                          InfoLine("Resolution", KJson::getJs(info, "width", kDefaultWidth) + "x" +
                                                                     KJson::getJs(info, "height", kDefaultHeight)),
                                          InfoLine("Tags", tags),
                                          InfoLine("Description", description),
                                      });
}

void TFrmSubmitWS::RefreshLang() {
    m_core.RefreshLang("Wallpaper Information");
}

void TFrmSubmitWS::Show() {
    // Clearing first means a folder without theme.json shows an empty memo, not the previous
    // folder's lines.
    m_core.clearInformation();
    readInformation();
    m_core.Show(HostHD, previewFile());
}

bool TFrmSubmitWS::SaveSubmitJsonFile(const std::string& fileName) const {
    KJson::Json submit = KJson::Json::object();
    KJson::setJs(submit, "name", themeTitle, "");
    KJson::setJs(submit, "path", KPath::ExcludeTrailingDelimiter(folderPath), "");
    KJson::setJs(submit, "preview", previewFile(), "");
    KJson::setJs(submit, "description", description, "");
    // The tag field joins the genre and the tags through SubmitTagText, so the prefix and the
    // comma trimming apply here.
    KJson::setJs(submit, "tag", SubmitTagText(genre, tags), "");
    return KJson::SaveFile(fileName, submit);
}

void TFrmSubmitWS::btOKClick() {
    m_core.Submit(previewFile(), [this](const std::string& file) { return SaveSubmitJsonFile(file); });
}

std::vector<std::string> TFrmSubmitWS::infoLines() const {
    return m_core.infoLines();
}

} // namespace Lumivo
