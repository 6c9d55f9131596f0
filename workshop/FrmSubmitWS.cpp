// The Workshop submission window's controls, its filling from theme.json, the submit description
// and the start of the submit helper.
#include "workshop/FrmSubmitWS.h"

#include "shared/FileIO.h"
#include "base/KDebug.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/ThemeProject.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Memo.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"

#include <utility>

namespace Lumivo {

namespace {

using kit::Align;

constexpr int kFormWidth = 640;
constexpr int kFormHeight = 420;
constexpr float kPreviewWidth = 300;
constexpr float kPreviewHeight = 162; // 16:9 at the column's width inside its margins
constexpr float kLabelHeight = 24;
constexpr float kBarHeight = 44;
constexpr kit::SizeF kButtonSize{100, 30};
constexpr kit::Insets kMargins = {6, 4, 6, 4};
constexpr int kKeyF8 = 0x77;
constexpr char kTagPrefix[] = "LiveWallpaper,";
constexpr char kDefaultGenre[] = "Others";
// The design size a theme.json without one stands for.
constexpr char kDefaultWidth[] = "1920";
constexpr char kDefaultHeight[] = "1080";

std::string WithoutTrailingDelimiter(std::string path) {
    if (!path.empty() && FileIO::IsPathDelimiter(path.back()))
        path.pop_back();
    return path;
}

std::string InfoLine(std::string_view label, std::string_view value) {
    return KLang::lang(label) + ": " + std::string(value);
}

} // namespace

std::string SubmitTagText(std::string_view genre, std::string_view tags) {
    std::string text = kTagPrefix + std::string(genre) + "," + std::string(tags);
    if (text.ends_with(','))
        text.pop_back();
    return text;
}

struct TFrmSubmitWS::Impl {
    Impl(TFrmSubmitWS& self, kit::Form& form, SubmitHost& host, kit::Dialogs& dialogs)
        : self(self), form(form), host(host), dialogs(dialogs) {}

    void buildControls();
    void readInformation();
    void formKeyDown(kit::KeyEvent& e);
    void askForPreview();
    std::string previewFile() const { return self.folderPath + "preview.jpg"; }

    TFrmSubmitWS& self;
    kit::Form& form;
    SubmitHost& host;
    kit::Dialogs& dialogs;
    kit::Label* lbinfo = nullptr;
    kit::Memo* mm = nullptr;
    kit::Label* lbPreview2 = nullptr;
    uKdSimpleImage::TKdSimpleImage* imgPreview2 = nullptr;
    kit::Button* btOK = nullptr;
    kit::Button* btCancel = nullptr;
};

void TFrmSubmitWS::Impl::buildControls() {
    form.setBounds({0, 0, kFormWidth, kFormHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    // The buttons' own margins alone keep them in line with the columns above, as the preview's do.
    auto& bar = form.root().addPlaced<kit::Layout>(
        {.name = "barButtons", .align = Align::Bottom, .size = {0, kBarHeight}, .margins = {0, 4, 0, 4}});
    btCancel = &bar.addPlaced<kit::Button>(
        {.name = "btCancel", .align = Align::Right, .size = kButtonSize, .margins = kMargins});
    btCancel->onClick = [this](kit::Control&) { form.close(); };
    btOK = &bar.addPlaced<kit::Button>(
        {.name = "btOK", .align = Align::Right, .size = kButtonSize, .margins = kMargins});
    btOK->onClick = [this](kit::Control&) { self.btOKClick(); };
    form.setCancelControl(btCancel);

    auto& preview = form.root().addPlaced<kit::Layout>(
        {.name = "layPreview", .align = Align::Right, .size = {kPreviewWidth, 0}});
    lbPreview2 = &preview.addPlaced<kit::Label>(
        {.name = "lbPreview2", .align = Align::Top, .size = {0, kLabelHeight}, .margins = kMargins});
    imgPreview2 = &preview.addPlaced<uKdSimpleImage::TKdSimpleImage>(
        {.name = "imgPreview2", .align = Align::Top, .size = {0, kPreviewHeight}, .margins = kMargins});
    imgPreview2->setWrapMode(uKdSimpleImage::TkdImageWrapMode::Fit);

    lbinfo = &form.root().addPlaced<kit::Label>(
        {.name = "lbinfo", .align = Align::Top, .size = {0, kLabelHeight}, .margins = kMargins});
    mm = &form.root().addPlaced<kit::Memo>({.name = "mm", .align = Align::Client, .margins = kMargins});
    mm->setReadOnly(true);
    mm->setWordWrap(true);

    form.onKeyDown = [this](kit::Form&, kit::KeyEvent& e) { formKeyDown(e); };
    form.onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent&) {
        form.services().dispatcher.post(form.token(), [this] {
            if (self.onClosed)
                self.onClosed(self);
        });
    };
}

// A descriptor that does not load leaves the defaults; without one the information stays empty.
void TFrmSubmitWS::Impl::readInformation() {
    const std::string descriptor = self.folderPath + "theme.json";
    if (!FileIO::DirectoryExists(self.folderPath) || !FileIO::FileExists(descriptor))
        return;
    const KJson::Document theme = KJson::Document::load(descriptor, ThemeProject::kMaxDescriptorBytes);
    const KJson::Json* found = theme.loaded() ? KJson::FindMember(theme.tree(), "information") : nullptr;
    const KJson::Json info = found ? *found : KJson::Json::object();
    self.themeTitle = KJson::getJs(info, "name", "");
    self.description = KJson::getJs(info, "description", "");
    self.tags = KJson::getJs(info, "tag", "");
    self.genre = KJson::getJs(info, "genre", kDefaultGenre);
    if (self.genre.empty())
        self.genre = kDefaultGenre; // an emptied choice is no genre
    form.setCaption(KLang::lang("Submit to WorkShop") + " - " + self.themeTitle);
    const std::vector<std::string> lines{
        InfoLine("Title", self.themeTitle),
        InfoLine("Author", KJson::getJs(info, "author", "")),
        InfoLine("Link", KJson::getJs(info, "link", "")),
        InfoLine("Genre", self.genre),
        InfoLine("Resolution", KJson::getJs(info, "width", kDefaultWidth) + "x" +
                                   KJson::getJs(info, "height", kDefaultHeight)),
        InfoLine("Tags", self.tags),
        InfoLine("Description", self.description),
    };
    mm->setTextLines(lines, kit::Notify::No);
}

void TFrmSubmitWS::Impl::formKeyDown(kit::KeyEvent& e) {
    if (e.key != kKeyF8 || !e.shift.empty())
        return;
    e.handled = true;
    self.btOKClick();
}

void TFrmSubmitWS::Impl::askForPreview() {
    kit::MessageRequest request;
    request.text = KLang::lang("Please select a preview image");
    request.caption = KLang::lang(uCfg::AppTitle);
    request.icon = kit::MessageIcon::None;
    request.owner = form.window().handle();
    dialogs.message(request);
}

TFrmSubmitWS::TFrmSubmitWS(kit::FormServices& services, SubmitHost& host, kit::Dialogs& dialogs)
    : m_form(std::make_unique<kit::Form>(services, kit::formWindowClass("TFrmSubmitWS"))),
      m_impl(std::make_unique<Impl>(*this, *m_form, host, dialogs)) {
    m_impl->buildControls();
    RefreshLang();
}

TFrmSubmitWS::~TFrmSubmitWS() = default;

void TFrmSubmitWS::RefreshLang() {
    m_form->setCaption(KLang::lang("Submit to WorkShop"));
    m_impl->btOK->setText(KLang::lang("Submit"));
    m_impl->btCancel->setText(KLang::lang("Cancel"));
    m_impl->lbinfo->setText(KLang::lang("Wallpaper Information"));
    m_impl->lbPreview2->setText(KLang::lang("Preview Image"));
}

void TFrmSubmitWS::Show() {
    if (HostHD != 0)
        m_form->setOwnerHandle(HostHD);
    m_impl->mm->setTextLines({}, kit::Notify::No);
    m_impl->readInformation();
    m_impl->imgPreview2->setSrc(m_impl->previewFile());
    m_form->show();
}

bool TFrmSubmitWS::SaveSubmitJsonFile(const std::string& fileName) const {
    KJson::Json submit = KJson::Json::object();
    KJson::setJs(submit, "name", themeTitle, "");
    KJson::setJs(submit, "path", WithoutTrailingDelimiter(folderPath), "");
    KJson::setJs(submit, "preview", m_impl->previewFile(), "");
    KJson::setJs(submit, "description", description, "");
    KJson::setJs(submit, "tag", SubmitTagText(genre, tags), "");
    return KJson::SaveFile(fileName, submit);
}

// Each submission writes a file of its own and leaves it to the helper.
void TFrmSubmitWS::btOKClick() {
    if (!FileIO::FileExists(m_impl->previewFile())) {
        m_impl->askForPreview();
        return;
    }
    const std::string file = m_impl->host.NewTempFileName();
    if (file.empty() || !SaveSubmitJsonFile(file)) {
        KDebug::klog("submit description not written: " + file);
        return;
    }
    const std::string ownHandle = std::to_string(m_form->window().handle());
    m_impl->host.StartProgram(uCfg::ResPath + kSubmitHelper, ownHandle + " \"" + file + "\"");
}

std::vector<std::string> TFrmSubmitWS::infoLines() const {
    return m_impl->mm->textLines();
}

} // namespace Lumivo
