// The manager's theme card: a list item carrying its entry, which pushes its values into
// its style's parts once they are built and keeps the state of its thumbnail.
#pragma once

#include "workshop/ThemeItems.h"
#include "kit/gfx/Bitmap.h"
#include "kit/widgets/ListBoxItem.h"

#include <string>

namespace Lumivo {

class ThemeCard;

// What the cards report to the form, which outlives them.
class ThemeCardOwner {
public:
    // A press on the card, after the list has handled it (a left press selects).
    virtual void CardPressed(ThemeCard& card, const kit::MouseEvent& e) = 0;
    virtual void CardHovered(ThemeCard& card) = 0;
    virtual void PlayClicked(ThemeCard& card) = 0;
    virtual void PlayPressed(ThemeCard& card, const kit::MouseEvent& e) = 0;

protected:
    ~ThemeCardOwner() = default;
};

// Text is the entry's name, TagString its folder, Detail its Workshop id, Tag ThemeItems::ItemTag
// and TagFloat 1 while it downloads. Building the style is the list's call (as it adds the card),
// so each card sets its parts once, in styleApplied, instead of by style paths.
class ThemeCard final : public kit::ListBoxItem {
public:
    // owner: not owned, outlives the card. noPreviewText: what the card says until its picture
    // comes (translated).
    ThemeCard(ThemeCardOwner& owner, ThemeItems::TItemInfo entry, std::string noPreviewText);

    const ThemeItems::TItemInfo& entry() const { return m_entry; }

    // True the first time only: the caller then asks for the thumbnail.
    bool claimThumbnailRequest();
    // The picture as it came; an empty one leaves the card saying there is none.
    void setThumbnail(kit::Bitmap bitmap);

    void setPlayShown(bool shown);
    bool isPlayShown() const;
    void setFramed(bool framed);

protected:
    void styleApplied() override;
    void mouseDown(kit::MouseEvent& e) override;
    void mouseEnter() override;

private:
    ThemeCardOwner& m_owner;
    ThemeItems::TItemInfo m_entry;
    std::string m_noPreviewText;
    bool m_thumbnailRequested = false;
    // Parts of the style, owned through the tree; null until it is built.
    kit::Control* m_img = nullptr;
    kit::Control* m_noPreview = nullptr;
    kit::Control* m_frame = nullptr;
    kit::Control* m_play = nullptr;
};

} // namespace Lumivo
