/*
 * Adapts ProgressItem into a download row. Progress numbers become a percent and a text in the
 * state colour. A state text keeps the current percent. Each pushState copies the state text into
 * the hint and applies the close button's visibility. styleApplied looks that button up and wires
 * it to onClose.
 */
#include "workshop/tabs/DownloadCard.h"

#include "shared/DownloadRow.h"
#include "workshop/ManagerStyles.h"

namespace Lumivo {

DownloadCard::DownloadCard(std::string title, std::string localFile)
    : ProgressItem(ManagerStyles::kDownloadRowStyle, kStateColor) {
    setText(title);
    setTagString(localFile);
    setShowHint(true); // the state text in full: the row is narrow for an error's
}

void DownloadCard::setProgress(std::int64_t read, std::int64_t length) {
    ProgressItem::setState(DownloadRow::Percent(read, length), DownloadRow::ProgressText(read, length), kStateColor);
}

void DownloadCard::setState(std::string_view text, kit::AlphaColor color) {
    // Keeps the current percent, so an error or end message does not reset the bar.
    ProgressItem::setState(percent(), text, color);
}

void DownloadCard::setCloseShown(bool shown) {
    m_closeShown = shown;
    pushState();
}

void DownloadCard::styleApplied() {
    m_close = findStyleResource(ManagerStyles::kClose);
    if (m_close)
        m_close->onClick = [this](kit::Control&) {
            if (onClose)
                onClose(*this);
        };
    ProgressItem::styleApplied();
}

void DownloadCard::pushState() {
    ProgressItem::pushState();
    setHint(stateText());
    // m_close stays null until the style is built; m_closeShown is still recorded for the next
    // push.
    if (m_close)
        m_close->setVisible(m_closeShown);
}

} // namespace Lumivo
