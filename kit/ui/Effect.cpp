#include "kit/ui/Effect.h"

#include "kit/meta/Reflection.h"
#include "kit/ui/Control.h"

namespace kit {

const meta::ClassInfo& Effect::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Effect::isEnabled, &Effect::setEnabled>("Enabled"),
        prop<&Effect::trigger, &Effect::setTrigger>("Trigger"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Effect", nullptr, props};
    return info;
}

void Effect::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    repaintControl();
    m_enabled = enabled;
    repaintControl();
}

void Effect::repaintControl() {
    if (m_control)
        m_control->repaint();
}

} // namespace kit
