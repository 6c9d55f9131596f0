/*
 * Shows one download as a list item. It keeps a percent, state text, colour and close-button
 * visibility, and pushes them to its styled parts whenever one changes or a style is applied. The
 * close part calls onClose.
 */
#include "DownloadCard.h"

#include "DownloadRow.h"
#include "ManagerStyles.h"
#include "kit/widgets/ProgressBar.h"
#include "kit/widgets/Text.h"

namespace Lumivo {

DownloadCard::DownloadCard(std::string title, std::string localFile) : kit::ListBoxItem(ManagerStyles::Registry()) {
    setStyleLookup(ManagerStyles::kDownloadRowStyle);
    setText(title);
    setTagString(localFile);
    setShowHint(true); // the state text in full: the row is narrow for an error's
}

void DownloadCard::setProgress(std::int64_t read, std::int64_t length) {
    m_percent = DownloadRow::Percent(read, length);
    m_stateText = DownloadRow::ProgressText(read, length);
    m_stateColor = kStateColor;
    pushState();
}

void DownloadCard::setState(std::string_view text, kit::AlphaColor color) {
    m_stateText = text;
    m_stateColor = color;
    pushState();
}

void DownloadCard::setCloseShown(bool shown) {
    m_closeShown = shown;
    pushState();
}

void DownloadCard::styleApplied() {
    kit::ListBoxItem::styleApplied();
    // Parts are looked up again on each style application. A part the style lacks is null and is
    // skipped in pushState.
    m_bar = dynamic_cast<kit::ProgressBar*>(findStyleResource(ManagerStyles::kPercent));
    m_detail = dynamic_cast<kit::Text*>(findStyleResource(ManagerStyles::kDetail));
    m_close = findStyleResource(ManagerStyles::kClose);
    if (m_close)
        m_close->onClick = [this](kit::Control&) {
            // A click does nothing until onClose is set.
            if (onClose)
                onClose(*this);
        };
    // State set before the style existed is shown as soon as the parts are found.
    pushState();
}

void DownloadCard::pushState() {
    // The hint always gets the state text, even when the style has no detail part.
    setHint(m_stateText);
    if (m_bar)
        m_bar->setValue(static_cast<float>(m_percent));
    if (m_detail) {
        m_detail->setText(m_stateText);
        m_detail->setColor(m_stateColor);
    }
    if (m_close)
        m_close->setVisible(m_closeShown);
}

} // namespace Lumivo
