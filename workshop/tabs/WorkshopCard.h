// The WorkShop tab's card: a list item carrying one query result, which sets its style's parts
// once they are built, shows whether the user subscribed it and reports its buttons.
#pragma once

#include "workshop/ThemeItems.h"
#include "kit/gfx/Bitmap.h"
#include "kit/widgets/ListBoxItem.h"

#include <string>

namespace Lumivo {

class WorkshopCard;

enum class WorkshopButton { Like, Link, Preview, Comment, Download };

// What the cards report to the form, which outlives them.
class WorkshopCardOwner {
public:
    // A press on the card, after the list has handled it (a left press selects).
    virtual void WsCardPressed(WorkshopCard& card, const kit::MouseEvent& e) = 0;
    virtual void WsCardHovered(WorkshopCard& card) = 0;
    virtual void WsButtonClicked(WorkshopCard& card, WorkshopButton button) = 0;

protected:
    ~WorkshopCardOwner() = default;
};

// The texts a card shows, translated.
struct WorkshopCardTexts {
    std::string loading; // until its picture comes
    std::string like;
    std::string comment;
    std::string preview;
    std::string link;
    std::string download;
};

// Text is the entry's title, TagString and Detail its id, Tag 1.
class WorkshopCard final : public kit::ListBoxItem {
public:
    // owner: not owned, outlives the card. info: the size, date and description text.
    WorkshopCard(WorkshopCardOwner& owner, ThemeItems::TItemInfo entry, std::string info,
                 const WorkshopCardTexts& texts, bool subscribed);

    const ThemeItems::TItemInfo& entry() const { return m_entry; }
    const std::string& id() const { return m_entry.steamID; }

    // Subscribed: the mark shows in place of the download button.
    bool isSubscribed() const { return m_subscribed; }
    void setSubscribed(bool subscribed);

    // True the first time only: the caller then asks for the thumbnail.
    bool claimThumbnailRequest();
    // The picture as it came; an empty one leaves the card saying it is loading.
    void setThumbnail(kit::Bitmap bitmap);
    void setFramed(bool framed);

protected:
    void styleApplied() override;
    void mouseDown(kit::MouseEvent& e) override;
    void mouseEnter() override;

private:
    void bindButton(std::string_view part, WorkshopButton button, const std::string& hint);
    void showSubscription();

    WorkshopCardOwner& m_owner;
    ThemeItems::TItemInfo m_entry;
    std::string m_info;
    WorkshopCardTexts m_texts;
    bool m_subscribed = false;
    bool m_thumbnailRequested = false;
    // Parts of the style, owned through the tree; null until it is built.
    kit::Control* m_img = nullptr;
    kit::Control* m_noPreview = nullptr;
    kit::Control* m_frame = nullptr;
    kit::Control* m_infoPanel = nullptr;
    kit::Control* m_download = nullptr;
    kit::Control* m_check = nullptr;
};

} // namespace Lumivo
