// The designer's asset picker on a headless window, with the theme manager's recording host and
// a real assets folder: what it lists of its kind, how it searches, picks and closes, its menu.
#include "tests/engine/ManagerFixture.h"
#include "designer/FrmManageAssets.h"
#include "shared/KSettingIni.h"
#include "kit/widgets/CheckBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// Gives each test an empty Assets folder, kept with a trailing delimiter, and a settings file path
// in the temporary folder.
class FrmManageAssetsTest : public managertest::ManagerTest {
protected:
    FrmManageAssetsTest() {
        assetsPath = FileIO::WithTrailingDelimiter(temp / "Assets");
        settingsFile = temp / "designer.ini";
        EXPECT_TRUE(FileIO::CreateDirectoryTree(assetsPath));
    }
    // The picker goes first, before the state it was built on is torn down.
    ~FrmManageAssetsTest() override { picker.reset(); }

    // Each asset is a folder holding item.json. The returned folder path ends with a delimiter,
    // which is the form the pick callback and the menu calls report.
    std::string AddAsset(const std::string& folderName, const std::string& json) {
        const std::string folder = FileIO::WithTrailingDelimiter(assetsPath + folderName);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "item.json", json));
        return folder;
    }
    // Replaces any earlier picker. Setup holds the address of assetsPath, so that member must
    // outlive the picker. The scan is finished before returning, so the list is already filled.
    Tessary::TFrmManageAssets& OpenPicker(const std::string& kind = "particle") {
        picker = std::make_unique<Tessary::TFrmManageAssets>(
            services, timers, host, dialogs, Tessary::TFrmManageAssets::Setup{kind, settingsFile, &assetsPath});
        picker->onPick = [this](const std::string& kind, const std::string& folder) {
            picks.push_back(kind + " " + folder);
            // The returned value tells the picker whether the pick took.
            return pickAdds;
        };
        picker->Show();
        FinishScan();
        return *picker;
    }
    kit::HeadlessWindow& PickerWindow() { return kit::HeadlessWindow::of(picker->form()); }
    template <class T = kit::Control> T& InPicker(std::string_view name) {
        kit::Control* found = picker->form().root().findDescendant(name);
        EXPECT_TRUE(found) << name;
        // A control of another type makes the reference cast throw std::bad_cast.
        return dynamic_cast<T&>(*found);
    }
    kit::ListBox& AssetList() { return InPicker<kit::ListBox>("lbox"); }
    // The listed titles in alphabetical order: the list's own is newest first, and the assets
    // here are written within moments of each other.
    Lines Listed() {
        Lines titles;
        for (const kit::ListBoxItem* item : AssetList().items())
            titles.push_back(item->text());
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    kit::ListBoxItem& AssetCard(std::string_view title) {
        for (kit::ListBoxItem* item : AssetList().items())
            if (item->text() == title)
                return *item;
        // The failure is recorded, and the first card stands in so that the caller can go on.
        ADD_FAILURE() << "no card " << title;
        return *AssetList().item(0);
    }
    void ClickPlay(std::string_view title) {
        kit::ListBoxItem& card = AssetCard(title);
        Advance(1000); // no double click with a click before
        PickerWindow().move({1, 1}); // from elsewhere, so that the card sees the mouse come
        PickerWindow().move(Centre(card));
        kit::Control* play = card.findStyleResource("imgPlay");
        // A failed assertion here returns only from ClickPlay.
        ASSERT_TRUE(play && play->isVisible()) << "the pick picture shows on the card under the mouse";
        PickerWindow().click(Centre(*play));
    }

    std::string assetsPath;
    std::string settingsFile;
    std::unique_ptr<Tessary::TFrmManageAssets> picker;
    Lines picks;
    // What onPick answers. False acts as a failed copy.
    bool pickAdds = true;
};

// The kind matches without case, "screen" counts as particle, and folders with broken JSON or no
// item.json are left out.
TEST_F(FrmManageAssetsTest, OnlyAssetsOfThePickersKindAreListedTheOldKindsAsTheirNewOnes) {
    AddAsset("rain", R"({"kind": "particle", "name": "Rain"})");
    AddAsset("snow", R"({"kind": "Particle", "name": "Snow"})");
    AddAsset("old", R"({"kind": "screen", "name": "Old Stars"})");
    AddAsset("ripple", R"({"kind": "mouseDown", "name": "Ripple"})");
    AddAsset("broken", R"({"kind": "particle", )");
    EXPECT_TRUE(FileIO::CreateDirectoryTree(assetsPath + "empty"));
    OpenPicker();
    EXPECT_EQ(Listed(), (Lines{"Old Stars", "Rain", "Snow"}));
    EXPECT_EQ(InPicker<kit::Label>("lbFilter").text(), "3 entries");
    EXPECT_EQ(PickerWindow().caption(), "Manage Particle");
    // No card is selected and none shows its frame.
    EXPECT_EQ(AssetList().selected(), nullptr) << "nothing is preselected";
    for (kit::ListBoxItem* item : AssetList().items())
        EXPECT_FALSE(item->findStyleResource("rcframe")->isVisible()) << item->text();

    picker.reset();
    OpenPicker("mouseDown");
    EXPECT_EQ(Listed(), (Lines{"Ripple"}));
    // The caption capitalises only the kind's first letter, so "mouseDown" becomes "Mousedown".
    EXPECT_EQ(PickerWindow().caption(), "Manage Mousedown");
}

TEST_F(FrmManageAssetsTest, CardsShowTheTranslatedNameAndTheSearchFindsEitherName) {
    const std::string file = temp / "de.txt";
    // Translations are key=value lines under [Lang]. The entry with %s translates the count label.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "[Lang]\nRain=Regen\nSnow=Schnee\n%s entries=%s Eintraege\n"));
    // The language file path is a static setting, and this test does not set it back.
    KLang::LangIniFilePath = file;
    AddAsset("rain", R"({"kind": "particle", "name": "Rain"})");
    AddAsset("snow", R"({"kind": "particle", "name": "Snow"})");
    OpenPicker();
    EXPECT_EQ(Listed(), (Lines{"Regen", "Schnee"}));
    EXPECT_EQ(InPicker<kit::Label>("lbFilter").text(), "2 Eintraege");

    const struct {
        std::string search;
        Lines listed;
    } cases[] = {{"regen", {"Regen"}}, {"SNOW", {"Schnee"}}, {"n", {"Regen", "Schnee"}}, {"hail", {}}};
    for (const auto& c : cases) {
        InPicker<kit::Edit>("edtSearch").setText(c.search);
        // Advancing 1000 ms lets the search take effect before the list is read.
        Advance(1000);
        EXPECT_EQ(Listed(), c.listed) << c.search;
    }
}

TEST_F(FrmManageAssetsTest, APickGoesToTheDesignerAndClosesThePickerOnlyWithAutoCloseAndSuccess) {
    const std::string rain = AddAsset("rain", R"({"kind": "particle", "name": "Rain"})");
    OpenPicker();
    ASSERT_TRUE(picker->autoClose()) << "on by default";

    pickAdds = false; // the copy failed: the picker stays for another try
    ClickPlay("Rain");
    EXPECT_EQ(picks, (Lines{"particle " + rain}));
    EXPECT_TRUE(picker->form().isVisible());

    pickAdds = true;
    ClickPlay("Rain"); // the same asset again: a second instance
    EXPECT_EQ(picks.size(), 2u);
    // With AutoClose on, a successful pick hides the picker.
    EXPECT_FALSE(picker->form().isVisible());

    picker->Show();
    FinishScan();
    // Unchecking is saved to the settings file at once as "0".
    InPicker<kit::CheckBox>("chbAutoclose").setChecked(false);
    EXPECT_EQ(KSettingIni::ReadIniString(settingsFile, "ManageAsset", "AutoClose", ""), "0");
    ClickPlay("Rain");
    EXPECT_EQ(picks.size(), 3u);
    EXPECT_TRUE(picker->form().isVisible()) << "stays open without AutoClose";

    picker.reset();
    OpenPicker();
    EXPECT_FALSE(InPicker<kit::CheckBox>("chbAutoclose").isChecked()) << "the setting survives";
}

TEST_F(FrmManageAssetsTest, TheItemMenuOffersOnlyDeleteBrowseAndRefresh) {
    const std::string rain = AddAsset("rain", R"({"kind": "particle", "name": "Rain"})");
    // Even with this flag set, the menu lists only the three items checked below.
    host.steamInited = true;
    OpenPicker();
    // The recording host answers the next menu with this item.
    host.choose = "Browse Local Files";
    PickerWindow().click(Centre(AssetCard("Rain")), kit::MouseButton::Right);
    ASSERT_FALSE(host.menus.empty());
    EXPECT_EQ(host.menus.back(), (Lines{"Delete", "Browse Local Files", "Refresh"}));
    // Browse opens the card's own asset folder.
    EXPECT_EQ(host.calls.back(), "OpenFolder " + rain);

    // Confirming the question recycles the folder, and the list and the count update without
    // another scan.
    dialogs.messageAnswers = {kit::ModalResult::OK};
    host.choose = "Delete";
    PickerWindow().click(Centre(AssetCard("Rain")), kit::MouseButton::Right);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Remove \"Rain\"?");
    EXPECT_EQ(host.calls.back(), "RecycleFolder " + rain);
    EXPECT_EQ(Listed(), Lines{});
    EXPECT_EQ(InPicker<kit::Label>("lbFilter").text(), "0 entries");
}

TEST_F(FrmManageAssetsTest, EveryShowingScansAgainAndTheCreateAndMonitorButtonsStayHidden) {
    AddAsset("rain", R"({"kind": "particle", "name": "Rain"})");
    OpenPicker();
    EXPECT_FALSE(InPicker("btNew").isVisible());
    EXPECT_FALSE(InPicker("btSelMonitor").isVisible());
    picker->form().close();
    AddAsset("snow", R"({"kind": "particle", "name": "Snow"})");
    // Showing the picker again scans again, so the asset added while it was closed is listed.
    picker->Show();
    FinishScan();
    EXPECT_EQ(Listed(), (Lines{"Rain", "Snow"}));
}

} // namespace
