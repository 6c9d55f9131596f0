// What the user does to the Installed list's items: apply a theme (double click, "Select", the
// play picture), delete, export, open its folder, edit, submit, the pop-up menus and the keys.
// Entries without a folder (Workshop items still downloading) are never applied, opened,
// exported, edited or submitted.
#include "FileIO.h"
#include "FrmManageThemesImpl.h"
#include "KLang.h"
#include "kStrings.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/TabControl.h"
#include "uCfg.h"

#include <string>
#include <vector>

namespace Lumivo {

namespace {

// In listKeyDown, F8 submits the selected card and F9 with Ctrl+Alt uploads to the gallery.
constexpr int kKeyF8 = 0x77;
constexpr int kKeyF9 = 0x78;
// Card tags: a tag of 1 makes Delete unsubscribe instead of recycling, and only a tag of 0 may be
// submitted to the Workshop.
constexpr int kTagSteam = 1;
constexpr int kTagSubmittable = 0;

// A folder path of only whitespace counts as none.
bool HasFolder(const ThemeCard& card) {
    return !kStrings::Trim(card.entry().folderPath).empty();
}

} // namespace

// Every item Updatelist adds is a ThemeCard, which is what makes this cast hold.
ThemeCard* TFrmManageThemes::Impl::selectedCard() const {
    return static_cast<ThemeCard*>(lbox->selected());
}

// ---- asking the user

bool TFrmManageThemes::Impl::ask(const std::string& question) {
    // Returns true only when OK closes the dialog; Cancel or any other result counts as no.
    kit::MessageRequest request;
    request.text = question;
    request.caption = KLang::lang(uCfg::AppTitle);
    request.icon = kit::MessageIcon::Question;
    request.buttons = kit::MessageButtons::OKCancel;
    request.owner = form.window().handle();
    request.topmost = true;
    return dialogs.message(request) == kit::ModalResult::OK;
}

void TFrmManageThemes::Impl::tell(const std::string& message) {
    // The same modal box as ask, but with the default icon and buttons, and its result is ignored.
    kit::MessageRequest request;
    request.text = message;
    request.caption = KLang::lang(uCfg::AppTitle);
    request.owner = form.window().handle();
    request.topmost = true;
    dialogs.message(request);
}

// ---- apply

void TFrmManageThemes::Impl::applyCard(const ThemeCard& card) {
    // Entries without a folder are ignored silently.
    if (HasFolder(card))
        host.SetTheme(card.entry().folderPath, curMonitorIndex);
}

void TFrmManageThemes::Impl::PlayClicked(ThemeCard& card) {
    if (isIniting || !HasFolder(card))
        return;
    // The folder and the time are kept so the double click that follows is not applied again
    // (playJustApplied), and so hovering does not show this card's play picture again.
    curPlayItemFolderName = card.entry().folderPath;
    playClickedMs = form.services().clock.milliseconds();
    card.setPlayShown(false);
    host.SetTheme(curPlayItemFolderName, curMonitorIndex);
}

// A double click whose first click was on the play picture: that click applied the theme already.
bool TFrmManageThemes::Impl::playJustApplied(const ThemeCard& card) const {
    // Example: with a 500 ms double-click time, a play click at 1000 ms and a double click at 1400
    // ms give 400 <= 500, so true; a double click at 1600 ms gives false.
    return kStrings::eq(card.entry().folderPath, curPlayItemFolderName) &&
           form.services().clock.milliseconds() - playClickedMs <= form.services().input.doubleClickMs;
}

void TFrmManageThemes::Impl::CardHovered(ThemeCard& card) {
    if (ThemeCard* previous = hovered(); previous && previous != &card)
        previous->setPlayShown(false);
    hoveredCard = &card;
    // The token lets later code tell whether the hovered card still exists.
    hoveredAlive = card.token();
    card.setPlayShown(HasFolder(card) && !kStrings::eq(card.entry().folderPath, curPlayItemFolderName));
}

// ---- item actions

void TFrmManageThemes::Impl::deleteCard(ThemeCard& card) {
    // The question is built and the token taken before the modal ask, during which the card may be
    // removed. A dead token afterwards ends the action.
    const bool steam = card.tag() == kTagSteam;
    const std::string question = steam ? kStrings::FormatS(KLang::lang("UnSubscribe \"%s\"?"), {card.text()})
                                       : kStrings::FormatS(KLang::lang("Remove %s?"), {card.text()});
    const kit::AliveToken alive = card.token();
    if (!ask(question) || !alive.isAlive())
        return;
    if (steam) {
        // A blank id sends no unsubscribe, but the card is still taken off the list below.
        if (const std::string id = kStrings::Trim(card.detail()); !id.empty())
            host.Unsubscribe(id);
    } else if (const auto target = ThemeItems::ActionFolder(card.tagString(), uCfg::ThemesPath)) {
        host.RecycleFolder(target->folder);
    }
    // Gone from the scanned entries too, so a search or sort before the next scan does not bring it back.
    std::erase_if(mItemList, [&entry = card.entry()](const ThemeItems::TItemInfo& item) {
        return item.folderPath == entry.folderPath && item.steamID == entry.steamID;
    });
    // Removed from the list box only after the entry is gone from mItemList; the count label then
    // follows the list box.
    lbox->removeItem(card.itemIndex());
    lbFilter->setText(ThemeItems::CountText(lbox->count()));
}

// The folder the action takes, reporting it when it is gone; nothing for entries without one.
std::optional<ThemeItems::ActionTarget> TFrmManageThemes::Impl::existingTarget(const ThemeCard& card) {
    // Entries without a folder end silently. Only a folder that resolves to nothing or no longer
    // exists is reported, naming the resolved folder or else the raw tag string.
    if (!HasFolder(card))
        return std::nullopt;
    auto target = ThemeItems::ActionFolder(card.tagString(), uCfg::ThemesPath);
    if (target && FileIO::DirectoryExists(target->folder))
        return target;
    tell("Can not found folder " + (target ? target->folder : card.tagString()));
    return std::nullopt;
}

void TFrmManageThemes::Impl::exportCard(const ThemeCard& card) {
    const auto target = existingTarget(card);
    if (!target)
        return;
    // The result may arrive after the form has closed, so the form token guards the message. Only
    // a failed export is reported.
    host.ExportTheme(*target, [this, alive = form.token(), folder = target->folder](bool written) {
        if (alive.isAlive() && !written)
            tell(kStrings::FormatS(KLang::lang("No package was written for %s"), {folder}));
    });
}

void TFrmManageThemes::Impl::openCardFolder(const ThemeCard& card) {
    // Unlike export and submit, opening and editing do not check that the folder still exists.
    if (!HasFolder(card))
        return;
    if (const auto target = ThemeItems::ActionFolder(card.tagString(), uCfg::ThemesPath))
        host.OpenFolder(target->folder);
}

void TFrmManageThemes::Impl::editCard(const ThemeCard& card) {
    if (!HasFolder(card))
        return;
    if (const auto target = ThemeItems::ActionFolder(card.tagString(), uCfg::ThemesPath))
        host.EditTheme(target->folder);
}

// Only the user's own themes go to the Workshop, and only while Steam runs.
bool TFrmManageThemes::Impl::maySubmit(const ThemeCard& card) const {
    return card.tag() == kTagSubmittable && HasFolder(card) && host.IsSteamInited();
}

void TFrmManageThemes::Impl::submitCard(const ThemeCard& card) {
    // The eligibility test comes first, so a card that may not be submitted never triggers the
    // missing-folder message.
    if (!maySubmit(card))
        return;
    if (const auto target = existingTarget(card))
        host.SubmitToWorkshop(target->folder);
}

void TFrmManageThemes::Impl::uploadToGallery(bool everyListed) {
    // Entries without a folder (Workshop items still downloading) have nothing to upload.
    std::vector<ManagerHost::GalleryUploadSource> themes;
    // With everyListed, every card the list shows is taken, which after a search means only the
    // matching ones. Otherwise only the selected cards are taken.
    for (const kit::ListBoxItem* item : lbox->items())
        if (everyListed || item->isSelected())
            if (const auto target = ThemeItems::ActionFolder(item->tagString(), uCfg::ThemesPath))
                themes.push_back({item->text(), target->folder});
    // No host call for an empty set.
    if (!themes.empty())
        host.UploadToGallery(themes);
}

// ---- menus

void TFrmManageThemes::Impl::prepareItemMenu(ThemeCard& card) {
    // The card and its token are kept for runMenuItem, which runs after the menu closes.
    menuCard = &card;
    menuCardAlive = card.token();
    const bool steam = card.tag() == kTagSteam;
    pmitem.setCaption(kMiDel, KLang::lang(steam ? "UnSubscribe" : "Delete"));
    pmitem.setVisible(kMiSubmitWS, card.tag() == kTagSubmittable && host.IsSteamInited());
}

void TFrmManageThemes::Impl::prepareRefreshMenu() {
    const kit::TabItem* active = tabs->activeTab();
    // On any other tab, both items stay hidden.
    pmrefresh.setVisible(kMiRefresh2, active == tabInstalled);
    pmrefresh.setVisible(kMiRefreshWs, active == tabWorkShop);
}

// The host shows the menu; the chosen item runs here, unless the form went meanwhile.
void TFrmManageThemes::Impl::popup(kit::Menu& menu, kit::PointF screen) {
    const kit::AliveToken alive = form.token();
    // Choosing may run a modal loop in the host. A result of 0 means nothing was chosen, and if
    // the form went meanwhile, nothing runs.
    const kit::MenuItem::Id chosen = host.ChoosePopupItem(menu, screen);
    if (alive.isAlive() && chosen != 0)
        menu.invoke(chosen);
}

void TFrmManageThemes::Impl::runMenuItem(kit::MenuItem::Id id) {
    // The refresh items need no card, so they run before the card check.
    if (id == kMiRefresh || id == kMiRefresh2) {
        self.miRefreshClick();
        return;
    }
    if (id == kMiRefreshWs) {
        refreshWorkshop();
        return;
    }
    // Only the card of the last prepared item menu, and only while it still exists.
    ThemeCard* card = menuCardAlive.isAlive() ? menuCard : nullptr;
    if (!card)
        return;
    switch (id) {
    // Apply, edit and open folder are refused while the list is being built; delete, export and
    // submit are not.
    case kMiAdd:
        if (!isIniting)
            applyCard(*card);
        break;
    case kMiEdit:
        if (!isIniting)
            editCard(*card);
        break;
    case kMiDel:
        deleteCard(*card);
        break;
    case kMiPackage:
        exportCard(*card);
        break;
    case kMiOpenFolder:
        if (!isIniting)
            openCardFolder(*card);
        break;
    case kMiSubmitWS:
        submitCard(*card);
        break;
    default:
        break;
    }
}

// ---- mouse and keys

void TFrmManageThemes::Impl::CardPressed(ThemeCard& card, const kit::MouseEvent& e) {
    // Only the right button selects the card and opens its menu at the press's screen point.
    if (isIniting || e.button != kit::MouseButton::Right)
        return;
    lbox->setItemIndex(card.itemIndex());
    prepareItemMenu(card);
    popup(pmitem, card.localToScreen(e.point));
}

void TFrmManageThemes::Impl::PlayPressed(ThemeCard& card, const kit::MouseEvent& e) {
    if (isIniting)
        return;
    // Any button selects the card; only the right one also opens the menu.
    lbox->setItemIndex(card.itemIndex());
    if (e.button != kit::MouseButton::Right)
        return;
    prepareItemMenu(card);
    popup(pmitem, card.localToScreen(e.point));
}

// A right press on the list's empty area.
void TFrmManageThemes::Impl::listMouseDown(const kit::MouseEvent& e) {
    // Ignored while the list is being built, like the card presses.
    if (isIniting || e.button != kit::MouseButton::Right)
        return;
    prepareRefreshMenu();
    popup(pmrefresh, lbox->localToScreen(e.point));
}

void TFrmManageThemes::Impl::listKeyDown(kit::KeyEvent& e) {
    // F8 submits unless Ctrl and Alt are both held. F9 uploads only with both held: with Shift
    // added, every listed card is uploaded, otherwise the selection.
    const bool ctrlAlt = e.shift.contains(kit::ShiftKey::Ctrl) && e.shift.contains(kit::ShiftKey::Alt);
    if (e.key == kKeyF8 && !ctrlAlt) {
        if (ThemeCard* card = selectedCard())
            submitCard(*card);
    } else if (e.key == kKeyF9 && ctrlAlt) {
        uploadToGallery(e.shift.contains(kit::ShiftKey::Shift));
    } else {
        // Other keys leave handled unset, so the event goes on.
        return;
    }
    e.handled = true;
}

} // namespace Lumivo
