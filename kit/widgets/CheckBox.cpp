#include "kit/widgets/CheckBox.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/ControlPalette.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/WidgetPaint.h"

namespace kit {

namespace {

constexpr float kTextGap = 5;

} // namespace

const meta::ClassInfo& CheckBox::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&CheckBox::text, &CheckBox::setText>("Text"),
        prop<&CheckBox::isChecked, &CheckBox::setCheckedNotifying>("IsChecked"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"CheckBox", &Control::staticClass, props};
    return info;
}

CheckBox::CheckBox() {
    setSize({120, 19});
    setCanFocus(true);
}

void CheckBox::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    repaint();
}

void CheckBox::setTextSettings(const TextSettings& settings) {
    m_textSettings = settings;
    repaint();
}

void CheckBox::setChecked(bool checked, Notify notify) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    repaint();
    const AliveToken alive = token();
    checkedChanged(notify);
    if (alive.isAlive() && notify == Notify::Yes && onChange)
        onChange(*this);
}

void CheckBox::click() {
    const AliveToken alive = token();
    userToggle();
    if (alive.isAlive())
        Control::click();
}

void CheckBox::keyDown(KeyEvent& e) {
    if (e.key == keys::kSpace) {
        e.handled = true;
        userToggle();
        return;
    }
    Control::keyDown(e);
}

void CheckBox::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    const float top = (height() - kBoxSize) / 2;
    paintMark(canvas, {0, top, kBoxSize, top + kBoxSize}, opacity);
    if (!m_text.empty())
        canvas.fillText({kBoxSize + kTextGap, 0, width(), height()}, m_text, m_textSettings, opacity);
}

void CheckBox::paintMark(Canvas& canvas, const RectF& box, float opacity) {
    canvas.fillRect(RoundRect(box), solidBrush(palette::kBox), opacity);
    canvas.drawRect(RoundRect(box), solidStroke(isFocused() ? palette::kDefaultFrame : palette::kFrame),
                    opacity);
    if (!m_checked)
        return;
    Path tick;
    tick.moveTo({box.left + 3, box.top + box.height() / 2});
    tick.lineTo({box.left + box.width() * 0.42f, box.bottom - 3});
    tick.lineTo({box.right - 3, box.top + 3});
    canvas.drawPath(tick, solidStroke(palette::kMark, 2), opacity);
}

} // namespace kit
