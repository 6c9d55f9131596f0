#include "kit/widgets/Button.h"

#include "kit/gfx/Canvas.h"
#include "kit/ui/Pictures.h"
#include "kit/widgets/Palette.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/WidgetPaint.h"

#include <algorithm>

namespace kit {

namespace {

constexpr float kImageGap = 4;

// The colour a fraction of the way to another, alpha kept.
AlphaColor towards(AlphaColor from, AlphaColor to, float fraction) {
    const auto mix = [fraction](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - a) * fraction + 0.5f);
    };
    return MakeColor(mix(RedOf(from), RedOf(to)), mix(GreenOf(from), GreenOf(to)), mix(BlueOf(from), BlueOf(to)),
                     AlphaOf(from));
}

} // namespace

const meta::ClassInfo& Button::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Button::text, &Button::setText>("Text"),
        prop<&Button::isDefault, &Button::setDefault>("Default"),
        prop<&Button::isCancel, &Button::setCancel>("Cancel"),
        prop<&Button::modalResultOrdinal, &Button::setModalResultOrdinal>("ModalResult"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Button", &Control::staticClass, props};
    return info;
}

Button::Button() {
    setSize(kDefaultSize);
    setCanFocus(true);
    m_textSettings.horzAlign = TextAlign::Center;
}

void Button::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    repaint();
}

void Button::setTextSettings(const TextSettings& settings) {
    m_textSettings = settings;
    repaint();
}

void Button::setImage(SharedBitmap image) {
    m_image = std::move(image);
    repaint();
}

void Button::setPictureOrText(std::string_view pictureName, std::string_view text) {
    SharedBitmap picture = Pictures::shared().find(pictureName);
    setText(picture ? std::string_view() : text);
    setImage(std::move(picture));
}

void Button::setPictureAndText(std::string_view pictureName, std::string_view text) {
    setText(text);
    setImage(Pictures::shared().find(pictureName));
}

void Button::setFaceColor(std::optional<AlphaColor> face) {
    m_face = face;
    repaint();
}

void Button::setDefault(bool isDefault) {
    if (isDefault == m_default)
        return;
    m_default = isDefault;
    claimDialogRoles();
    repaint();
}

void Button::setCancel(bool isCancel) {
    if (isCancel == m_cancel)
        return;
    m_cancel = isCancel;
    claimDialogRoles();
}

// Takes the roles it has on its form and gives up those it lost.
void Button::claimDialogRoles() {
    auto* form = dynamic_cast<Form*>(host());
    if (!form)
        return;
    if (m_default != (form->defaultControl() == this))
        form->setDefaultControl(m_default ? this : nullptr);
    if (m_cancel != (form->cancelControl() == this))
        form->setCancelControl(m_cancel ? this : nullptr);
}

void Button::activate() {
    if (isVisibleInTree() && isEnabledInTree())
        click();
}

void Button::click() {
    const AliveToken alive = token();
    const ModalResult result = m_modalResult;
    Control::click();
    if (!alive.isAlive() || result == ModalResult::None)
        return;
    if (auto* form = dynamic_cast<Form*>(host()))
        form->setModalResult(result);
}

void Button::keyDown(KeyEvent& e) {
    if (e.key == keys::kSpace || e.key == kKeyEnter) {
        e.handled = true;
        const AliveToken alive = token();
        click();
        if (!alive.isAlive())
            return;
    }
    Control::keyDown(e);
}

void Button::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    const RoundRect face(localRect(), 2, 2);
    AlphaColor fill = looksPressed()  ? palette::kButtonPressed
                      : isMouseOver() ? palette::kButtonHover
                                      : palette::kButtonFace;
    if (m_face)
        fill = looksPressed()  ? towards(*m_face, MakeColor(0, 0, 0), 0.2f)
               : isMouseOver() ? towards(*m_face, MakeColor(255, 255, 255), 0.15f)
                               : *m_face;
    canvas.fillRect(face, solidBrush(fill), opacity);
    const bool accented = m_default || isFocused();
    canvas.drawRect(face, solidStroke(accented ? palette::kDefaultFrame : palette::kButtonFrame), opacity);
    paintContent(canvas, opacity);
}

void Button::paintContent(Canvas& canvas, float opacity) {
    const Bitmap* picture = glyph();
    if (picture && picture->isEmpty())
        picture = nullptr;
    if (!picture) {
        if (!m_text.empty())
            canvas.fillText(localRect(), m_text, m_textSettings, opacity);
        return;
    }
    const float w = static_cast<float>(picture->width()) / picture->bitmapScale();
    if (m_text.empty()) {
        drawBitmapCentred(canvas, *picture, {width() / 2, height() / 2}, opacity);
        return;
    }
    // A centred caption takes its picture along: the two stand in the middle as one (from the
    // left edge where the button is too narrow for both).
    float left = kImageGap;
    if (m_textSettings.horzAlign == TextAlign::Center) {
        const float textWidth = canvas.measureText(m_text, m_textSettings, 0).width;
        left = std::max(kImageGap, (width() - (w + kImageGap + textWidth)) / 2);
    }
    drawBitmapCentred(canvas, *picture, {left + w / 2, height() / 2}, opacity);
    TextSettings beside = m_textSettings;
    if (beside.horzAlign == TextAlign::Center)
        beside.horzAlign = TextAlign::Leading;
    const RectF textBox{left + w + kImageGap, 0, width(), height()};
    canvas.fillText(textBox, m_text, beside, opacity);
}

} // namespace kit
