#include "kit/widgets/RadioButton.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/ControlPalette.h"
#include "kit/widgets/WidgetPaint.h"

#include <vector>

namespace kit {

const meta::ClassInfo& RadioButton::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&RadioButton::groupName, &RadioButton::setGroupName>("GroupName"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"RadioButton", &CheckBox::staticClass, props};
    return info;
}

void RadioButton::checkedChanged(Notify notify) {
    if (!isChecked() || !parent())
        return;
    // A handler may change the siblings: collect them first, by token.
    std::vector<std::pair<RadioButton*, AliveToken>> group;
    for (Control* sibling : parent()->children())
        if (auto* radio = dynamic_cast<RadioButton*>(sibling);
            radio && radio != this && meta::iequals(radio->m_groupName, m_groupName))
            group.emplace_back(radio, radio->token());
    for (auto& [radio, alive] : group)
        if (alive.isAlive())
            radio->setChecked(false, notify);
}

void RadioButton::paintMark(Canvas& canvas, const RectF& box, float opacity) {
    canvas.fillEllipse(box, solidBrush(palette::kBox), opacity);
    canvas.drawEllipse(box, solidStroke(isFocused() ? palette::kDefaultFrame : palette::kFrame), opacity);
    if (isChecked())
        canvas.fillEllipse({box.left + 3.5f, box.top + 3.5f, box.right - 3.5f, box.bottom - 3.5f},
                           solidBrush(palette::kMark), opacity);
}

} // namespace kit
