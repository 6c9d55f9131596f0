// The mask painter's window: its bar of brush controls over the picture, and Apply.
#include "designer/FrmGenImgFromBg.h"

#include "designer/MaskPaintView.h"
#include "designer/props/kdNumberBox.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/SpeedButton.h"
#include "kit/widgets/TrackBar.h"
#include "shared/FileIO.h"
#include "shared/PictureFile.h"
#include "shared/TextCase.h"

#include <algorithm>
#include <cmath>

namespace Tessary {

namespace {

using kit::Align;

// The wheel changes the pen by kWheelStep per notch, or by kCtrlWheelStep with Ctrl held;
// kJpegQuality is passed to the encoder with every format.
constexpr float kBarHeight = 36;
constexpr kit::Insets kBarMargins = {6, 4, 0, 4};
constexpr int kOpeningPenSize = 100;
constexpr int kWheelStep = 2;
constexpr int kCtrlWheelStep = 5;
constexpr int kJpegQuality = 90;

// An empty path, a missing file or a picture that cannot be loaded all give an empty bitmap.
// m_painting is built from it, and buildControls reads hasBackground to disable Apply and Done.
kit::Bitmap LoadBackground(const kit::ImageCodec& codec, const std::string& path) {
    if (path.empty() || !FileIO::FileExists(path))
        return {};
    std::optional<kit::Bitmap> picture = PictureFile::LoadPicture(&codec, path);
    return picture ? std::move(*picture) : kit::Bitmap();
}

// The format follows the file name's extension; the openers use ".png".
kit::ImageFormat FormatOf(const std::string& path) {
    const std::string lower = TextCase::AsciiLower(path);
    const bool jpeg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
    return jpeg ? kit::ImageFormat::Jpeg : kit::ImageFormat::Png;
}

} // namespace

struct TfrmGenImgFromBg::Impl {
    Impl(TfrmGenImgFromBg& self, kit::Dialogs& dialogs, const kit::ImageCodec& codec, kit::TimerService& timers)
        : self(self), form(self.form()), dialogs(dialogs), codec(codec), timers(timers) {}

    void buildControls();
    void buildBar(kit::Control& bar);
    kit::Button& barButton(kit::Control& bar, std::string_view name, float width);
    void updateButtons();
    void say(const std::string& text);

    TfrmGenImgFromBg& self;
    kit::Form& form;
    kit::Dialogs& dialogs;
    const kit::ImageCodec& codec;
    kit::TimerService& timers;

    MaskPaintView* view = nullptr;
    kit::Button* btUndo = nullptr;
    kit::Button* btRedo = nullptr;
    kit::SpeedButton* btEraser = nullptr;
    kit::SpeedButton* btFill = nullptr;
    kit::Button* btClear = nullptr;
    kit::TrackBar* tbSize = nullptr;
    TkdNumberBox* nbSize = nullptr;
    kit::Button* btApply = nullptr;
    kit::Button* btDone = nullptr;
    kit::Label* lbNoBackground = nullptr;
};

kit::Button& TfrmGenImgFromBg::Impl::barButton(kit::Control& bar, std::string_view name, float width) {
    return bar.addPlaced<kit::Button>({.name = name, .align = Align::Left, .size = {width, 0}, .margins = kBarMargins});
}

void TfrmGenImgFromBg::Impl::buildBar(kit::Control& bar) {
    btUndo = &barButton(bar, "btUndo", 56);
    btUndo->onClick = [this](kit::Control&) { self.Undo(); };
    btRedo = &barButton(bar, "btRedo", 56);
    btRedo->onClick = [this](kit::Control&) { self.Redo(); };
    // The eraser and fill buttons share the "brush" group and stay pressed. Only Fill reports
    // changes: down picks the Fill brush and up picks Erase, and the eraser starts down, without
    // notification.
    for (kit::SpeedButton** button : {&btEraser, &btFill}) {
        *button = &bar.addPlaced<kit::SpeedButton>(
            {.name = button == &btEraser ? "btEraser" : "btFill", .align = Align::Left, .size = {64, 0},
             .margins = kBarMargins});
        (*button)->setGroupName("brush");
        (*button)->setStaysPressed(true);
    }
    btEraser->setDown(true, kit::Notify::No);
    btFill->onChange = [this](kit::SpeedButton& b) { self.setFillMode(b.isDown()); };
    btClear = &barButton(bar, "btClear", 56);
    btClear->onClick = [this](kit::Control&) { self.Clear(); };
    // Each preset button is named after its size, such as btSize25, shows that number and sets the
    // pen to it.
    for (const int preset : {50, 25, 5}) {
        auto& button = barButton(bar, "btSize" + std::to_string(preset), 36);
        button.setText(std::to_string(preset));
        button.onClick = [this, preset](kit::Control&) { self.SetPenSize(preset); };
    }
    tbSize = &bar.addPlaced<kit::TrackBar>({.name = "tbSize", .align = Align::Left, .size = {160, 0}, .margins = kBarMargins});
    tbSize->setMax(kMaxPenSize);
    tbSize->setMin(kMinPenSize);
    // The slider's float value is rounded, so 12.5 gives 13. SetPenSize writes back to both
    // controls without notification, so the two handlers do not call each other.
    tbSize->onChange = [this](kit::TrackBar& t) {
        if (!self.isIniting)
            self.SetPenSize(static_cast<int>(std::lround(t.value())));
    };
    nbSize = &bar.addPlaced<TkdNumberBox>({.name = "nbSize", .align = Align::Left, .size = {64, 0}, .margins = kBarMargins});
    nbSize->setValueType(kit::NumberKind::Integer);
    nbSize->setMax(kMaxPenSize);
    nbSize->setMin(kMinPenSize);
    nbSize->onChange = [this](kit::Control&) {
        if (!self.isIniting)
            self.SetPenSize(static_cast<int>(std::lround(nbSize->value())));
    };
    btDone = &bar.addPlaced<kit::Button>({.name = "btDone", .align = Align::Right, .size = {72, 0}, .margins = {0, 4, 6, 4}});
    btDone->onClick = [this](kit::Control&) { self.Done(); };
    btApply = &bar.addPlaced<kit::Button>({.name = "btApply", .align = Align::Right, .size = {72, 0}, .margins = {0, 4, 6, 4}});
    btApply->onClick = [this](kit::Control&) { self.Apply(); };
}

void TfrmGenImgFromBg::Impl::buildControls() {
    form.setKind(kit::FormKind::Normal);
    form.setBounds({100, 100, 100 + kWidth, 100 + kHeight});
    auto& bar = form.root().addPlaced<kit::Layout>({.name = "layBar", .align = Align::Top, .size = {0, kBarHeight}});
    buildBar(bar);
    // The view gets m_painting, which is already built because it is initialised before m_impl.
    view = &form.root().addPlaced<MaskPaintView>({.name = "imgPaint", .align = Align::Client}, self.m_painting, timers);
    view->onStroked = [this] { updateButtons(); };
    // direction times the step: pen 100, one notch up with Ctrl gives 105. SetPenSize clamps the
    // result to kMinPenSize..kMaxPenSize.
    view->onWheel = [this](int direction, bool ctrl) {
        self.SetPenSize(self.penSize() + direction * (ctrl ? kCtrlWheelStep : kWheelStep));
    };
    lbNoBackground = &view->addPlaced<kit::Label>({.name = "lbNoBackground", .align = Align::Center, .size = {400, 40}});
    lbNoBackground->textSettings().setHorzAlign(kit::TextAlign::Center);
    // Without a background the label says so, and Apply and Done stay disabled.
    const bool canPaint = self.m_painting.hasBackground();
    lbNoBackground->setVisible(!canPaint);
    btApply->setEnabled(canPaint);
    btDone->setEnabled(canPaint);
    // Ctrl+Z undoes and Ctrl+R redoes; every other key goes on unhandled.
    form.onKeyDown = [this](kit::Form&, kit::KeyEvent& e) {
        if (!e.shift.contains(kit::ShiftKey::Ctrl) || (e.key != 'Z' && e.key != 'R'))
            return;
        e.key == 'Z' ? self.Undo() : self.Redo();
        e.handled = true;
    };
}

void TfrmGenImgFromBg::Impl::updateButtons() {
    btUndo->setEnabled(self.m_painting.canUndo());
    btRedo->setEnabled(self.m_painting.canRedo());
}

void TfrmGenImgFromBg::Impl::say(const std::string& text) {
    kit::MessageRequest message;
    message.text = text;
    message.icon = kit::MessageIcon::Error;
    message.owner = form.window().handle();
    dialogs.message(message);
}

// isIniting spans building the controls and the first SetPenSize, so the bar's change handlers
// stay quiet until the form is ready.
TfrmGenImgFromBg::TfrmGenImgFromBg(kit::FormServices& services, kit::Dialogs& dialogs, const kit::ImageCodec& codec,
                                   kit::TimerService& timers, const std::string& background)
    : TFrmToolWinBase(services, "TfrmGenImgFromBg"), m_painting(LoadBackground(codec, background)),
      m_impl(std::make_unique<Impl>(*this, dialogs, codec, timers)) {
    isIniting = true;
    m_impl->buildControls();
    refreshLang();
    SetPenSize(kOpeningPenSize);
    m_impl->updateButtons();
    isIniting = false;
}

TfrmGenImgFromBg::~TfrmGenImgFromBg() = default;

MaskPaintView& TfrmGenImgFromBg::view() {
    return *m_impl->view;
}

void TfrmGenImgFromBg::refreshLang() {
    m_form->setCaption(lang("Generate From Background"));
    m_impl->btUndo->setText(lang("Undo"));
    m_impl->btRedo->setText(lang("Redo"));
    m_impl->btEraser->setText(lang("Eraser"));
    m_impl->btFill->setText(lang("Fill"));
    m_impl->btClear->setText(lang("Clear"));
    m_impl->btApply->setText(lang("Apply"));
    m_impl->btDone->setText(lang("Done"));
    m_impl->lbNoBackground->setText(lang("No background picture to cut from"));
}

// A file already at bmpSaveFilePath is loaded back into the painting. An unreadable file leaves
// the painting and the buttons as they were.
void TfrmGenImgFromBg::FormShow() {
    IsShowing = true;
    if (bmpSaveFilePath.empty() || !FileIO::FileExists(bmpSaveFilePath))
        return;
    if (const std::optional<kit::Bitmap> earlier = PictureFile::LoadPicture(&m_impl->codec, bmpSaveFilePath)) {
        m_painting.LoadEarlierResult(*earlier);
        m_impl->view->pictureChanged();
        m_impl->updateButtons();
    }
}

int TfrmGenImgFromBg::penSize() const {
    return m_impl->view->penSize();
}

// Out-of-range sizes are clamped: 0 becomes 1 and 1500 becomes 1000. The view, the slider and the
// number box then all show the same size.
void TfrmGenImgFromBg::SetPenSize(int size) {
    size = std::clamp(size, kMinPenSize, kMaxPenSize);
    m_impl->view->setPenSize(size);
    m_impl->tbSize->setValue(static_cast<float>(size), kit::Notify::No);
    m_impl->nbSize->setValue(size, kit::Notify::No);
}

void TfrmGenImgFromBg::setFillMode(bool fill) {
    m_impl->view->setBrushMode(fill ? BrushMode::Fill : BrushMode::Erase);
}

void TfrmGenImgFromBg::Undo() {
    if (m_painting.Undo())
        m_impl->view->pictureChanged();
    m_impl->updateButtons();
}

void TfrmGenImgFromBg::Redo() {
    if (m_painting.Redo())
        m_impl->view->pictureChanged();
    m_impl->updateButtons();
}

// The token is taken before the modal question, so nothing is cleared if the form was destroyed
// while the question was up.
void TfrmGenImgFromBg::Clear() {
    kit::MessageRequest question;
    question.text = lang("Clear All") + "?";
    question.icon = kit::MessageIcon::Question;
    question.buttons = kit::MessageButtons::OKCancel;
    question.owner = m_form->window().handle();
    const kit::AliveToken alive = m_form->token();
    if (m_impl->dialogs.message(question) != kit::ModalResult::OK || !alive.isAlive())
        return;
    m_painting.Clear();
    m_impl->view->pictureChanged();
    m_impl->updateButtons();
}

// With no cut-out, false is returned with no message. The format comes from the save path's
// extension, and the bytes are written with WriteBytesAtomic. The position is stored before
// OnGenratedFile is called, which receives Y before X.
bool TfrmGenImgFromBg::Apply() {
    const std::optional<MaskCutOut> cut = m_painting.Apply();
    if (!cut)
        return false;
    const kit::ImageFormat format = FormatOf(bmpSaveFilePath);
    const kit::EncodedImage encoded = m_impl->codec.encode(cut->picture, format, kJpegQuality);
    const bool written = encoded.bytes && FileIO::WriteBytesAtomic(
        bmpSaveFilePath, std::string_view(reinterpret_cast<const char*>(encoded.bytes->data()), encoded.bytes->size()));
    if (!written) {
        m_impl->say(lang("Can not write file") + ":\n" + bmpSaveFilePath);
        return false;
    }
    ImgPosX = cut->posX;
    ImgPosY = cut->posY;
    if (OnGenratedFile)
        OnGenratedFile(fileName, bmpSaveFilePath, ImgPosY, ImgPosX);
    return true;
}

// Apply may show a message or run OnGenratedFile, so liveness is checked before the form is
// touched; the window closes with OK only after a successful Apply.
void TfrmGenImgFromBg::Done() {
    const kit::AliveToken alive = m_form->token();
    if (Apply() && alive.isAlive()) {
        m_form->setModalResult(kit::ModalResult::OK);
        m_form->close();
    }
}

} // namespace Tessary
