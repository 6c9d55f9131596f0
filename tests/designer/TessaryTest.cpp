// The designer's main window on a headless form over real project folders: loading theme.json
// into the fields, edits as renderer commands in order, Save writing only the change, the close
// question, Run and Open, the main menu's items, the panel layout in settings.ini, and a
// theme.json that does not parse left byte for byte as it was.
#include "designer/DesignerCommands.h"
#include "designer/DesignerStart.h"
#include "designer/FrmTessary.h"
#include "designer/RecentProjects.h"
#include "designer/props/KdCombobox.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/ui/Menu.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/TabControl.h"
#include "kit/widgets/TreeView.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/KSettingIni.h"
#include "shared/uCfg.h"
#include "tests/designer/MainWindowFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tessary::PanelLayout;
using Tessary::TFrmTessary;
using Tessary::ThemeItem;

// The UTF-8 byte order mark. Tree strips it before parsing, and the save test checks that it leads
// the written file.
constexpr char kBom[] = "\xEF\xBB\xBF";

// Records each outward request as one string, in call order, so a test can compare the whole
// sequence with a single EXPECT_EQ. Placing the design form is only counted.
struct RecordingActions : Tessary::DesignerActions {
    std::vector<std::string> calls;
    void SendCmdToMainApp(const std::string& text, bool mayStart) override {
        calls.push_back("engine " + text + (mayStart ? " (may start)" : ""));
    }
    void ShowDesktop() override { calls.push_back("desktop"); }
    void StartDesigner(const std::string& argument) override { calls.push_back("designer " + argument); }
    void RestartRenderer() override { calls.push_back("restart"); }
    // Counted instead of recorded: the splitter test only needs to see that placement happened at
    // least once after pending work runs.
    void AdjustDeisgnFm() override { ++placements; }
    int placements = 0;
    void OpenFolder(const std::string& folder) override { calls.push_back("folder " + folder); }
    void OpenFile(const std::string& file) override { calls.push_back("file " + file); }
    void DoVideoPreview(const std::string& file) override { calls.push_back("video preview " + file); }
    void DoWebPreview(const std::string& file) override { calls.push_back("web preview " + file); }
};

class TessaryTest : public MainWindowTest {
protected:
    // The JSON is written exactly as given, with no BOM added, so tests can compare the file byte
    // for byte with what they wrote. The returned folder ends with the delimiter, which is the
    // form ProjectPath reports.
    std::string Project(const std::string& name, const std::string& themeJson) {
        const std::string folder = temp / ("Themes/" + name);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + Delim() + "theme.json", themeJson));
        return folder + Delim();
    }
    std::unique_ptr<TFrmTessary> Window() {
        // Each call builds a fresh form over the fixture's shared services, dialogs, channel and
        // actions. Its settings put the themes folder under temp and use this test's recent list.
        return std::make_unique<TFrmTessary>(services, dialogs, channel, actions,
                                             Tessary::TessarySetting{temp / "Themes", recentFile, &codec});
    }
    template <class T> static T& Find(TFrmTessary& frm, std::string_view name) {
        // The caller picks T, and the cast does not check the control's real type.
        kit::Control* found = frm.form().root().findDescendant(name);
        EXPECT_NE(found, nullptr) << name;
        return *static_cast<T*>(found);
    }
    static std::string Bytes(const std::string& file) {
        // "<missing>" makes an absent file differ from every expected content, the empty string
        // included.
        return FileIO::ReadBytes(file).value_or("<missing>");
    }
    static KJson::Json Tree(const std::string& file) {
        std::string bytes = Bytes(file);
        // rfind at position 0 can only match at the very start, so this strips a leading BOM and
        // nothing else. Text that does not parse yields a null tree.
        if (bytes.rfind(kBom, 0) == 0)
            bytes.erase(0, 3);
        return KJson::Parse(bytes).tree.value_or(KJson::Json());
    }

    // The list lives under temp/Data, so the recent-list updates that LoadTheme makes stay inside
    // this test's folder.
    const std::string recentFile = RecentProjects::RecentFile(temp / "Data");
    RecordingActions actions;
};

// A complete theme, as the designer itself writes one, so that a save without edits changes nothing.
const char kTheme[] = R"({
  "information": {"name": " Blue Hour ", "author": "Ann", "ver": "2.0", "genre": "Anime", "width": 2560},
  "background": {"kind": "Image", "src": "bg.jpg"},
  "effects": {"2dvfx": {}, "particles": {"particle1": {"name": "Snow"}}, "filters": {}, "mouseTrack": {},
              "mouseDown": {}, "visualizer": {}}
})";

TEST_F(TessaryTest, LoadFillsTheFieldsFromTheTreeWithoutWritingOrSending) {
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    EXPECT_EQ(frm->form().windowClass(), "FMTFrmTessary");
    frm->LoadTheme(project);

    EXPECT_TRUE(frm->IsInitFinished());
    EXPECT_EQ(frm->ProjectPath(), project);
    // The stored name " Blue Hour " is shown trimmed, both in the title and in the caption.
    EXPECT_EQ(frm->ThemeTitle(), "Blue Hour");
    EXPECT_EQ(frm->form().caption(), "Tessary - Blue Hour");
    EXPECT_EQ(Find<kit::Edit>(*frm, "edAuthor").text(), "Ann");
    EXPECT_EQ(Find<kit::Edit>(*frm, "edVer").text(), "2.0");
    EXPECT_EQ(Find<kit::Edit>(*frm, "edWidth").text(), "2560");
    EXPECT_EQ(Find<kit::Edit>(*frm, "edHeight").text(), "1080"); // the default
    EXPECT_EQ(Find<kit::ComboBox>(*frm, "cbGenre").selectedText(), "Anime");
    EXPECT_EQ(Find<kit::ComboBox>(*frm, "cbKind").selectedText(), "Image");
    EXPECT_EQ(Find<kit::Edit>(*frm, "edSrc").text(), "bg.jpg");
    EXPECT_EQ(frm->selectedItem(), ThemeItem::Information);
    // With an Image background the 2D-effects item is shown.
    EXPECT_TRUE(frm->isItemVisible(ThemeItem::Vfx2d));
    EXPECT_FALSE(frm->isItemVisible(ThemeItem::Visualizer));

    // The window takes the renderer window that the fixture's stubs provide as its design core.
    EXPECT_EQ(frm->DesignCoreHandle(), DesignerStubs::kRendererWindow);

    EXPECT_TRUE(poster.texts.empty()); // filling the fields is no edit
    EXPECT_EQ(Bytes(project + "theme.json"), kTheme);
    // Loading does record the project, as the first entry of the recent list.
    EXPECT_EQ(RecentProjects::RecentFolders(recentFile), std::vector<std::string>{project});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TessaryTest, ARecentListThatCannotBeReadIsKeptBesideAndTheUserTold) {
    // Truncated JSON, so the recent list cannot be read when LoadTheme adds the project to it.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(recentFile, "{\"recent\": {"));
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    frm->LoadTheme(project);
    // The unreadable bytes move unchanged to the .bad file, and the warning names that path.
    EXPECT_EQ(Bytes(recentFile + ".bad"), "{\"recent\": {");
    EXPECT_EQ(RecentProjects::RecentFolders(recentFile), std::vector<std::string>{project});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, kit::MessageIcon::Warning);
    EXPECT_NE(dialogs.messages[0].text.find(recentFile + ".bad"), std::string::npos)
        << dialogs.messages[0].text;
    EXPECT_TRUE(frm->mayBeSaved()) << "the project itself loaded";
}

// The kind and genre lists show the user's language; theme.json keeps their English words.
TEST_F(TessaryTest, TheKindAndGenreListsShowTheUsersLanguageAndStoreEnglish) {
    std::string genres;
    // Joins kGenres with commas. The language file maps this comma-joined English list to the
    // comma-joined German list, position by position, the same way "Image,Video=Bild,Film" maps
    // the kinds.
    for (std::string_view genre : ThemeProject::kGenres)
        genres.append(genres.empty() ? "" : ",").append(genre);
    const std::string german = temp / "de.txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(german, "[Lang]\r\nLangName=Deutsch\r\nImage,Video=Bild,Film\r\n" +
                                                     genres +
                                                     "=Landschaft,Sci-Fi,Anime,Zeichentrick,Spiel,Film,"
                                                     "Technik,Fantasy,Kunst,Feiertage,Andere\r\n"));
    // The language file is process-wide. The current one is saved here and restored before any
    // ASSERT could end the test early.
    const std::string saved = KLang::LangIniFilePath;
    KLang::InitLangIni(german);
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    frm->LoadTheme(project);
    auto& kind = Find<kit::ComboBox>(*frm, "cbKind");
    auto& genre = Find<kit::ComboBox>(*frm, "cbGenre");
    const std::vector<std::string> kinds = kind.items();
    const std::string shownKind = kind.selectedText();
    const std::string firstGenre = genre.items().front();
    // Index 3 shows "Zeichentrick". The word stored is the English one at the same index,
    // "Cartoon".
    genre.setItemIndex(3);
    kind.setItemIndex(1);
    KLang::InitLangIni(saved);

    EXPECT_EQ(kinds, (std::vector<std::string>{"Bild", "Film"}));
    EXPECT_EQ(shownKind, "Bild");
    EXPECT_EQ(firstGenre, "Landschaft");
    // Only the kind change is sent to the renderer. The genre change sends nothing.
    EXPECT_EQ(poster.texts, std::vector<std::string>{"theme.backgroundKind:video"});
    ASSERT_TRUE(frm->miSaveClick());
    const KJson::Json tree = Tree(project + "theme.json");
    EXPECT_EQ(tree["information"]["genre"], "Cartoon");
    EXPECT_EQ(tree["background"]["kind"], "Video");
}

TEST_F(TessaryTest, SelectingATreeItemShowsOnlyItsTab) {
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    frm->LoadTheme(project);
    frm->SelectItem(ThemeItem::Background);
    EXPECT_EQ(frm->selectedItem(), ThemeItem::Background);
    frm->SelectItem(ThemeItem::Particles);
    EXPECT_EQ(frm->selectedItem(), ThemeItem::Particles);
    auto& tabs = Find<kit::TabControl>(*frm, "tcProps");
    // Only the selected item's tab is present, so there is exactly one header.
    EXPECT_EQ(tabs.headers().size(), 1u);
    EXPECT_EQ(tabs.activeTab()->text(), "Floating Particles");
}

TEST_F(TessaryTest, BackgroundEditsReachTheRendererInTheOrderMadeAcrossABurst) {
    const std::string project = Project("Blue Hour", kTheme);
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "bg.jpg", "jpg"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "clip.mp4", "mp4"));
    auto frm = Window();
    frm->LoadTheme(project);
    auto& kind = Find<kit::ComboBox>(*frm, "cbKind");
    auto& src = Find<kit::Edit>(*frm, "edSrc");

    // Index 1 is Video.
    kind.setItemIndex(1);
    EXPECT_FALSE(frm->isItemVisible(ThemeItem::Vfx2d)); // 2D effects only over a picture
    src.setText("missing.mp4");                         // no such file: nothing to show
    EXPECT_EQ(poster.texts, std::vector<std::string>{"theme.backgroundKind:video"});

    poster.texts.clear();
    // Trace: i=0 sets Image, i=1 sets clip.mp4, i=2 sets Video, i=3 sets bg.jpg, and so on. The
    // last two edits are i=198, which sets Video, and i=199, where 199 % 4 is 3, which sets
    // bg.jpg. Those are the values the tree keeps.
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        if (i % 2 == 0) {
            kind.setItemIndex((i / 2) % 2);
            expected.push_back(DesignerCommands::BackgroundKind((i / 2) % 2));
        } else {
            const std::string file = i % 4 == 1 ? "clip.mp4" : "bg.jpg";
            src.setText(file);
            // The command carries the absolute path, while the tree stores the name relative to
            // the project.
            expected.push_back(DesignerCommands::BackgroundSrc(project + file));
        }
    }
    // All two hundred commands arrive, in exactly the order of the edits, with none dropped or
    // merged across the burst.
    EXPECT_EQ(poster.texts, expected);
    EXPECT_EQ(frm->theme()->tree()["background"]["src"], "bg.jpg");
    EXPECT_EQ(frm->theme()->tree()["background"]["kind"], "Video");
}

TEST_F(TessaryTest, TheBackgroundShowsItsStillPictureAndItsSize) {
    const std::string project = Project("Blue Hour", kTheme);
    // The text written into the file is the size the label is expected to show for it.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "bg.jpg", "640x360"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "clip.mp4", "video"));
    // A video's still is the file of the same name with .jpg appended.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "clip.mp4.jpg", "320x180"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "raw.mp4", "video"));
    auto frm = Window();
    frm->LoadTheme(project);
    auto& size = Find<kit::Label>(*frm, "lbBgSize");
    EXPECT_EQ(size.text(), "640x360");

    Find<kit::ComboBox>(*frm, "cbKind").setItemIndex(1);
    auto& src = Find<kit::Edit>(*frm, "edSrc");
    src.setText("clip.mp4"); // a video shows the still beside it
    EXPECT_EQ(size.text(), "320x180");
    src.setText("raw.mp4"); // no still yet: nothing to show
    EXPECT_EQ(size.text(), "");
    // When there is nothing to show, the image has no bitmap as well as an empty size label.
    EXPECT_EQ(Find<kit::Image>(*frm, "imgBackground").bitmap(), nullptr);
}

// A preview is a modal window: it belongs to choosing a file, never to a keystroke in the field.
TEST_F(TessaryTest, TypingABackgroundFileOpensNoPreviewChoosingAPageOrVideoDoes) {
    // A "web" background whose src file does not exist.
    const std::string project = Project("Page", R"({"background": {"kind": "web", "src": "old.html"}})");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "page.html", "<html></html>"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "page.html.jpg", "320x180"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "clip.mp4", "video"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "sky.jpg", "640x360"));
    auto frm = Window();
    // Setting the bounds and showing the form give the controls a size, so the clicks below land
    // on them.
    frm->form().setBounds({0, 0, 1200, 800});
    frm->LoadTheme(project);
    frm->form().show();
    frm->SelectItem(ThemeItem::Background);
    auto& src = Find<kit::Edit>(*frm, "edSrc");
    // Every prefix of both names is typed, the complete names of existing files included. None of
    // them opens a preview.
    for (const std::string typed : {"page.html", "clip.mp4"})
        for (std::size_t n = 1; n <= typed.size(); ++n)
            src.setText(typed.substr(0, n));
    EXPECT_TRUE(actions.calls.empty()) << "loading and typing open no preview";

    // kindIndex -1 leaves the kind as it is. The dialog answers with the given file, and the
    // button is clicked at its middle.
    const auto choose = [&](int kindIndex, const std::string& file) {
        if (kindIndex >= 0)
            Find<kit::ComboBox>(*frm, "cbKind").setItemIndex(kindIndex);
        dialogs.pathAnswers = {project + file};
        const auto& button = Find<kit::Control>(*frm, "sbtChooseBg");
        clock.advance(1000); // never a double click
        kit::HeadlessWindow::of(frm->form())
            .click(button.localToAbsolute({button.width() / 2, button.height() / 2}));
    };
    choose(-1, "page.html"); // a page opens its preview even when it has a still
    choose(1, "clip.mp4");
    choose(0, "sky.jpg"); // a picture is its own still
    // The two previews run in the order chosen. The picture chosen last adds no call.
    EXPECT_EQ(actions.calls, (std::vector<std::string>{"web preview " + project + "page.html",
                                                       "video preview " + project + "clip.mp4"}));
    // sky.jpg is already inside the project, so it is stored by its bare name.
    EXPECT_EQ(src.text(), "sky.jpg");
}

TEST_F(TessaryTest, ABackgroundFileIsChosenWithItsKindsFilterAndCopiedIntoTheProject) {
    const std::string project = Project("Blue Hour", kTheme);
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "preview.jpg", "640x360"));
    // A file that is already inside the project, in a subfolder.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "Media" + Delim() + "inside.jpg", "200x100"));
    const std::string outside = temp / "Downloads";
    // These files are outside the project. The preview.jpg here has different bytes from the
    // project's own preview.jpg.
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"sky.jpg", "800x600"},
                                      {"preview.jpg", "100x100"},
                                      {"clip.mp4", "video"}})
        ASSERT_TRUE(FileIO::WriteBytesAtomic(outside + Delim() + name, bytes));
    auto frm = Window();
    frm->form().setBounds({0, 0, 1200, 800});
    frm->LoadTheme(project);
    frm->form().show();
    frm->SelectItem(ThemeItem::Background);
    auto& window = kit::HeadlessWindow::of(frm->form());
    const auto clickOn = [&](std::string_view name) {
        const auto& c = Find<kit::Control>(*frm, name);
        clock.advance(1000); // never a double click
        window.click(c.localToAbsolute({c.width() / 2, c.height() / 2}));
    };
    auto& src = Find<kit::Edit>(*frm, "edSrc");
    // Each dialog is expected to start in the project folder. A single filter comes back as
    // name|patterns; any other count gives an empty string.
    const auto filterOfLastDialog = [&] {
        const kit::FileRequest& request = dialogs.opens.back();
        EXPECT_EQ(request.initialFolder, project);
        return request.filters.size() == 1 ? request.filters[0].name + "|" + request.filters[0].patterns : "";
    };

    // Four answers, taken in turn by the four clicks. nullopt stands for a cancelled dialog.
    dialogs.pathAnswers = {outside + Delim() + "sky.jpg", outside + Delim() + "preview.jpg",
                           project + "Media" + Delim() + "inside.jpg", std::nullopt};
    clickOn("sbtChooseBg"); // copied in under its own name
    EXPECT_EQ(filterOfLastDialog(), "Image file|*.jpg;*.png");
    EXPECT_EQ(src.text(), "sky.jpg");
    // The file was copied into the project, not only named.
    EXPECT_EQ(Bytes(project + "sky.jpg"), "800x600");
    EXPECT_EQ(Find<kit::Label>(*frm, "lbBgSize").text(), "800x600");
    clickOn("sbtChooseBg"); // the project's own preview.jpg is kept
    // The name is already taken, so the copy gets "(1)" before the extension and the project's own
    // file keeps its bytes.
    EXPECT_EQ(src.text(), "preview(1).jpg");
    EXPECT_EQ(Bytes(project + "preview.jpg"), "640x360");
    clickOn("sbtChooseBg"); // a file inside the project stays where it is, named as theme.json names it
    // The stored relative name uses a backslash whatever the platform delimiter is, while the
    // renderer command below is built with Delim().
    EXPECT_EQ(src.text(), "Media\\inside.jpg");
    clickOn("sbtChooseBg"); // cancelled
    EXPECT_EQ(src.text(), "Media\\inside.jpg");
    // The cancelled dialog sends nothing, so four clicks produce three commands.
    EXPECT_EQ(poster.texts,
              (std::vector<std::string>{
                  DesignerCommands::BackgroundSrc(project + "sky.jpg"),
                  DesignerCommands::BackgroundSrc(project + "preview(1).jpg"),
                  DesignerCommands::BackgroundSrc(project + "Media" + Delim() + "inside.jpg")}));

    Find<kit::ComboBox>(*frm, "cbKind").setItemIndex(1);
    dialogs.pathAnswers = {outside + Delim() + "clip.mp4"};
    clickOn("sbtChooseBg"); // a video: its preview takes the still
    EXPECT_EQ(filterOfLastDialog(), "Video file|*.mp4;*.wmv;*.avi;*.mov");
    // Only the video opens a preview. The picture choices above made no call.
    EXPECT_EQ(actions.calls, std::vector<std::string>{"video preview " + project + "clip.mp4"});
    EXPECT_EQ(frm->theme()->tree()["background"]["src"], "clip.mp4");

    actions.calls.clear();
    clickOn("imgBackground"); // a file named: the shell opens it
    EXPECT_EQ(actions.calls, std::vector<std::string>{"file " + project + "clip.mp4"});
    // With src emptied, clicking the picture asks for a file instead. The nullopt answer cancels
    // that dialog.
    src.setText("");
    dialogs.pathAnswers = {std::nullopt};
    const std::size_t dialogsBefore = dialogs.opens.size();
    clickOn("imgBackground"); // none named: the picture chooses one
    EXPECT_EQ(dialogs.opens.size(), dialogsBefore + 1);
}

TEST_F(TessaryTest, SaveWritesTheEditedMembersAndNothingElse) {
    const std::string project = Project("Blue Hour", kTheme);
    const KJson::Json before = Tree(project + "theme.json");
    auto frm = Window();
    frm->LoadTheme(project);

    Find<kit::Edit>(*frm, "edAuthor").setText("Bo");
    Find<kit::Edit>(*frm, "edVer").setText(""); // an emptied field removes its member
    // The trailing space is kept in the stored name but trimmed in the caption.
    Find<kit::Edit>(*frm, "edName").setText("Dusk ");
    EXPECT_EQ(Bytes(project + "theme.json"), kTheme); // nothing written before Save
    EXPECT_EQ(frm->form().caption(), "Tessary - Dusk");
    ASSERT_TRUE(frm->miSaveClick());

    KJson::Json expected = before;
    expected["information"]["author"] = "Bo";
    // Emptying the field erases the member instead of storing an empty string.
    expected["information"].erase("ver");
    expected["information"]["name"] = "Dusk ";
    EXPECT_EQ(Tree(project + "theme.json"), expected); // member order included
    // The saved file starts with a BOM, although kTheme had none.
    EXPECT_EQ(Bytes(project + "theme.json").rfind(kBom, 0), 0u);
}

// answer is the reply given to the save question, closes is what close() should return, and saved
// says whether the author edit should reach the file.
struct CloseCase {
    kit::ModalResult answer;
    bool closes;
    bool saved;
};

TEST_F(TessaryTest, CloseAsksWhetherToSaveAndCancelKeepsTheWindow) {
    const CloseCase cases[] = {{kit::ModalResult::Yes, true, true},
                               {kit::ModalResult::No, true, false},
                               {kit::ModalResult::Cancel, false, false}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Each answer gets its own project, so a save in one case cannot show up in the next.
        const std::string project = Project("Close" + std::to_string(static_cast<int>(c.answer)), kTheme);
        auto frm = Window();
        frm->LoadTheme(project);
        frm->form().show();
        Find<kit::Edit>(*frm, "edAuthor").setText("Bo");
        dialogs.messages.clear();
        // The single queued answer is taken by the save question.
        dialogs.messageAnswers = {c.answer};
        // The flag is global, and an earlier closing case sets it, so it is reset for each case.
        uCfg::isAppExiting = false;

        EXPECT_EQ(frm->form().close(), c.closes);
        EXPECT_EQ(uCfg::isAppExiting, c.closes) << "the program is ending exactly when its window closes";
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The question uses the trimmed title.
        EXPECT_EQ(dialogs.messages[0].text, "Save changes to theme \"Blue Hour\"?");
        EXPECT_EQ(dialogs.messages[0].buttons, kit::MessageButtons::YesNoCancel);
        // Yes saves and then closes, No closes without saving, and Cancel neither saves nor
        // closes.
        EXPECT_EQ(Tree(project + "theme.json")["information"]["author"], c.saved ? "Bo" : "Ann");
    }
}

// A theme.json that does not parse, or is larger than a theme's description can be (not read at
// all: such a file made the window hang for tens of seconds).
TEST_F(TessaryTest, AnUnreadableThemeJsonIsReportedAndStaysByteIdenticalThroughSaveRunAndClose) {
    const std::string large =
        R"({"information": {"name": "Large"}})" + std::string(ThemeProject::kMaxDescriptorBytes, ' ');
    const struct {
        const char* name;
        std::string bytes;
        std::string reason; // in the message
    } cases[] = {
        {"Broken", std::string(kBom) + "{\"information\": {\"name\": \"Half\", \"author\": ", ""},
        {"Large", large, std::to_string(large.size()) + " bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = Project(c.name, c.bytes);
        dialogs.messages.clear();
        // Both recorders belong to the fixture and are shared by the cases, so they are cleared
        // for each one.
        actions.calls.clear();
        auto frm = Window();
        frm->LoadTheme(project);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].icon, kit::MessageIcon::Error);
        EXPECT_NE(dialogs.messages[0].text.find(c.reason), std::string::npos) << dialogs.messages[0].text;
        EXPECT_FALSE(frm->mayBeSaved());
        EXPECT_EQ(frm->ThemeTitle(), c.name) << "the folder's name stands in";

        frm->form().show();
        Find<kit::Edit>(*frm, "edAuthor").setText("Bo");
        EXPECT_FALSE(frm->miSaveClick());
        // Run and reload are tried on the unsaved edit as well.
        frm->sbtRunClick();
        frm->sbtReloadQuellonClick(false);
        EXPECT_TRUE(frm->form().close()); // no question: there is nothing it could save
        EXPECT_TRUE(Bytes(project + "theme.json") == c.bytes);
        EXPECT_TRUE(actions.calls.empty());     // the engine is not asked to play what was not saved
        ASSERT_EQ(dialogs.messages.size(), 4u); // the load, then each refused save: never a question
        for (const kit::MessageRequest& m : dialogs.messages)
            EXPECT_EQ(m.icon, kit::MessageIcon::Error);
    }
}

TEST_F(TessaryTest, RunSavesThenAsksTheEngineToPlayTheProject) {
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    frm->LoadTheme(project);
    Find<kit::Edit>(*frm, "edAuthor").setText("Bo");
    // Run saves the edit before asking the engine, which it allows to start, to play the project,
    // and then shows the desktop.
    frm->sbtRunClick();
    EXPECT_EQ(Tree(project + "theme.json")["information"]["author"], "Bo");
    EXPECT_EQ(actions.calls,
              (std::vector<std::string>{"engine debugtheme:0|" + project + " (may start)", "desktop"}));

    actions.calls.clear();
    // Across these three buttons, one posts "reload" to the renderer and the other two each
    // restart it.
    frm->sbtReloadQuellonClick(false);
    frm->sbtReloadQuellonClick(true);
    frm->sbtReloadClick();
    EXPECT_EQ(poster.texts, std::vector<std::string>{"reload"});
    EXPECT_EQ(actions.calls, (std::vector<std::string>{"restart", "restart"}));
}

TEST_F(TessaryTest, NewAndOpenStartAnotherDesignerOnlyOnATheme) {
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    frm->LoadTheme(project);
    // Three answers for the three Opens: theme.json in upper case, a file that is not theme.json,
    // and a cancel.
    dialogs.pathAnswers = {project + "THEME.json", project + "item.json", std::nullopt};
    frm->miOpenClick();
    frm->miOpenClick();
    frm->miOpenClick();
    frm->miNewClick();
    // Only the theme.json answer starts a designer, with the edit argument for its folder. New
    // starts one with an empty argument.
    EXPECT_EQ(actions.calls,
              (std::vector<std::string>{"designer " + DesignerStart::EditArgument(project), "designer "}));
    // The open dialog starts in the themes folder.
    EXPECT_EQ(dialogs.opens.at(0).initialFolder, temp / "Themes");
}

struct KeyCase {
    const char* what;
    int key;
    kit::ShiftState shift;
    const char* focus; // the control with the focus
    // sent lists the commands expected on the poster; published lists the callbacks expected to
    // run.
    std::vector<std::string> sent;
    std::vector<std::string> published;
};

TEST_F(TessaryTest, TheKeysRefreshThePreviewAndPublish) {
    using kit::ShiftKey;
    // Virtual-key codes for F4, F8 and F9.
    constexpr int kF4 = 0x73, kF8 = 0x77, kF9 = 0x78;
    const kit::ShiftState ctrlAlt{ShiftKey::Ctrl, ShiftKey::Alt};
    const KeyCase cases[] = {
        {"F4 refreshes the preview", kF4, {}, "edAuthor", {"makePreview"}, {}},
        {"Alt+F4 is left to the window", kF4, {ShiftKey::Alt}, "edAuthor", {}, {}},
        {"F8 submits", kF8, {}, "edAuthor", {}, {"workshop"}},
        {"F8 submits from the tree too", kF8, {}, "tvTheme", {}, {"workshop"}},
        {"Ctrl+Alt+F9 uploads from the tree", kF9, ctrlAlt, "tvTheme", {}, {"gallery"}},
        {"Ctrl+Alt+F9 elsewhere does nothing", kF9, ctrlAlt, "edAuthor", {}, {}},
        {"F9 alone does nothing", kF9, {}, "tvTheme", {}, {}},
    };
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    std::vector<std::string> published;
    // The callbacks are set before loading, and they record which way of publishing ran.
    frm->onSubmitToWorkshop = [&] { published.push_back("workshop"); };
    frm->onUploadToGallery = [&] { published.push_back("gallery"); };
    frm->LoadTheme(project);
    frm->form().show();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        poster.texts.clear();
        published.clear();
        // The focus decides some of the cases: Ctrl+Alt+F9 uploads only when the tree has the
        // focus.
        ASSERT_TRUE(Find<kit::Control>(*frm, c.focus).setFocus());
        kit::HeadlessWindow::of(frm->form()).keyDown(c.key, c.shift);
        EXPECT_EQ(poster.texts, c.sent);
        EXPECT_EQ(published, c.published);
    }
    EXPECT_EQ(Bytes(project + "theme.json"), kTheme); // none of them saves on its own
}

TEST_F(TessaryTest, ThePreviewBoxShowsThePictureOrMakesOne) {
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    frm->form().setBounds({0, 0, 1200, 800});
    frm->LoadTheme(project);
    frm->form().show();
    const auto& box = Find<kit::Image>(*frm, "imgPreview");
    const kit::PointF middle = box.localToAbsolute({box.width() / 2, box.height() / 2});
    // With no preview.jpg in the project, a click asks the renderer to make one.
    kit::HeadlessWindow::of(frm->form()).click(middle);
    EXPECT_EQ(poster.texts, std::vector<std::string>{"makePreview"});
    EXPECT_TRUE(actions.calls.empty());

    poster.texts.clear();
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "preview.jpg", "640x360"));
    clock.advance(1000); // not a double click
    kit::HeadlessWindow::of(frm->form()).click(middle);
    // Once preview.jpg exists, the click opens it in the shell and posts nothing.
    EXPECT_TRUE(poster.texts.empty());
    EXPECT_EQ(actions.calls, std::vector<std::string>{"file " + project + "preview.jpg"});
}

kit::MenuItem::Id Item(Tessary::MainMenuId id) {
    // Menu items are identified by MainMenuId values cast to the menu's id type.
    return static_cast<kit::MenuItem::Id>(id);
}

TEST_F(TessaryTest, MainMenuItemsRunTheirActions) {
    using Tessary::MainMenuId;
    kit::Menu menu;
    auto frm = Window();
    // The menu is filled before any project is loaded.
    frm->FillMainMenu(menu);
    EXPECT_TRUE(menu.invoke(Item(MainMenuId::OpenProjectFolder))); // no project yet: nothing to open
    EXPECT_TRUE(actions.calls.empty());

    const std::string project = Project("Blue Hour", kTheme);
    frm->LoadTheme(project);
    frm->form().show();
    Find<kit::Edit>(*frm, "edAuthor").setText("Bo");
    // Save through the menu writes the edit to theme.json.
    EXPECT_TRUE(menu.invoke(Item(MainMenuId::Save)));
    EXPECT_EQ(Tree(project + "theme.json")["information"]["author"], "Bo");
    EXPECT_TRUE(menu.invoke(Item(MainMenuId::OpenProjectFolder)));
    EXPECT_TRUE(menu.invoke(Item(MainMenuId::New)));
    EXPECT_EQ(actions.calls, (std::vector<std::string>{"folder " + project, "designer "}));
    int submitted = 0;
    // The callback is set after FillMainMenu and is still called, so the menu item reads the
    // callback at the moment it is invoked.
    frm->onSubmitToWorkshop = [&submitted] { ++submitted; };
    EXPECT_TRUE(menu.invoke(Item(MainMenuId::Submit)));
    EXPECT_EQ(submitted, 1);

    dialogs.messages.clear();
    EXPECT_TRUE(menu.invoke(Item(MainMenuId::ImportRainmeter)));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Coming soon...");

    // Exit asks the close question: Cancel keeps the window, No closes it.
    dialogs.messages.clear();
    // Two answers for the two Exits, taken in order.
    dialogs.messageAnswers = {kit::ModalResult::Cancel, kit::ModalResult::No};
    EXPECT_TRUE(menu.invoke(Item(MainMenuId::Exit)));
    EXPECT_TRUE(frm->form().isVisible());
    EXPECT_TRUE(menu.invoke(Item(MainMenuId::Exit)));
    EXPECT_FALSE(frm->form().isVisible());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].buttons, kit::MessageButtons::YesNoCancel);
}

TEST_F(TessaryTest, TheLayoutMenuChecksTheLayoutHoweverItWasChosen) {
    using Tessary::MainMenuId;
    const kit::MenuItem::Id layouts[] = {Item(MainMenuId::LayoutLeftAndRight),
                                         Item(MainMenuId::LayoutAllLeft), Item(MainMenuId::LayoutAllRight)};
    // Returns the checked layout ids, in the order of layouts.
    const auto checked = [&](const kit::Menu& menu) {
        std::vector<kit::MenuItem::Id> ids;
        for (const kit::MenuItem::Id id : layouts)
            if (menu.isChecked(id))
                ids.push_back(id);
        return ids;
    };
    kit::Menu menu;
    auto frm = Window();
    frm->FillMainMenu(menu);
    EXPECT_EQ(checked(menu), std::vector<kit::MenuItem::Id>{Item(MainMenuId::LayoutAllLeft)}); // the default

    EXPECT_TRUE(menu.invoke(Item(MainMenuId::LayoutAllRight)));
    EXPECT_EQ(frm->panelLayout(), PanelLayout::AllRight);
    // The layout goes into settings.ini at once, with AllRight stored as 2.
    EXPECT_EQ(KSettingIni::getsetting("Root", "PanelLayoutStyle", -1), 2);
    EXPECT_EQ(checked(menu), std::vector<kit::MenuItem::Id>{Item(MainMenuId::LayoutAllRight)});

    // Choosing in the combo box moves the menu's check as well, so the two stay in step.
    Find<kit::ComboBox>(*frm, "cbPanelLayout").setItemIndex(0);
    EXPECT_EQ(frm->panelLayout(), PanelLayout::LeftAndRight);
    EXPECT_EQ(checked(menu), std::vector<kit::MenuItem::Id>{Item(MainMenuId::LayoutLeftAndRight)});
}

TEST_F(TessaryTest, PanelLayoutIsStoredAtOnceAndTakenByTheNextWindow) {
    {
        // This first window is destroyed at the end of the block.
        auto frm = Window();
        EXPECT_EQ(frm->panelLayout(), PanelLayout::AllLeft); // the default
        frm->SetPanelLayout(PanelLayout::AllRight);
    }
    // Reading settings.ini again from disk shows that the value was written to the file, not only
    // kept in memory.
    KSettingIni::Initsetting(temp / "settings.ini"); // as the next process opens it
    EXPECT_EQ(KSettingIni::getsetting("Root", "PanelLayoutStyle", -1), 2);
    auto frm = Window();
    // A new window starts from the stored layout instead of the default.
    EXPECT_EQ(frm->panelLayout(), PanelLayout::AllRight);
}

// Form coordinates of a control's box.
kit::RectF BoxOf(const kit::Control& c) {
    // right and bottom are left and top plus the control's size, which puts the whole box in form
    // coordinates.
    const kit::PointF topLeft = c.localToAbsolute({0, 0});
    return {topLeft.x, topLeft.y, topLeft.x + c.width(), topLeft.y + c.height()};
}

TEST_F(TessaryTest, TheSplittersStayInsideTheirPanelsInEveryLayoutAndResizeThem) {
    struct LayoutCase {
        PanelLayout style;
        std::vector<std::string> leftToRight;
    };
    const LayoutCase cases[] = {
        {PanelLayout::LeftAndRight, {"pnlTree", "splTree", "layDesign", "splProps", "pnlProps"}},
        {PanelLayout::AllLeft, {"pnlTree", "splTree", "pnlProps", "splProps", "layDesign"}},
        {PanelLayout::AllRight, {"layDesign", "splProps", "pnlProps", "splTree", "pnlTree"}},
    };
    auto frm = Window();
    frm->form().setBounds({0, 0, 1200, 800});
    frm->LoadTheme(Project("Blue Hour", kTheme));
    frm->form().show();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        frm->SetPanelLayout(c.style);
        // Starting at -1 lets the first box pass at any left edge from 0 upward.
        float left = -1;
        for (std::size_t i = 0; i < c.leftToRight.size(); ++i) {
            const kit::RectF box = BoxOf(Find<kit::Control>(*frm, c.leftToRight[i]));
            EXPECT_GT(box.left, left) << c.leftToRight[i];
            // Neighbours are checked for touching only when neither of them is the design area.
            if (i > 0 && c.leftToRight[i] != "layDesign" && c.leftToRight[i - 1] != "layDesign") {
                EXPECT_FLOAT_EQ(box.left,
                                left + BoxOf(Find<kit::Control>(*frm, c.leftToRight[i - 1])).width())
                    << c.leftToRight[i] << " does not touch its neighbour";
            }
            left = box.left;
        }
        // The panels stand off the window's bottom edge, and the outermost off its side edges.
        const kit::RectF client = frm->form().root().localRect();
        const kit::RectF first = BoxOf(Find<kit::Control>(*frm, c.leftToRight.front()));
        const kit::RectF last = BoxOf(Find<kit::Control>(*frm, c.leftToRight.back()));
        if (c.leftToRight.front() != "layDesign") {
            // A 4-pixel margin at an outer edge whenever the outermost control there is a panel.
            EXPECT_FLOAT_EQ(first.left, client.left + 4);
        }
        if (c.leftToRight.back() != "layDesign") {
            EXPECT_FLOAT_EQ(last.right, client.right - 4);
        }
        for (const char* name : {"pnlTree", "pnlProps"})
            EXPECT_FLOAT_EQ(BoxOf(Find<kit::Control>(*frm, name)).bottom, client.bottom - 4) << name;
    }

    // All on the right: dragging the tree's splitter to the left widens the tree and narrows the
    // design area, and the renderer host follows.
    auto& tree = Find<kit::Control>(*frm, "pnlTree");
    // The last case left the layout at AllRight, with the tree at the far right and its splitter
    // just to its left.
    const auto& splitter = Find<kit::Control>(*frm, "splTree");
    const float treeWidth = tree.width();
    const float designWidth = frm->designRect().width();
    const kit::PointF start = splitter.localToAbsolute({splitter.width() / 2, splitter.height() / 2});
    auto& window = kit::HeadlessWindow::of(frm->form());
    window.press(start);
    // Two moves of 30 pixels each end 60 pixels left of the start.
    window.move({start.x - 30, start.y});
    window.move({start.x - 60, start.y});
    window.release({start.x - 60, start.y});
    EXPECT_FLOAT_EQ(tree.width(), treeWidth + 60);
    EXPECT_FLOAT_EQ(frm->designRect().width(), designWidth - 60);
    // The counter is reset before processing: the renderer host is placed by pending dispatcher
    // work, not during the drag itself.
    actions.placements = 0;
    dispatcher.processPending();
    EXPECT_GE(actions.placements, 1);

    frm->SetPanelLayout(PanelLayout::AllLeft); // the width dragged stays with the panel
    EXPECT_FLOAT_EQ(tree.width(), treeWidth + 60);
    // In AllLeft the splitter sits after the 4-pixel margin and the widened tree.
    EXPECT_FLOAT_EQ(BoxOf(splitter).left, 4 + treeWidth + 60);
}

// A list bound on its item index (not on its English text) stores the index as a number, always.
TEST_F(TessaryTest, AListBoundOnItsIndexStoresTheIndex) {
    // The theme stores level as the number 2.
    const std::string project = Project("Blue Hour", R"({"information": {"level": 2}})");
    auto frm = Window();
    frm->LoadTheme(project);
    Tessary::TKdCombobox level;
    level.langSl("Low,Middle,High");
    // Bound on ItemIndex, so the stored number selects the item directly.
    frm->BindJsonToControl("information", level, true, "0", "level", "ItemIndex");
    EXPECT_EQ(level.itemIndex(), 2);
    level.setItemIndex(0);
    // Stored as the number 0, not as "Low".
    EXPECT_EQ(frm->theme()->tree()["information"]["level"], 0);
}

TEST_F(TessaryTest, TheMouseInstancesCopyFoldersComeFromTheirPaths) {
    const std::string project = Project("Trail", R"({"effects": {"mouseTrack": {"kind": "mouseTrack",
        "path": "Res\\trail\\"}, "mouseDown": {}}})");
    auto frm = Window();
    // Empty before any project is loaded.
    EXPECT_EQ(frm->curMouseTrackFolderPath(), "");
    frm->LoadTheme(project);
    // The stored relative path is joined to the project folder and written with the platform
    // delimiter.
    EXPECT_EQ(frm->curMouseTrackFolderPath(), project + "Res" + Delim() + "trail" + Delim());
    EXPECT_EQ(frm->curMouseDownFolderPath(), "") << "an empty group has no instance";
}

TEST_F(TessaryTest, TheSiteIsTheChineseOneOnlyForSimplifiedChinese) {
    // The language file is process-wide, so it is restored before the assertions.
    const std::string saved = KLang::LangIniFilePath;
    const std::string chinese = temp / "zh.txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        chinese, "[Lang]\r\nLangName=\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87\r\n"));
    // The URL is worked out again on each call, from the language file that is current at the
    // time.
    const std::string english = TFrmTessary::GetSiteURL();
    KLang::InitLangIni(chinese);
    const std::string simplified = TFrmTessary::GetSiteURL();
    KLang::InitLangIni(saved);
    EXPECT_TRUE(english.starts_with("https://")) << english;
    EXPECT_TRUE(simplified.starts_with("https://")) << simplified;
    EXPECT_NE(english, simplified);
    // After the language is restored, the first URL comes back.
    EXPECT_EQ(TFrmTessary::GetSiteURL(), english);
}

// Dialogs whose message box runs the dispatcher while it is open, as a modal loop does, and
// counts how many boxes are open at once.
struct ModalDialogs final : kit::Dialogs {
    // Keeps a reference, so the dispatcher has to outlive these dialogs.
    explicit ModalDialogs(kit::ManualDispatcher& dispatcher) : dispatcher(dispatcher) {}
    kit::ModalResult message(const kit::MessageRequest& request) override {
        texts.push_back(request.text);
        ++open;
        mostOpen = std::max(mostOpen, open);
        if (whileOpen)
            std::exchange(whileOpen, {})();
        // Running pending work while the box is open is what would open a second, nested box if
        // messages were shown as they arrive. mostOpen records whether that happened.
        dispatcher.processPending();
        --open;
        return kit::ModalResult::OK;
    }
    // Every file and folder dialog is cancelled.
    std::optional<std::string> openFile(const kit::FileRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const kit::FileRequest&) override { return std::nullopt; }
    std::optional<std::string> pickFolder(const kit::FolderRequest&) override { return std::nullopt; }

    kit::ManualDispatcher& dispatcher;
    std::function<void()> whileOpen; // messages arriving while the first box is open
    std::vector<std::string> texts;
    // open counts the boxes showing right now; mostOpen is the highest count reached.
    int open = 0;
    int mostOpen = 0;
};

TEST_F(TessaryTest, ManyMessagesFromAnotherProgramOpenOneBoxAtATime) {
    ModalDialogs modal(dispatcher);
    // The window is built directly with the modal dialogs, because Window() would use the
    // fixture's dialogs instead.
    Tessary::TFrmTessary frm(services, modal, channel, actions,
                             Tessary::TessarySetting{temp / "Themes", recentFile, &codec});
    frm.LoadTheme(Project("Blue Hour", kTheme));
    modal.whileOpen = [&] {
        // 600 messages are posted while the first box is still open.
        for (int i = 1; i <= 600; ++i)
            frm.DoMainWindowCommand({"showMsg", std::string("m").append(std::to_string(i))});
    };
    frm.DoMainWindowCommand({"showMsg", "first"});
    // This opens the first box, and the box's own processPending receives the 600 messages.
    dispatcher.processPending();

    EXPECT_EQ(modal.mostOpen, 1);
    ASSERT_EQ(modal.texts.size(), 2u) << "the messages that came meanwhile share the next box";
    EXPECT_EQ(modal.texts[0], "first");
    // The box lists m1 to m20 and then "... and 580 more" for the remaining 600 - 20.
    EXPECT_TRUE(modal.texts[1].starts_with("m1\nm2\n")) << modal.texts[1];
    EXPECT_NE(modal.texts[1].find("m20\n... and 580 more"), std::string::npos) << modal.texts[1];

    frm.DoMainWindowCommand({"showMsg", "later"}); // the queue is open again
    dispatcher.processPending();
    EXPECT_EQ(modal.texts.back(), "later");
}

TEST_F(TessaryTest, AMessageFromAnotherProgramWaitsUntilItsSendHasReturned) {
    const std::string project = Project("Blue Hour", kTheme);
    auto frm = Window();
    frm->LoadTheme(project);
    // DoMainWindowCommand only queues the box, so the sender's call has returned before the box
    // opens.
    frm->DoMainWindowCommand({"showMsg", "Uploaded"});
    EXPECT_TRUE(dialogs.messages.empty());
    dispatcher.processPending();
    // The box opens only when the pending work runs.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Uploaded");
}

} // namespace
