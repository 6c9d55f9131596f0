/*
 * Holds a percent, a state text and a colour, and copies them into the style's progress bar and
 * detail text each time the state changes or the style is applied. Either order of setState and
 * styling therefore ends with the parts showing the latest state.
 */
#include "workshop/ProgressItem.h"

#include "workshop/ManagerStyles.h"
#include "kit/widgets/ProgressBar.h"
#include "kit/widgets/Text.h"

namespace Lumivo {

ProgressItem::ProgressItem(std::string_view style, kit::AlphaColor color)
    : kit::ListBoxItem(ManagerStyles::Registry()), m_stateColor(color) {
    setStyleLookup(style);
}

void ProgressItem::setState(int percent, std::string_view text, kit::AlphaColor color) {
    m_percent = percent;
    m_stateText = text;
    m_stateColor = color;
    pushState();
}

void ProgressItem::styleApplied() {
    kit::ListBoxItem::styleApplied();
    // A part the style lacks, or one of another type, leaves its pointer null, and pushState then
    // skips it.
    m_bar = dynamic_cast<kit::ProgressBar*>(findStyleResource(ManagerStyles::kPercent));
    m_detail = dynamic_cast<kit::Text*>(findStyleResource(ManagerStyles::kDetail));
    pushState();
}

void ProgressItem::pushState() {
    if (m_bar)
        m_bar->setValue(static_cast<float>(m_percent));
    if (m_detail) {
        m_detail->setText(m_stateText);
        m_detail->setColor(m_stateColor);
    }
}

} // namespace Lumivo
