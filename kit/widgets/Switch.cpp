#include "kit/widgets/Switch.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/ControlPalette.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/WidgetPaint.h"

#include <algorithm>

namespace kit {

const meta::ClassInfo& Switch::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Switch::isChecked, &Switch::setCheckedNotifying>("IsChecked"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Switch", &Control::staticClass, props};
    return info;
}

Switch::Switch() {
    setSize({44, 22});
    setCanFocus(true);
}

void Switch::setChecked(bool checked, Notify notify) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    repaint();
    if (notify == Notify::Yes && onSwitch)
        onSwitch(*this);
}

void Switch::click() {
    const AliveToken alive = token();
    setChecked(!m_checked);
    if (alive.isAlive())
        Control::click();
}

void Switch::keyDown(KeyEvent& e) {
    if (e.key == keys::kSpace) {
        e.handled = true;
        setChecked(!m_checked);
        return;
    }
    Control::keyDown(e);
}

void Switch::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    const float radius = height() / 2;
    canvas.fillRect(RoundRect(localRect(), radius, radius),
                    solidBrush(m_checked ? palette::kAccent : palette::kTrack), opacity);
    const float thumb = std::max(0.0f, height() - 6);
    const float left = m_checked ? width() - 3 - thumb : 3;
    canvas.fillEllipse({left, 3, left + thumb, 3 + thumb}, solidBrush(palette::kBox), opacity);
}

} // namespace kit
