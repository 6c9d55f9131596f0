// The theme manager's item actions: apply, delete, export, open, edit, submit, the pop-up menus'
// rules, the list's keys and the close question.
#include "tests/engine/ManagerFixture.h"
#include "kit/widgets/Label.h"

namespace managertest {
namespace {

using Lines = std::vector<std::string>;

// Theme files get write times a few days after this base, so Sea is newer than Kept; the list
// order checked in the upload test follows from it.
constexpr long long kOld = 1'700'000'000;
constexpr long long kDay = 24 * 3600;
// Windows virtual-key codes for F8 and F9.
constexpr int kF8 = 0x77;
constexpr int kF9 = 0x78;

// The item menu of a local theme while Steam runs; the menu test derives the other menus from it.
const Lines kLocalMenu{"Select", "Edit", "Delete", "Export", "Open Folder", "Refresh", "Submit to WorkShop"};

// Themes of each kind: a local one, one the author keeps off the Workshop, an installed
// Workshop item and one still downloading (no folder yet).
class ManagerActionsTest : public ManagerTest {
protected:
    // Lake lives in its own Workshop folder outside the themes folder and is only known through
    // host.subscribed; Storm has no folder and gets its title from the names file, which the form
    // reads when it is made, so it is written here before any test opens the form.
    ManagerActionsTest() {
        sea = AddTheme("sea", "Sea", kOld + 3 * kDay);
        kept = AddTheme("kept", "Kept", kOld + 2 * kDay, R"(, "doNotSubmitToWorkshop": true)");
        const std::string lake = FileIO::WithTrailingDelimiter(temp / "workshop/77");
        EXPECT_TRUE(FileIO::CreateDirectoryTree(lake));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(lake + "theme.json", R"({"information": {"name": "Lake"}})"));
        lakeFolder = lake;
        host.steamInited = true;
        host.subscribed = {{"77", "installed", temp / "workshop/77"}, {"42", "downloading", ""}};
        WriteNames(R"([{"id": "42", "title": "Storm"}])");
    }

    std::string sea;
    std::string kept;
    std::string lakeFolder;
};

TEST_F(ManagerActionsTest, DoubleClickSelectAndThePlayPictureApplyTheTheme) {
    Open();
    DoubleClick(Card("Sea"));
    ChooseFromMenu(Card("Kept"), "Select");
    EXPECT_EQ(TakeCalls(), (Lines{"SetTheme " + sea + " 0", "SetTheme " + kept + " 0"}));

    Lumivo::ThemeCard& seaCard = Card("Sea");
    Window().move(Centre(seaCard));
    ASSERT_TRUE(seaCard.isPlayShown());
    Window().click(Centre(*seaCard.findStyleResource("imgPlay")));
    EXPECT_EQ(TakeCalls(), (Lines{"SetTheme " + sea + " 0"}));
    EXPECT_FALSE(seaCard.isPlayShown());

    Window().move(Centre(Card("Kept")));
    EXPECT_TRUE(Card("Kept").isPlayShown());
    Window().move(Centre(seaCard));
    EXPECT_FALSE(seaCard.isPlayShown()); // the theme just played
    EXPECT_FALSE(Card("Kept").isPlayShown());

    // Over the empty list below the cards and back onto one.
    Window().move(Centre(Card("Kept")));
    const kit::PointF kept = Centre(Card("Kept"));
    Window().move({kept.x, kept.y + 2 * 146});
    Window().move({kept.x + 10, kept.y + 2 * 146});
    EXPECT_FALSE(Card("Kept").isPlayShown());
    Window().move(Centre(Card("Kept")));
    EXPECT_TRUE(Card("Kept").isPlayShown());
}

// A double click on the play picture applies once; a later double click on the card again.
TEST_F(ManagerActionsTest, ADoubleClickOnThePlayPictureAppliesOnce) {
    Open();
    Lumivo::ThemeCard& seaCard = Card("Sea");
    Window().move(Centre(seaCard));
    ASSERT_TRUE(seaCard.isPlayShown());
    DoubleClick(*seaCard.findStyleResource("imgPlay"));
    EXPECT_EQ(TakeCalls(), (Lines{"SetTheme " + sea + " 0"}));

    // Moves the manual clock 1000 ms on, so the clicks on the card start a fresh pair instead of
    // joining the ones on the play picture.
    Advance(1000);
    DoubleClick(seaCard);
    EXPECT_EQ(TakeCalls(), (Lines{"SetTheme " + sea + " 0"}));
}

// A list rebuilt while the item menu shows (a refresh arriving) leaves the choice acting on
// nothing rather than on whichever item is selected afterwards.
TEST_F(ManagerActionsTest, AMenuChoiceActsOnlyOnTheItemItWasOpenedOn) {
    Open();
    // Rebuilds the list from inside ChoosePopupItem, after the menu was opened on Kept but before
    // the choice is returned to the form.
    host.whileMenuShows = [this] { manager->Updatelist(); };
    ChooseFromMenu(Card("Kept"), "Select");
    EXPECT_EQ(TakeCalls(), Lines{});
}

// Entries without a folder (a Workshop item still downloading) are never applied, opened,
// exported, edited or submitted: the themes folder itself must not be taken for theirs.
TEST_F(ManagerActionsTest, AnEntryWithoutAFolderIsNeverActedOn) {
    Open();
    Lumivo::ThemeCard& storm = Card("Storm");
    DoubleClick(storm);
    // Each of these choices, like the double click, the hover and F8 below, must end without a
    // host call and without a message.
    for (const char* caption : {"Select", "Open Folder", "Export", "Edit"})
        ChooseFromMenu(storm, caption);
    Window().move(Centre(storm));
    EXPECT_FALSE(storm.isPlayShown());
    List().setFocus();
    Window().keyDown(kF8);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ManagerActionsTest, OpenFolderEditAndExportActOnTheItemsOwnFolder) {
    Open();
    ChooseFromMenu(Card("Lake"), "Open Folder");
    ChooseFromMenu(Card("Sea"), "Edit");
    ChooseFromMenu(Card("Lake"), "Export");
    // A Workshop item is exported from its own folder under its id as the name.
    EXPECT_EQ(TakeCalls(),
              (Lines{"OpenFolder " + lakeFolder, "EditTheme " + sea, "ExportTheme " + lakeFolder + " 77"}));
    EXPECT_TRUE(dialogs.messages.empty());

    // The host then reports through its callback that nothing was written, which the form answers
    // with an OK-only message naming the folder.
    host.exportWrites = false;
    ChooseFromMenu(Card("Sea"), "Export");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, kit::MessageButtons::OK);
    EXPECT_EQ(dialogs.messages[0].text, "No package was written for " + sea);
    TakeCalls();
}

TEST_F(ManagerActionsTest, ExportAndSubmitReportAFolderThatIsGone) {
    Open();
    // The scan already listed Sea, so only the checks made at the moment of the action find the
    // folder gone; neither action reaches the host.
    std::filesystem::remove_all(std::filesystem::path(temp / "Themes/sea"));
    ChooseFromMenu(Card("Sea"), "Export");
    ChooseFromMenu(Card("Sea"), "Submit to WorkShop");
    EXPECT_TRUE(host.calls.empty());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Can not found folder " + sea);
    EXPECT_EQ(dialogs.messages[1].text, "Can not found folder " + sea);
}

struct DeleteCase {
    const char* title;
    kit::ModalResult answer;
    const char* question;
    bool acts;
};

TEST_F(ManagerActionsTest, DeleteAsksThenRecyclesALocalThemeOrUnsubscribesAWorkshopItem) {
    // The cases run in order on one list: Sea is kept by Cancel and then recycled, Lake likewise
    // unsubscribed, and Storm unsubscribed by id although it has no folder.
    const DeleteCase cases[] = {
        {"Sea", kit::ModalResult::Cancel, "Remove Sea?", false},
        {"Sea", kit::ModalResult::OK, "Remove Sea?", true},
        {"Lake", kit::ModalResult::Cancel, "UnSubscribe \"Lake\"?", false},
        {"Lake", kit::ModalResult::OK, "UnSubscribe \"Lake\"?", true},
        {"Storm", kit::ModalResult::OK, "UnSubscribe \"Storm\"?", true},
    };
    const std::map<std::string, std::string> action{
        {"Sea", "RecycleFolder " + sea}, {"Lake", "Unsubscribe 77"}, {"Storm", "Unsubscribe 42"}};
    Open();
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.acts ? " OK" : " Cancel"));
        const int before = List().count();
        dialogs.messages.clear();
        dialogs.messageAnswers = {c.answer};
        // A local theme's menu calls the removal Delete, a Workshop item's UnSubscribe.
        ChooseFromMenu(Card(c.title), c.title == std::string("Sea") ? "Delete" : "UnSubscribe");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.question);
        EXPECT_EQ(dialogs.messages[0].buttons, kit::MessageButtons::OKCancel);
        EXPECT_EQ(TakeCalls(), c.acts ? Lines{action.at(c.title)} : Lines{});
        EXPECT_EQ(List().count(), c.acts ? before - 1 : before);
        EXPECT_EQ(Find<kit::Label>("lbFilter").text(), "All " + std::to_string(List().count()));
    }
}

struct MenuCase {
    const char* title;
    bool steam;
    Lines shown;
};

TEST_F(ManagerActionsTest, TheItemMenuOffersWhatTheEntryAllows) {
    // Workshop items swap Delete for UnSubscribe and lose the submit entry; Kept loses it through
    // doNotSubmitToWorkshop, Sea only while Steam is off.
    Lines steamMenu = kLocalMenu;
    steamMenu[2] = "UnSubscribe";
    steamMenu.pop_back();
    Lines withoutSubmit = kLocalMenu;
    withoutSubmit.pop_back();
    const MenuCase cases[] = {
        {"Sea", true, kLocalMenu},
        {"Sea", false, withoutSubmit},
        {"Kept", true, withoutSubmit},
        {"Lake", true, steamMenu},
    };
    Open();
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.steam ? " with Steam" : " without Steam"));
        host.steamInited = c.steam;
        host.menus.clear();
        // An empty caption chooses nothing, so the menu only gets recorded, yet the right press
        // must still select the card.
        ChooseFromMenu(Card(c.title), "");
        ASSERT_EQ(host.menus.size(), 1u);
        EXPECT_EQ(host.menus[0], c.shown);
        EXPECT_EQ(List().selected(), &Card(c.title));
    }
}

TEST_F(ManagerActionsTest, TheEmptyAreaOffersTheRefreshOfTheInstalledTab) {
    Open();
    // 10 px in from the list's bottom-right corner, checked below to lie under no card.
    const kit::PointF empty = List().localToAbsolute({List().width() - 10, List().height() - 10});
    ASSERT_EQ(List().itemByPoint(List().absoluteToLocal(empty)), nullptr);
    host.choose = "Refresh";
    Window().click(empty, kit::MouseButton::Right);
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.menus[0], (Lines{"Refresh"}));
    EXPECT_TRUE(host.background.empty());
    // The refresh queues its scan only after 200 ms: nothing at 199, one piece of work at 200.
    Advance(199);
    EXPECT_TRUE(host.background.empty());
    Advance(1);
    EXPECT_EQ(host.background.size(), 1u);
}

TEST_F(ManagerActionsTest, F8SubmitsUnderTheMenusRuleAndCtrlAltF9Uploads) {
    Open();
    List().setFocus();
    // Selects the card by its index in the list, then sends the key to the focused list.
    const auto press = [this](const char* title, int key, kit::ShiftState shift = {}) {
        List().setItemIndex(Card(title).itemIndex());
        Window().keyDown(key, shift);
    };
    // F8 follows the menu's submit rule: of these four presses only Sea with Steam running
    // submits.
    press("Sea", kF8);
    press("Kept", kF8);
    press("Lake", kF8);
    host.steamInited = false;
    press("Sea", kF8);
    EXPECT_EQ(TakeCalls(), (Lines{"SubmitToWorkshop " + sea}));

    // Ctrl+Alt+F9 uploads the selected theme alone; adding Shift uploads every entry that has a
    // folder.
    press("Kept", kF9, {kit::ShiftKey::Ctrl, kit::ShiftKey::Alt});
    press("Kept", kF9, {kit::ShiftKey::Ctrl, kit::ShiftKey::Alt, kit::ShiftKey::Shift});
    // Every entry with a folder in the list's order (the Workshop item's descriptor is the newest),
    // as title and folder; the downloading Workshop entry "Storm" has none.
    EXPECT_EQ(TakeCalls(), (Lines{"UploadToGallery Kept=" + kept,
                                  "UploadToGallery Lake=" + lakeFolder + " Sea=" + sea + " Kept=" + kept}));
}

TEST_F(ManagerActionsTest, TheToolBarsButtonsCallTheEngine) {
    Open();
    // The New button asks the engine to create a wallpaper, and the filter button stays hidden on
    // this tab.
    Window().click(Centre(Find("btNew")));
    EXPECT_EQ(TakeCalls(), (Lines{"CreateWallpaper"}));
    EXPECT_FALSE(Find("btFilter").isVisible());
}

} // namespace
} // namespace managertest
