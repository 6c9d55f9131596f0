/*
 * Builds a list item for one Workshop query result, but fills in its look only once the style has
 * been applied: then it finds the style's parts by name, sets their texts and hints, and wires
 * each button to report back to the owner. The subscription flag switches between the download
 * button and the check mark. A card claims its thumbnail request once, and a picture that arrives
 * hides the loading text. Presses and hovers reach the owner after the list item's own handling.
 */
#include "workshop/tabs/WorkshopCard.h"

#include "workshop/ManagerStyles.h"
#include "kit/widgets/Text.h"
#include "shared/uKdSimpleImage.h"

#include <utility>

namespace Lumivo {

namespace {

constexpr int kTagSteam = 1;

} // namespace

// The style parts stay null here; styleApplied finds them, so nothing below touches them.
WorkshopCard::WorkshopCard(WorkshopCardOwner& owner, ThemeItems::TItemInfo entry, std::string info,
                           const WorkshopCardTexts& texts, bool subscribed)
    : kit::ListBoxItem(ManagerStyles::Registry()), m_owner(owner), m_entry(std::move(entry)),
      m_info(std::move(info)), m_texts(texts), m_subscribed(subscribed) {
    setStyleLookup(ManagerStyles::kWorkshopCardStyle);
    setText(m_entry.name);
    setTagString(m_entry.steamID);
    setDetail(m_entry.steamID);
    setTag(kTagSteam);
}

void WorkshopCard::styleApplied() {
    kit::ListBoxItem::styleApplied();
    // A style may lack any of these parts, so each pointer can stay null and every later use
    // checks it first.
    m_img = findStyleResource(ManagerStyles::kImg);
    m_noPreview = findStyleResource(ManagerStyles::kNoPreview);
    m_frame = findStyleResource(ManagerStyles::kFrame);
    m_download = findStyleResource(ManagerStyles::kDownload);
    m_check = findStyleResource(ManagerStyles::kSubscribed);
    if (auto* text = dynamic_cast<kit::Text*>(m_noPreview))
        text->setText(m_texts.loading);
    if (auto* info = dynamic_cast<kit::Text*>(findStyleResource(ManagerStyles::kInfo))) {
        info->setText(m_info);
        // The info text's parent is the panel that setFramed hides and shows along with the frame.
        m_infoPanel = info->parent();
    }
    bindButton(ManagerStyles::kLike, WorkshopButton::Like, m_texts.like);
    bindButton(ManagerStyles::kComment, WorkshopButton::Comment, m_texts.comment);
    bindButton(ManagerStyles::kPreview, WorkshopButton::Preview, m_texts.preview);
    bindButton(ManagerStyles::kLink, WorkshopButton::Link, m_texts.link);
    bindButton(ManagerStyles::kDownload, WorkshopButton::Download, m_texts.download);
    if (m_download)
        m_download->setTagObject(this);
    // Cards start unframed, and the download button and check mark are set to match the flag given
    // at construction.
    setFramed(false);
    showSubscription();
}

void WorkshopCard::bindButton(std::string_view part, WorkshopButton button, const std::string& hint) {
    // A part the style lacks leaves that button unbound, with no hint and no click.
    kit::Control* control = findStyleResource(part);
    if (!control)
        return;
    control->setTagString(m_entry.steamID);
    control->setHint(hint);
    control->onClick = [this, button](kit::Control&) { m_owner.WsButtonClicked(*this, button); };
}

void WorkshopCard::setSubscribed(bool subscribed) {
    m_subscribed = subscribed;
    showSubscription();
}

void WorkshopCard::showSubscription() {
    if (m_download)
        m_download->setVisible(!m_subscribed);
    if (m_check)
        m_check->setVisible(m_subscribed);
}

bool WorkshopCard::claimThumbnailRequest() {
    // The flag is set and its old value returned, so only the first call gives true.
    return !std::exchange(m_thumbnailRequested, true);
}

void WorkshopCard::setThumbnail(kit::Bitmap bitmap) {
    auto* img = dynamic_cast<uKdSimpleImage::TKdSimpleImage*>(m_img);
    // An empty bitmap, or an image part that is not a TKdSimpleImage, leaves the loading text in
    // place.
    if (bitmap.isEmpty() || !img)
        return;
    img->setBitmap(std::move(bitmap));
    if (m_noPreview)
        m_noPreview->setVisible(false);
}

void WorkshopCard::setFramed(bool framed) {
    if (m_frame)
        m_frame->setVisible(framed);
    if (m_infoPanel)
        m_infoPanel->setVisible(framed);
}

void WorkshopCard::mouseDown(kit::MouseEvent& e) {
    // The token is taken before the base handling because that handling may destroy the card; the
    // owner is told only if it still lives.
    const kit::AliveToken alive = token();
    kit::ListBoxItem::mouseDown(e);
    if (alive.isAlive())
        m_owner.WsCardPressed(*this, e);
}

void WorkshopCard::mouseEnter() {
    kit::ListBoxItem::mouseEnter();
    m_owner.WsCardHovered(*this);
}

} // namespace Lumivo
