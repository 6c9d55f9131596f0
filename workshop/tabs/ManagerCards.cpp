/*
 * Implements ThemeCard. The constructor copies the entry's fields into the list item's text and
 * tags, and styleApplied finds the style parts and connects the play button to the owner. Later
 * calls show the thumbnail, play button and selection frame through those parts, each doing
 * nothing while its part is missing. Mouse events go to the base list item first and reach the
 * owner only if the card survived that.
 */
#include "workshop/tabs/ManagerCards.h"

#include "workshop/ManagerStyles.h"
#include "kit/widgets/Text.h"
#include "shared/uKdSimpleImage.h"

#include <utility>

namespace Lumivo {

namespace {

// A picture of an item still downloading is shown faded under its "DOWNLOADING..." text.
constexpr float kDownloadingOpacity = 0.3f;

} // namespace

ThemeCard::ThemeCard(ThemeCardOwner& owner, ThemeItems::TItemInfo entry, std::string noPreviewText)
    : kit::ListBoxItem(ManagerStyles::Registry()), m_owner(owner), m_entry(std::move(entry)),
      m_noPreviewText(std::move(noPreviewText)) {
    setStyleLookup(ManagerStyles::kThemeCardStyle);
    setText(m_entry.name);
    setTagString(m_entry.folderPath);
    setDetail(m_entry.steamID);
    setTag(ThemeItems::ItemTag(m_entry));
    setTagFloat(m_entry.isDownloading ? 1 : 0);
}

void ThemeCard::styleApplied() {
    kit::ListBoxItem::styleApplied();
    m_img = findStyleResource(ManagerStyles::kImg);
    m_noPreview = findStyleResource(ManagerStyles::kNoPreview);
    m_frame = findStyleResource(ManagerStyles::kFrame);
    m_play = findStyleResource(ManagerStyles::kPlay);
    if (auto* text = dynamic_cast<kit::Text*>(m_noPreview))
        text->setText(m_noPreviewText);
    if (m_play) {
        m_play->setTagString(m_entry.folderPath);
        m_play->setTagObject(this);
        m_play->onClick = [this](kit::Control&) { m_owner.PlayClicked(*this); };
        m_play->onMouseDown = [this](kit::Control&, kit::MouseEvent& e) { m_owner.PlayPressed(*this, e); };
    }
}

bool ThemeCard::claimThumbnailRequest() {
    // exchange returns the old flag and sets it, so only the first call returns true.
    return !std::exchange(m_thumbnailRequested, true);
}

void ThemeCard::setThumbnail(kit::Bitmap bitmap) {
    auto* img = dynamic_cast<uKdSimpleImage::TKdSimpleImage*>(m_img);
    // An empty bitmap, or a style without an image part, leaves the no-preview text showing.
    if (bitmap.isEmpty() || !img)
        return;
    img->setBitmap(std::move(bitmap));
    // A downloading card keeps its DOWNLOADING text visible over the faded picture; any other card
    // hides its no-preview text.
    if (m_entry.isDownloading)
        img->setOpacity(kDownloadingOpacity);
    else if (m_noPreview)
        m_noPreview->setVisible(false);
}

void ThemeCard::setPlayShown(bool shown) {
    if (m_play)
        m_play->setVisible(shown);
}

bool ThemeCard::isPlayShown() const {
    return m_play && m_play->isVisible();
}

void ThemeCard::setFramed(bool framed) {
    if (m_frame)
        m_frame->setVisible(framed);
}

void ThemeCard::mouseDown(kit::MouseEvent& e) {
    // The base handler may change the selection and free this card; the token tells whether
    // m_owner may still be called with it.
    const kit::AliveToken alive = token();
    kit::ListBoxItem::mouseDown(e);
    if (alive.isAlive())
        m_owner.CardPressed(*this, e);
}

void ThemeCard::mouseEnter() {
    const kit::AliveToken alive = token();
    kit::ListBoxItem::mouseEnter();
    if (alive.isAlive())
        m_owner.CardHovered(*this);
}

} // namespace Lumivo
