/*
 * Builds the about window's control tree on a kit form, then fills in the version, the home page
 * address and the logo, and translates the texts. The constructor runs buildControls first,
 * because the later text settings and RefreshLang dereference the control pointers it stores in
 * Impl. A click on the address label goes back to the owning TFrmAboutFmx, which hands the label's
 * text to the host. Closing posts onClosed instead of calling it.
 */
#include "engine/FrmAboutFmx.h"

#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Memo.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"

#include <vector>

namespace Lumivo {

namespace {

using kit::Align;

constexpr int kFormWidth = 480;
constexpr int kFormHeight = 460;
constexpr float kLogoHeight = 110;
constexpr float kNameHeight = 80;
constexpr float kLineHeight = 26;
constexpr float kNameFontSize = 50;
// Left and right margins of 16, top and bottom of 4, shared by every control the window places.
constexpr kit::Insets kMargins = {16, 4, 16, 4};
// Who put the engine's texts into Simplified Chinese.
constexpr std::string_view kChineseTranslator = "Lin Qiao (Simplified Chinese)";

// Adds a top-aligned label with the form's margins and horizontally centred text of the given font
// size. The parent's tree owns it; the caller keeps only the reference.
kit::Label& centredLabel(kit::Control& parent, std::string_view name, float height, float fontSize) {
    auto& label = parent.addPlaced<kit::Label>(
        {.name = name, .align = Align::Top, .size = {0, height}, .margins = kMargins});
    label.textSettings().change([fontSize](kit::TextSettings& s) {
        s.horzAlign = kit::TextAlign::Center;
        s.font.size = fontSize;
    });
    return label;
}

} // namespace

struct TFrmAboutFmx::Impl {
    void buildControls(TFrmAboutFmx& self, kit::Form& form);

    AboutHost* host = nullptr; // not owned
    // The controls: not owned (the form's tree owns them).
    uKdSimpleImage::TKdSimpleImage* imgLogo = nullptr;
    kit::Label* lbName = nullptr;
    kit::Label* lbVer = nullptr;
    kit::Label* lbURL = nullptr;
    kit::Memo* mm = nullptr;
};

void TFrmAboutFmx::Impl::buildControls(TFrmAboutFmx& self, kit::Form& form) {
    form.setKind(kit::FormKind::Tool);
    form.setBounds({0, 0, kFormWidth, kFormHeight});
    form.setFill(kit::MakeColor(255, 255, 255));
    imgLogo = &form.root().addPlaced<uKdSimpleImage::TKdSimpleImage>(
        {.name = "imgLogo", .align = Align::Top, .size = {0, kLogoHeight}, .margins = kMargins});
    imgLogo->setWrapMode(uKdSimpleImage::TkdImageWrapMode::Fit);
    imgLogo->setHAlign(uKdSimpleImage::TKImageAlign::iaCenter);
    imgLogo->setVAlign(uKdSimpleImage::TKImageAlign::iaCenter);
    lbName = &centredLabel(form.root(), "lbName", kNameHeight, kNameFontSize);
    lbName->textSettings().font().setFamily("Segoe UI Light");
    lbVer = &centredLabel(form.root(), "lbVer", kLineHeight, 12);
    lbURL = &centredLabel(form.root(), "lbURL", kLineHeight, 12);
    lbURL->setColor(kit::MakeColor(0, 102, 204));
    lbURL->setCursor(kit::Cursor::HandPoint);
    lbURL->setHitTestable(true);
    // The handler reaches the owner by reference, and that owner holds the form this label sits
    // in.
    lbURL->onClick = [&self](kit::Control&) { self.lbURLClick(); };
    mm = &form.root().addPlaced<kit::Memo>({.name = "mm", .align = Align::Client, .margins = kMargins});
    mm->setReadOnly(true);
    mm->setWordWrap(true);
}

TFrmAboutFmx::TFrmAboutFmx(kit::FormServices& services, AboutHost& host)
    : m_form(std::make_unique<kit::Form>(services, "FMTFrmAboutFmx")), m_impl(std::make_unique<Impl>()) {
    Impl& d = *m_impl;
    d.host = &host;
    d.buildControls(*this, *m_form);
    d.lbVer->setText("Ver " + host.AppVersion());
    d.lbURL->setText(uCfg::GetHomePageURL());
    const std::string logo = uCfg::ResImagePath + "logo.png";
    // Without the file the image stays empty.
    if (FileIO::FileExists(logo))
        d.imgLogo->setSrc(logo);
    RefreshLang();
    // Posted, not called, so a handler that frees this object does not do so while the form is
    // still closing. Because it is tied to the form's token, the notice is dropped if the form is
    // gone first.
    m_form->onCloseQuery = [this](kit::Form& form, kit::CloseQueryEvent&) {
        form.services().dispatcher.post(form.token(), [this] {
            if (onClosed)
                onClosed(*this);
        });
    };
}

TFrmAboutFmx::~TFrmAboutFmx() = default;

void TFrmAboutFmx::RefreshLang() {
    Impl& d = *m_impl;
    m_form->setCaption(KLang::lang("About"));
    d.lbName->setText(KLang::lang("Lumivo"));
    // Three memo lines: the translated credits heading, the translator heading with a colon, and
    // the translator credit indented by four spaces. Notify::No sets them without a change notice.
    const std::vector<std::string> credits = {KLang::lang("CREDITS"), KLang::lang("Translator") + " :",
                                              "    " + std::string(kChineseTranslator)};
    d.mm->setTextLines(credits, kit::Notify::No);
}

void TFrmAboutFmx::lbURLClick() {
    m_impl->host->OpenURL(m_impl->lbURL->text());
}

} // namespace Lumivo
