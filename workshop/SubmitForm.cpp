// The submission window's controls, the request for a preview and the start of the submit helper.
#include "workshop/SubmitForm.h"

#include "base/KDebug.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Memo.h"
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"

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
// Compared with e.key in formKeyDown.
constexpr int kKeyF8 = 0x77;

} // namespace

// Owns the pointers to the form's controls and the references the constructor received. The
// handlers reach the public callbacks through self when the event happens, so those callbacks may
// be set after construction.
struct SubmitForm::Impl {
    Impl(SubmitForm& self, kit::Form& form, SubmitHost& host, kit::Dialogs& dialogs)
        : self(self), form(form), host(host), dialogs(dialogs) {}

    void buildControls();
    void formKeyDown(kit::KeyEvent& e);
    void askForPreview();
    // The Submit button and F8 both end here; with onSubmit unset they do nothing.
    void submit() {
        if (self.onSubmit)
            self.onSubmit();
    }

    SubmitForm& self;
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

// Edge-aligned containers are added first: the bottom button bar, then the right preview column,
// then the top label. The Client-aligned memo comes last.
void SubmitForm::Impl::buildControls() {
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
    btOK->onClick = [this](kit::Control&) { submit(); };
    form.setCancelControl(btCancel);

    auto& preview = form.root().addPlaced<kit::Layout>(
        {.name = "layPreview", .align = Align::Right, .size = {kPreviewWidth, 0}});
    lbPreview2 = &preview.addPlaced<kit::Label>(
        {.name = "lbPreview2", .align = Align::Top, .size = {0, kLabelHeight}, .margins = kMargins});
    imgPreview2 = &preview.addPlaced<uKdSimpleImage::TKdSimpleImage>(
        {.name = "imgPreview2", .align = Align::Top, .size = {0, kPreviewHeight}, .margins = kMargins});
    imgPreview2->setWrapMode(uKdSimpleImage::TkdImageWrapMode::Fit);
    imgPreview2->onClick = [this](kit::Control&) {
        if (self.onPreviewClick)
            self.onPreviewClick();
    };

    lbinfo = &form.root().addPlaced<kit::Label>(
        {.name = "lbinfo", .align = Align::Top, .size = {0, kLabelHeight}, .margins = kMargins});
    mm = &form.root().addPlaced<kit::Memo>({.name = "mm", .align = Align::Client, .margins = kMargins});
    // The memo only shows what setInformation puts in; infoLines reads it back.
    mm->setReadOnly(true);
    mm->setWordWrap(true);

    form.onKeyDown = [this](kit::Form&, kit::KeyEvent& e) { formKeyDown(e); };
    // Every close query posts onClosed through the dispatcher with the form's token instead of
    // calling it here. The handler therefore runs after the close handling has returned and can
    // free the form then.
    form.onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent&) {
        form.services().dispatcher.post(form.token(), [this] {
            if (self.onClosed)
                self.onClosed();
        });
    };
}

void SubmitForm::Impl::formKeyDown(kit::KeyEvent& e) {
    // F8 with any modifier held is ignored. Plain F8 is marked handled so nothing else acts on it,
    // and then it submits.
    if (e.key != kKeyF8 || !e.shift.empty())
        return;
    e.handled = true;
    submit();
}

// Shows a message box owned by the form's window, with the text and caption passed through KLang.
// It only asks; nothing is written or started.
void SubmitForm::Impl::askForPreview() {
    kit::MessageRequest request;
    request.text = KLang::lang("Please select a preview image");
    request.caption = KLang::lang(uCfg::AppTitle);
    request.icon = kit::MessageIcon::None;
    request.owner = form.window().handle();
    dialogs.message(request);
}

// m_form is declared before m_impl, so the form exists when Impl takes a reference to it. Members
// are destroyed in reverse order, so Impl goes first and the form outlives it.
SubmitForm::SubmitForm(kit::FormServices& services, SubmitHost& host, kit::Dialogs& dialogs,
                       std::string_view formClass)
    : m_form(std::make_unique<kit::Form>(services, kit::formWindowClass(formClass))),
      m_impl(std::make_unique<Impl>(*this, *m_form, host, dialogs)) {
    // The controls are built once, here, so every Impl pointer the other methods use is set before
    // any of them can run.
    m_impl->buildControls();
}

// Defined here because unique_ptr<Impl> needs Impl complete where it is destroyed.
SubmitForm::~SubmitForm() = default;

void SubmitForm::RefreshLang(std::string_view infoLabel) {
    m_form->setCaption(KLang::lang("Submit to WorkShop"));
    m_impl->btOK->setText(KLang::lang("Submit"));
    m_impl->btCancel->setText(KLang::lang("Cancel"));
    m_impl->lbinfo->setText(KLang::lang(infoLabel));
    m_impl->lbPreview2->setText(KLang::lang("Preview Image"));
}

void SubmitForm::setInformation(std::string_view title, const std::vector<std::string>& lines) {
    // For the title "Aurora" this gives the translated "Submit to WorkShop" followed by " -
    // Aurora". The title itself is not translated.
    m_form->setCaption(KLang::lang("Submit to WorkShop") + " - " + std::string(title));
    m_impl->mm->setTextLines(lines, kit::Notify::No);
}

void SubmitForm::clearInformation() {
    m_impl->mm->setTextLines({}, kit::Notify::No);
}

std::vector<std::string> SubmitForm::infoLines() const {
    return m_impl->mm->textLines();
}

void SubmitForm::Show(kit::NativeHandle owner, const std::string& previewFile) {
    // An owner of 0 leaves the form's current owner unchanged.
    if (owner != 0)
        m_form->setOwnerHandle(owner);
    m_impl->imgPreview2->setSrc(previewFile);
    m_form->show();
}

// Each submission writes a file of its own and leaves it to the helper.
void SubmitForm::Submit(const std::string& previewFile, const std::function<bool(const std::string& file)>& write) {
    // Without the preview file the user is asked for one, and no file is written and no helper
    // started.
    if (!FileIO::FileExists(previewFile)) {
        m_impl->askForPreview();
        return;
    }
    const std::string file = m_impl->host.NewTempFileName();
    // An empty name or a failed write is logged and ends the submission. The helper starts only on
    // a file that write reported as written.
    if (file.empty() || !write(file)) {
        KDebug::klog("submit description not written: " + file);
        return;
    }
    // The helper gets two arguments: the window's handle as decimal text, then the file path in
    // quotes so that spaces survive, e.g. 4242 "C:\Temp\a.tmp".
    const std::string ownHandle = std::to_string(m_form->window().handle());
    m_impl->host.StartProgram(uCfg::ResPath + kSubmitHelper, ownHandle + " \"" + file + "\"");
}

} // namespace Lumivo
