// The new-theme dialog on a headless form over real theme folders: the proposed name, the checks
// and their messages, the project it makes, opening a theme and the recent list.
#include "designer/FrmCreateTheme.h"
#include "designer/RecentProjects.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/NumberBox.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/shared/TempFolder.h"
#include "workshop/ThemeItems.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Tessary::TFrmCreateTheme;
constexpr char kBom[] = "\xEF\xBB\xBF";

class CreateThemeTest : public ::testing::Test {
protected:
    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }
    std::string Folder(const std::string& relative) { return temp / relative; }
    std::string MakeFolder(const std::string& relative) {
        const std::string folder = Folder(relative);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        return folder + Delim();
    }
    std::unique_ptr<TFrmCreateTheme> Dialog(int screenWidth = 2560, int screenHeight = 1440) {
        return std::make_unique<TFrmCreateTheme>(
            services, dialogs,
            Tessary::CreateThemeSetting{themes, recentFile, screenWidth, screenHeight});
    }
    template <class T> static T& Find(TFrmCreateTheme& dlg, std::string_view name) {
        kit::Control* found = dlg.form().root().findDescendant(name);
        EXPECT_NE(found, nullptr) << name;
        return *static_cast<T*>(found);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const kit::MessageRequest& m : dialogs.messages)
            texts.push_back(m.text);
        return texts;
    }
    std::vector<std::string> ThemeFolders() const {
        std::vector<std::string> names;
        for (const FileIO::DirEntry& e : FileIO::ListDirectory(themes))
            names.push_back(e.name);
        return names;
    }

    TempFolder temp;
    const std::string themes = temp / "Themes";
    const std::string recentFile = RecentProjects::RecentFile(temp / "Data");
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::FakeDialogs dialogs;
};

TEST_F(CreateThemeTest, ProposesTheFirstFreeNameAndTheScreensSizeInAModalToolWindow) {
    MakeFolder("Themes/New Wallpaper");
    MakeFolder("Themes/New Wallpaper1");
    auto dlg = Dialog();
    EXPECT_EQ(dlg->form().windowClass(), "FMTFrmCreateTheme");
    EXPECT_EQ(dlg->form().kind(), kit::FormKind::Tool);
    EXPECT_EQ(dlg->form().caption(), "New Wallpaper");
    EXPECT_EQ(Find<kit::Edit>(*dlg, "edName").text(), "New Wallpaper2");
    EXPECT_EQ(Find<kit::Edit>(*dlg, "edAuthor").text(), "");
    EXPECT_FALSE(dlg->IsShowing);

    kit::HeadlessWindow::of(dlg->form()).onModal = [&](kit::HeadlessWindow&) {
        EXPECT_TRUE(dlg->IsShowing);
        EXPECT_EQ(Find<kit::NumberBox>(*dlg, "edWidth").intValue(), 2560);
        EXPECT_EQ(Find<kit::NumberBox>(*dlg, "edHeight").intValue(), 1440);
        EXPECT_TRUE(Find<kit::Edit>(*dlg, "edName").isFocused());
        EXPECT_FALSE(Find<kit::Control>(*dlg, "grpRecent").isVisible()) << "no recent projects";
        kit::HeadlessWindow::of(dlg->form()).keyDown(kit::kKeyEscape);
    };
    EXPECT_EQ(dlg->ShowModal(), kit::ModalResult::Cancel);
    EXPECT_TRUE(dlg->folderPath.empty());
    EXPECT_TRUE(ThemeFolders().size() == 2u) << "Cancel makes nothing";
}

TEST_F(CreateThemeTest, EnterWalksTheFieldsDownToOk) {
    auto dlg = Dialog();
    dlg->FormShow();
    auto& window = kit::HeadlessWindow::of(dlg->form());
    for (const char* next : {"edAuthor", "edWidth", "edHeight", "btOK"}) {
        window.keyDown(kit::kKeyEnter);
        EXPECT_TRUE(Find<kit::Control>(*dlg, next).isFocused()) << next;
    }
    EXPECT_TRUE(ThemeFolders().empty()) << "walking creates nothing";
}

TEST_F(CreateThemeTest, OkMakesTheProjectWithItsThemeJsonInTheFixedMemberOrder) {
    auto dlg = Dialog(1366, 768);
    dlg->FormShow();
    Find<kit::Edit>(*dlg, "edName").setText("  Blue Sea ");
    Find<kit::Edit>(*dlg, "edAuthor").setText(" Ann ");
    dlg->btOKClick();

    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dlg->form().modalResult(), kit::ModalResult::OK);
    const std::string project = Folder("Themes/Blue Sea") + Delim();
    EXPECT_EQ(dlg->folderPath, project);
    EXPECT_EQ(Find<kit::Edit>(*dlg, "edName").text(), "Blue Sea");
    const std::string bytes = FileIO::ReadBytes(project + "theme.json").value_or("");
    ASSERT_TRUE(bytes.starts_with(kBom));
    const KJson::Json tree = KJson::Parse(std::string_view(bytes).substr(3)).tree.value_or(KJson::Json());
    EXPECT_EQ(tree.dump(),
              R"({"information":{"name":"Blue Sea","author":"Ann","link":"","ver":"1.0","width":1366,"height":768},)"
              R"("background":{},"effects":{"particles":{},"filters":{},"mouseTrack":{},"mouseDown":{},"visualizer":{}}})");

    // The theme manager's list takes the new project as it is.
    ThemeItems::ScanInputs inputs;
    inputs.themesPath = FileIO::WithTrailingDelimiter(themes);
    const std::vector<ThemeItems::TItemInfo> listed = ThemeItems::ScanThemes(inputs);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().name, "Blue Sea");
    EXPECT_EQ(listed.front().author, "Ann");
    EXPECT_EQ(listed.front().folderPath, project);
}

TEST_F(CreateThemeTest, RefusedNamesSayWhyKeepTheDialogOpenAndChangeNothing) {
    const std::string existing = MakeFolder("Themes/Sea");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(existing + "theme.json", "{\"mine\":1}"));
    struct Case {
        const char* typed;
        const char* shown; // the field afterwards
        const char* message;
    };
    for (const Case& c : {Case{"   ", "", "Please input Wallpaper name"},
                          Case{" Sea ", "Sea", "Wallpaper name already exists"},
                          Case{"..", "..", "Please input a valid Wallpaper name"}}) {
        dialogs.messages.clear();
        auto dlg = Dialog();
        dlg->FormShow();
        auto& name = Find<kit::Edit>(*dlg, "edName");
        Find<kit::Control>(*dlg, "btOK").setFocus();
        name.setText(c.typed);
        dlg->btOKClick();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.typed;
        EXPECT_EQ(name.text(), c.shown) << c.typed;
        EXPECT_TRUE(name.isFocused()) << c.typed;
        EXPECT_EQ(dlg->form().modalResult(), kit::ModalResult::None) << c.typed;
        EXPECT_TRUE(dlg->folderPath.empty()) << c.typed;
    }
    EXPECT_EQ(ThemeFolders(), std::vector<std::string>{"Sea"});
    EXPECT_EQ(FileIO::ReadBytes(existing + "theme.json").value_or(""), "{\"mine\":1}");
}

TEST_F(CreateThemeTest, ACharacterNotAllowedInFileNamesBecomesAnUnderscore) {
    auto dlg = Dialog();
    for (const char* typed : {"Sea\\Sky", "Sea/Sky"}) {
        Find<kit::Edit>(*dlg, "edName").setText(typed);
        dlg->btOKClick();
        EXPECT_EQ(Find<kit::Edit>(*dlg, "edName").text(), "Sea_Sky") << typed;
    }
    EXPECT_EQ(dlg->folderPath, Folder("Themes/Sea_Sky") + Delim());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Wallpaper name already exists"}) << "the second try";
}

TEST_F(CreateThemeTest, AFolderThatCannotBeMadeIsNamedInTheMessage) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(themes, "a file where the themes folder should be"));
    auto dlg = Dialog();
    Find<kit::Edit>(*dlg, "edName").setText("Sea");
    dlg->btOKClick();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Can not create folder: " + themes + Delim() + "Sea"});
    EXPECT_TRUE(dlg->folderPath.empty());
    EXPECT_EQ(FileIO::ReadBytes(themes).value_or(""), "a file where the themes folder should be");
}

TEST_F(CreateThemeTest, OpenWallpaperTakesTheFolderOfAChosenThemeJsonOnly) {
    const std::string sea = MakeFolder("Themes/Sea");
    struct Case {
        std::optional<std::string> chosen;
        std::string folder;
    };
    for (const Case& c : {Case{std::nullopt, ""}, Case{sea + "other.json", ""}, Case{sea + "THEME.JSON", sea},
                          Case{sea + "theme.json", sea}}) {
        auto dlg = Dialog();
        dialogs.pathAnswers.push_back(c.chosen);
        dlg->btOpenClick();
        EXPECT_EQ(dlg->folderPath, c.folder) << c.chosen.value_or("(cancelled)");
        EXPECT_EQ(dlg->form().modalResult(), c.folder.empty() ? kit::ModalResult::None : kit::ModalResult::OK);
    }
    ASSERT_FALSE(dialogs.opens.empty());
    EXPECT_EQ(dialogs.opens[0].initialFolder, themes);
    EXPECT_EQ(dialogs.opens[0].fileName, "theme.json");
    ASSERT_EQ(dialogs.opens[0].filters.size(), 1u);
    EXPECT_EQ(dialogs.opens[0].filters[0].name, "Theme");
    EXPECT_EQ(dialogs.opens[0].filters[0].patterns, "*.json");
}

TEST_F(CreateThemeTest, RecentProjectsAreListedPickedAndCleared) {
    const std::string sea = MakeFolder("Themes/Sea");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(sea + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    const std::string lake = MakeFolder("Elsewhere/Lake");
    for (const std::string& folder : {sea, Folder("Themes/Gone") + Delim(), lake})
        ASSERT_TRUE(RecentProjects::AddRecentProject(recentFile, folder).written);

    auto dlg = Dialog();
    dlg->FormShow();
    EXPECT_EQ(dlg->recentFolders(), (std::vector<std::string>{lake, sea}));
    EXPECT_EQ(dlg->recentTitles(), (std::vector<std::string>{"unknown", "Blue Sea"}));
    EXPECT_TRUE(Find<kit::Control>(*dlg, "grpRecent").isVisible());

    ASSERT_TRUE(FileIO::RemoveTree(lake));
    dlg->RecentRowClick(0);
    EXPECT_EQ(dlg->form().modalResult(), kit::ModalResult::None) << "deleted since the list was filled";
    dlg->RecentRowClick(1);
    EXPECT_EQ(dlg->form().modalResult(), kit::ModalResult::OK);
    EXPECT_EQ(dlg->folderPath, sea);

    dlg->btClearAllClick();
    EXPECT_FALSE(FileIO::PathExists(recentFile));
    EXPECT_TRUE(dlg->recentTitles().empty());
    EXPECT_FALSE(Find<kit::Control>(*dlg, "grpRecent").isVisible());
    EXPECT_TRUE(dialogs.messages.empty()) << "cleared without asking";
}

} // namespace
