// The designer's effect pages, preview picture and publishing on a headless main window over real
// project folders: the group rules, the renderer's commands in order, each pick's own copy folder,
// which folders a removal may delete, the preview waited for on the timer, and publishing only a
// saved project with a preview picture.
#include "designer/EffectInstances.h"

#include "designer/DesignerCommands.h"
#include "designer/FrmTessary.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Expander.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/NumberBox.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/uKdComboColorBox.h"
#include "tests/designer/DesignerStubs.h"
#include "tests/designer/MainWindowFixture.h"
#include "tests/designer/PropsFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using DesignerStubs::NoActions;
using Tessary::AddResult;
using Tessary::TFrmTessary;
using ThemeProject::EffectGroup;

// Save writes these three bytes ahead of theme.json's text; Tree strips them before parsing, and
// the publishing test checks for them to see that a save happened.
constexpr char kBom[] = "\xEF\xBB\xBF";
// The preview wait ends after this many milliseconds; tests advance 200 ms past it so the timeout
// has surely fired.
constexpr int kTimeoutMs = 2000;

// Records each request instead of showing a picker, so a test can check the asset kind and the
// owning window handle.
struct RecordingPicker : Tessary::AssetPicker {
    std::vector<Tessary::AssetPickRequest> asked;
    void OpenAssetPicker(const Tessary::AssetPickRequest& request) override { asked.push_back(request); }
};

// The thumbnail is the preview's bytes, when they read as a picture.
struct RecordingEffectActions : Tessary::EffectActions {
    // Each removal and publish is logged as one text, such as "remove <folder>" or "gallery
    // <title> <project>", and tests compare the whole list.
    std::vector<std::string> calls;
    void RemoveFolderInBackground(const std::string& folder) override { calls.push_back("remove " + folder); }
    // Follows SizeCodec's picture format. "640x360" counts as a picture; a missing file, text
    // without an 'x', or text ending in 'x' does not. A counted preview is copied byte for byte as
    // the thumbnail, and a failed write also returns false.
    bool MakePreviewThumb(const std::string& project) override {
        const auto bytes = FileIO::ReadBytes(project + "preview.jpg");
        if (!bytes || bytes->find('x') == std::string::npos || bytes->back() == 'x')
            return false;
        return FileIO::WriteBytesAtomic(project + "preview_thumb.jpg", *bytes);
    }
    void AttachNativeViews(kit::Form&) override {}
    void SubmitToWorkshop(const std::string& project) override { calls.push_back("workshop " + project); }
    void UploadToGallery(const std::string& title, const std::string& project) override {
        calls.push_back("gallery " + title + " " + project);
    }
};

// Every member used but not declared here (temp, poster, dialogs, clock, timers, dispatcher,
// codec, services, channel) is inherited from MainWindowTest.
class EffectInstancesTest : public MainWindowTest {
protected:
    // Each call writes theme.json into the same Themes/Sea folder. The folder is returned ending
    // in a separator, so file names can be appended directly.
    std::string Project(const std::string& themeJson) {
        const std::string folder = temp / "Themes/Sea" + Delim();
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json", themeJson));
        return folder;
    }
    // An asset folder of the library: item.json, its main file and a picture.
    std::string Asset(const std::string& name, const std::string& title) {
        const std::string folder = temp / ("Assets/" + name) + Delim();
        // The single property, speed "1.5", is what every instance added from this asset should
        // carry.
        EXPECT_TRUE(FileIO::WriteBytesAtomic(
            folder + "item.json",
            R"({"name":")" + title + R"(","src":"main.png","properties":[{"name":"speed","value":"1.5"}]})"));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "main.png", "pixels of " + name));
        return folder;
    }
    // Each call builds a new window and drops the previous one, so a second Open reads the project
    // back from disk alone.
    TFrmTessary& Open(const std::string& project) {
        Tessary::TessarySetting setting{temp / "Themes", "", &codec};
        setting.effects = {&picker, [](kit::Form&) { return std::make_unique<PropsFixture::FakeShell>(); },
                           &effectActions, &timers, kTimeoutMs};
        frm = std::make_unique<TFrmTessary>(services, dialogs, channel, actions, setting);
        frm->LoadTheme(project);
        // Clearing after LoadTheme leaves only the commands sent by the test's own steps.
        poster.texts.clear();
        return *frm;
    }
    // A missing or unparsable file gives an empty Json rather than an error, so the comparisons
    // that follow report the mismatch themselves.
    static KJson::Json Tree(const std::string& file) {
        std::string bytes = FileIO::ReadBytes(file).value_or("");
        // rfind from position 0 matches only at the start, so only a leading mark is removed.
        if (bytes.rfind(kBom, 0) == 0)
            bytes.erase(0, 3);
        return KJson::Parse(bytes).tree.value_or(KJson::Json());
    }
    const KJson::Json& Instance(EffectGroup group, const std::string& key) {
        // The returned pointer is dereferenced as is, so the instance must exist under that group
        // and key.
        return *ThemeProject::FindInstance(const_cast<KJson::Json&>(frm->theme()->tree()), group, key);
    }
    // Time moves in 50 ms steps: the clock and the timers together, then any queued work runs.
    // Timer callbacks therefore see the matching time. A span that is not a multiple of 50 rounds
    // up, so Advance(30) still moves 50 ms.
    void Advance(int ms) {
        for (int i = 0; i < ms; i += 50) {
            clock.advance(50);
            timers.advance(50);
            dispatcher.processPending();
        }
    }

    NoActions actions;
    RecordingPicker picker;
    RecordingEffectActions effectActions;
    // frm is declared after the stubs it holds by reference and pointer, so it is destroyed before
    // them.
    std::unique_ptr<TFrmTessary> frm;
};

// Every group has its page on the tab of its tree item, with an add button that opens the picker
// of its own asset kind, owned by the main window.
TEST_F(EffectInstancesTest, EachGroupPicksItsOwnKindUnderItsOwnCaption) {
    struct Row {
        EffectGroup group;
        const char* kind;
        const char* caption;
    };
    // The add button's name is "btAdd" plus the group's name; its caption and asset kind differ
    // per group, so the table spells out each one.
    const Row rows[] = {
        {EffectGroup::Vfx2d, "2dvfx", "Add 2D VFX Effect"},
        {EffectGroup::Particles, "particle", "Add Floating Particles Effect"},
        {EffectGroup::Filters, "filter", "Select Filter Effect"},
        {EffectGroup::Visualizer, "visualizer", "Add Visualizer Effect"},
        {EffectGroup::MouseTrack, "mouseTrack", "Select Mouse Track Effect"},
        {EffectGroup::MouseDown, "mouseDown", "Select Mouse Down Effect"},
    };
    TFrmTessary& window = Open(Project("{}"));
    for (const Row& row : rows) {
        auto* add = static_cast<kit::Button*>(
            window.form().root().findDescendant("btAdd" + std::string(ThemeProject::GroupName(row.group))));
        ASSERT_NE(add, nullptr) << row.kind;
        EXPECT_EQ(add->text(), row.caption);
        // The handler is called directly. The picker must receive the group's kind and the main
        // form's window handle as owner.
        add->onClick(*add);
        ASSERT_FALSE(picker.asked.empty());
        EXPECT_EQ(picker.asked.back().assetKind, row.kind);
        EXPECT_EQ(picker.asked.back().owner, window.form().window().handle());
    }
    EXPECT_TRUE(poster.texts.empty()) << "opening the picker adds nothing";
}

// Two picks of one asset: each its own copy and key, the newest panel on top, one "loadEffect"
// each carrying the instance as written; Save writes both.
TEST_F(EffectInstancesTest, AddingSendsLoadEffectWithTheInstanceAndSaveWritesIt) {
    const std::string project = Project("{}");
    const std::string rain = Asset("rain", "Rain");
    TFrmTessary& window = Open(project);
    EXPECT_EQ(window.effects().addAsset("particle", rain), AddResult::Added);
    EXPECT_EQ(window.effects().addAsset("particle", rain), AddResult::Added);

    // The instance is built from item.json: its name, the kind, enabled true, the copy's path
    // relative to the project, src joined to that path, and the asset's properties.
    EXPECT_EQ(
        Instance(EffectGroup::Particles, "particle1").dump(),
        R"({"name":"Rain","kind":"particle","enabled":true,"path":"Res\\rain\\","src":"Res\\rain\\main.png",)"
        R"("properties":[{"name":"speed","value":"1.5"}]})");
    EXPECT_EQ(KJson::getJs(Instance(EffectGroup::Particles, "particle2"), "path", ""), "Res\\rain1\\");
    // There is one loadEffect per add, in add order, each carrying the instance exactly as stored
    // in the tree.
    EXPECT_EQ(poster.texts,
              (std::vector<std::string>{
                  DesignerCommands::LoadEffect("particle1", Instance(EffectGroup::Particles, "particle1")),
                  DesignerCommands::LoadEffect("particle2", Instance(EffectGroup::Particles, "particle2"))}));
    EXPECT_EQ(FileIO::ReadBytes(project + "Res" + Delim() + "rain1" + Delim() + "main.png"),
              "pixels of rain");
    // Panels are listed newest first, and a panel's text is the instance's name.
    EXPECT_EQ(window.effects().panelKeys(EffectGroup::Particles),
              (std::vector<std::string>{"particle2", "particle1"}));
    EXPECT_EQ(window.effects().panel(EffectGroup::Particles, "particle2")->text(), "Rain");

    // Save writes both instances under effects.particles, each keeping the src of its own copy.
    ASSERT_TRUE(window.miSaveClick());
    const KJson::Json saved = Tree(project + "theme.json");
    EXPECT_EQ(saved["effects"]["particles"].size(), 2u);
    EXPECT_EQ(saved["effects"]["particles"]["particle2"]["src"], "Res\\rain1\\main.png");
}

// A second mouse-down asset replaces the first: "mouseDown.remove" goes before the new
// "loadEffect", the first copy folder is deleted, and the new one (of the same asset) is not.
TEST_F(EffectInstancesTest, ASecondMouseDownAssetReplacesTheFirst) {
    const std::string project = Project("{}");
    const std::string stars = Asset("stars", "Stars");
    TFrmTessary& window = Open(project);
    ASSERT_EQ(window.effects().addAsset("mouseDown", stars), AddResult::Added);
    // Only the replacement's commands are compared, so those from the first add are dropped.
    poster.texts.clear();
    ASSERT_EQ(window.effects().addAsset("mouseDown", stars), AddResult::Added);

    // The mouse-down group holds a single instance under the fixed key "mouseDown", yet the second
    // pick still gets its own copy folder, stars1.
    const KJson::Json& instance = Instance(EffectGroup::MouseDown, "mouseDown");
    EXPECT_EQ(KJson::getJs(instance, "path", ""), "Res\\stars1\\");
    EXPECT_EQ(poster.texts, (std::vector<std::string>{"mouseDown.remove",
                                                      DesignerCommands::LoadEffect("mouseDown", instance)}));
    // Only the first copy, Res\stars\, goes to background removal; the new copy of the same asset
    // stays.
    EXPECT_EQ(effectActions.calls,
              (std::vector<std::string>{"remove " + project + "Res" + Delim() + "stars" + Delim()}));
    EXPECT_EQ(window.effects().panelKeys(EffectGroup::MouseDown), (std::vector<std::string>{"mouseDown"}));
}

// Removing one of two instances of one asset deletes its own copy only; Cancel changes nothing.
TEST_F(EffectInstancesTest, RemovingOneOfTwoPicksOfAnAssetLeavesTheOthersFiles) {
    const std::string project = Project("{}");
    const std::string rain = Asset("rain", "Rain");
    TFrmTessary& window = Open(project);
    ASSERT_EQ(window.effects().addAsset("particle", rain), AddResult::Added);
    ASSERT_EQ(window.effects().addAsset("particle", rain), AddResult::Added);
    poster.texts.clear();

    // The confirmation dialog takes its answer from messageAnswers. Cancel leaves the instance,
    // its panel and its files as they were, and sends nothing.
    dialogs.messageAnswers = {kit::ModalResult::Cancel};
    EXPECT_FALSE(window.effects().removeClick(EffectGroup::Particles, "particle1"));
    EXPECT_TRUE(poster.texts.empty());
    EXPECT_EQ(dialogs.messages.back().text, "Remove \"particle1\"?");

    dialogs.messageAnswers = {kit::ModalResult::OK};
    EXPECT_TRUE(window.effects().removeClick(EffectGroup::Particles, "particle1"));
    // Work queued by the removal runs before the sent commands are compared.
    dispatcher.processPending();
    EXPECT_EQ(poster.texts, (std::vector<std::string>{"particle1.remove"}));
    EXPECT_EQ(effectActions.calls,
              (std::vector<std::string>{"remove " + project + "Res" + Delim() + "rain" + Delim()}));
    EXPECT_EQ(window.effects().panelKeys(EffectGroup::Particles), (std::vector<std::string>{"particle2"}));
    // particle2's own copy, rain1, is still on disk.
    EXPECT_TRUE(FileIO::FileExists(project + "Res" + Delim() + "rain1" + Delim() + "main.png"));
}

// An instance "path" from theme.json that leads anywhere but strictly inside Res deletes nothing;
// a folder another instance still names stays too.
TEST_F(EffectInstancesTest, RemovingAnInstanceWhosePathLeavesResDeletesNothing) {
    // particle1, 3 and 4 lead out of the project's Res folder, particle2 names Res itself, and
    // particle5 shares its folder with particle6. Each is removed with OK, and none may reach the
    // background remover.
    const std::string project = Project(
        R"({"effects":{"particles":{"particle1":{"path":"..\\victim\\"},"particle2":{"path":"Res\\"},)"
        R"("particle3":{"path":"Res\\..\\..\\victim\\"},"particle4":{"path":"C:\\Windows\\"},)"
        R"("particle5":{"path":"Res\\shared\\"},"particle6":{"path":"Res\\shared\\"}}}})");
    ASSERT_TRUE(FileIO::CreateDirectoryTree(temp / "Themes/victim"));
    ASSERT_TRUE(FileIO::CreateDirectoryTree(project + "Res" + Delim() + "shared"));
    TFrmTessary& window = Open(project);
    for (const char* key : {"particle1", "particle2", "particle3", "particle4", "particle5"}) {
        dialogs.messageAnswers = {kit::ModalResult::OK};
        EXPECT_TRUE(window.effects().removeClick(EffectGroup::Particles, key)) << key;
    }
    // The streamed front() is only evaluated when the expectation fails, and then calls is not
    // empty.
    EXPECT_TRUE(effectActions.calls.empty()) << effectActions.calls.front();
    dialogs.messageAnswers = {kit::ModalResult::OK};
    // particle6 is now the last instance naming Res\shared\, so removing it deletes that folder.
    EXPECT_TRUE(window.effects().removeClick(EffectGroup::Particles, "particle6"));
    EXPECT_EQ(effectActions.calls,
              (std::vector<std::string>{"remove " + project + "Res" + Delim() + "shared" + Delim()}));
}

TEST_F(EffectInstancesTest, SwitchingAnInstanceOffIsSentStoredAndShownAfterReload) {
    const std::string project = Project(
        R"({"effects":{"filters":{"filter1":{"name":"Blur","kind":"filter","path":"Res\\blur\\"}}}})");
    TFrmTessary& window = Open(project);
    EXPECT_TRUE(window.effects().panelKeys(EffectGroup::Filters).empty()) << "built before its page shows";
    // Selecting the Filter item shows its page, and the page builds the group's panels.
    window.SelectItem(Tessary::ThemeItem::Filter);
    kit::Expander* panel = window.effects().panel(EffectGroup::Filters, "filter1");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->content().isEnabled()) << "an instance without \"enabled\" is enabled";
    auto* visibility = static_cast<kit::Button*>(panel->headerSlot().findChild("btEnabled"));
    ASSERT_NE(visibility, nullptr);
    EXPECT_EQ(visibility->text(), Tessary::kEnabledText);

    // One click sends "key.enabled:0", disables the panel's content and switches the button's
    // text. Save then stores enabled as false.
    visibility->onClick(*visibility);
    EXPECT_EQ(poster.texts, (std::vector<std::string>{"filter1.enabled:0"}));
    EXPECT_FALSE(panel->content().isEnabled());
    EXPECT_EQ(visibility->text(), Tessary::kDisabledText);
    ASSERT_TRUE(window.miSaveClick());

    // Open replaces the window, so the reopened state comes only from the saved theme.json.
    TFrmTessary& again = Open(project);
    again.SelectItem(Tessary::ThemeItem::Filter);
    panel = again.effects().panel(EffectGroup::Filters, "filter1");
    EXPECT_FALSE(panel->content().isEnabled());
    EXPECT_EQ(Tree(project + "theme.json")["effects"]["filters"]["filter1"]["enabled"], false);
}

// A folder without item.json is no effect: nothing copied, recorded or sent, and the user told.
TEST_F(EffectInstancesTest, AFolderWithoutItemJsonAddsNothing) {
    const std::string project = Project("{}");
    const std::string empty = temp / "Assets/empty" + Delim();
    ASSERT_TRUE(FileIO::WriteBytesAtomic(empty + "main.png", "pixels"));
    TFrmTessary& window = Open(project);
    // NoItemFile comes back before anything is copied. No Res\empty folder appears and exactly one
    // message tells the user.
    EXPECT_EQ(window.effects().addAsset("particle", empty), AddResult::NoItemFile);
    EXPECT_TRUE(poster.texts.empty());
    EXPECT_TRUE(ThemeProject::InstanceKeys(window.theme()->tree(), EffectGroup::Particles).empty());
    EXPECT_FALSE(FileIO::DirectoryExists(project + "Res" + Delim() + "empty"));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// "makePreview" is sent, and the picture counts once it is new and has held still between two
// looks; then its thumbnail shows.
TEST_F(EffectInstancesTest, ThePreviewIsWaitedForOnTheTimerAndItsThumbnailShown) {
    const std::string project = Project("{}");
    // A preview.jpg that exists before the request is not counted as the new picture.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "preview.jpg", "320x180"));
    TFrmTessary& window = Open(project);
    window.sbtRefreshPreviewClick();
    EXPECT_EQ(poster.texts, (std::vector<std::string>{"makePreview"}));
    // For 500 ms the file keeps its old bytes, so no thumbnail is made.
    Advance(500);
    EXPECT_FALSE(FileIO::FileExists(project + "preview_thumb.jpg")) << "the old picture is no new one";

    // The new bytes differ from the old picture. Within 300 ms they are seen unchanged on two
    // looks; then the thumbnail is written and shown, with the width SizeCodec reads from
    // "640x360".
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "preview.jpg", "640x360"));
    Advance(300);
    EXPECT_EQ(FileIO::ReadBytes(project + "preview_thumb.jpg"), "640x360");
    auto* box = static_cast<kit::Image*>(window.form().root().findDescendant("imgPreview"));
    ASSERT_TRUE(box->bitmap());
    EXPECT_EQ(box->bitmap()->width(), 640);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EffectInstancesTest, NoPreviewInTimeIsReportedAndLeavesThePicturesAsTheyWere) {
    const std::string project = Project("{}");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "preview.jpg", "320x180"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "preview_thumb.jpg", "300x168"));
    TFrmTessary& window = Open(project);
    // The renderer's own makePreview command starts the same wait as the button and forwards
    // makePreview.
    window.DoMainWindowCommand({"makePreview", ""});
    EXPECT_EQ(poster.texts, (std::vector<std::string>{"makePreview"}));
    // Once kTimeoutMs has passed, one message is shown, and both the old preview and the old
    // thumbnail keep their bytes.
    Advance(kTimeoutMs + 200);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The renderer made no preview picture in time.");
    EXPECT_EQ(FileIO::ReadBytes(project + "preview_thumb.jpg"), "300x168");
    EXPECT_EQ(FileIO::ReadBytes(project + "preview.jpg"), "320x180");
}

// F4 pressed again, or the renderer's own "makePreview", while a picture is awaited: one request,
// one outcome told.
TEST_F(EffectInstancesTest, ARefreshAskedForDuringAnotherIsOneRefresh) {
    TFrmTessary& window = Open(Project("{}"));
    window.sbtRefreshPreviewClick();
    Advance(500);
    // Both further requests fall inside the pending wait, so only one makePreview is sent and only
    // one timeout message appears.
    window.sbtRefreshPreviewClick();
    window.DoMainWindowCommand({"makePreview", ""});
    Advance(kTimeoutMs + 200);
    EXPECT_EQ(poster.texts, (std::vector<std::string>{"makePreview"}));
    EXPECT_EQ(dialogs.messages.size(), 1u);

    window.sbtRefreshPreviewClick(); // a new one once that one is over
    // The second send shows that the earlier wait has fully ended.
    EXPECT_EQ(poster.texts.size(), 2u);
}

// Submitting without a preview picture makes one first, then saves and opens the submission; the
// gallery upload goes at once when there is a picture.
TEST_F(EffectInstancesTest, PublishingSavesFirstAndMakesAMissingPreview) {
    const std::string project = Project(R"({"information":{"name":"Sea"}})");
    TFrmTessary& window = Open(project);
    // Without preview.jpg, submitting first sends makePreview and holds the submission back.
    window.sbtSteamClick();
    EXPECT_EQ(poster.texts, (std::vector<std::string>{"makePreview"}));
    EXPECT_TRUE(effectActions.calls.empty());
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "preview.jpg", "640x360"));
    // Once the picture appears and settles, the project is saved and then handed to the workshop
    // action.
    Advance(300);
    EXPECT_EQ(effectActions.calls, (std::vector<std::string>{"workshop " + project}));
    EXPECT_TRUE(FileIO::ReadBytes(project + "theme.json")->starts_with(kBom)) << "saved first";

    effectActions.calls.clear();
    // The picture now exists, so the gallery upload goes at once, titled with information.name
    // from theme.json.
    window.sbtUploadClick();
    EXPECT_EQ(effectActions.calls, (std::vector<std::string>{"gallery Sea " + project}));
}

TEST_F(EffectInstancesTest, NoPreviewPictureMeansNoSubmission) {
    const std::string project = Project("{}");
    TFrmTessary& window = Open(project);
    window.sbtSteamClick();
    // No picture arrives before the timeout, so nothing is submitted and exactly one message is
    // shown.
    Advance(kTimeoutMs + 200);
    EXPECT_TRUE(effectActions.calls.empty());
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The panel holds the instance's rows: edits to a number, a colour and a vector go after the
// instance's "loadEffect", in the order made, into the instance that Save writes, also after
// another instance of the group moved it in memory.
TEST_F(EffectInstancesTest, RowEditsFollowTheLoadEffectAndReachTheSavedInstance) {
    const std::string project = Project("{}");
    const std::string snow = temp / "Assets/snow" + Delim();
    // The three descriptors are a number with a range, a four-part colour and a vector3, one row
    // each.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        snow + "item.json",
        R"({"name":"Snow","src":"snow.png","properties":[{"name":"speed","kind":"number","value":"2.5","rang":"0,100"},)"
        R"({"name":"tint","kind":"color","value":"10,20,30,40"},{"name":"pos","kind":"vector3","value":"1,2,3"}]})"));
    TFrmTessary& window = Open(project);
    ASSERT_EQ(window.effects().addAsset("particle", snow), AddResult::Added);
    ASSERT_EQ(window.effects().addAsset("particle", snow), AddResult::Added); // moves particle1's JSON
    kit::Expander* panel = window.effects().panel(EffectGroup::Particles, "particle1");
    ASSERT_NE(panel, nullptr);
    // The rows frame inside a panel is named "fm" plus the instance key.
    auto* rows = static_cast<Tessary::TFmAssetItem*>(panel->content().findChild("fmparticle1"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rows().size(), 3u);
    EXPECT_EQ(panel->height(), rows->height() + Tessary::kPanelExtraHeight);
    // Only the commands sent by the edits that follow are compared.
    const std::size_t loaded = poster.texts.size();

    // A number is sent with two decimals (7.5 becomes "7.50"), a colour as four comma-separated
    // parts, and a vector with only the edited y changed (2 becomes 2.5).
    static_cast<kit::NumberBox*>(rows->findDescendant("nbValue"))->setValue(7.5);
    static_cast<uKdComboColorBox::TKdComboColorBox*>(rows->findDescendant("ccbValue"))
        ->setColor(kit::MakeColor(1, 2, 3, 4));
    static_cast<kit::NumberBox*>(rows->findDescendant("nbY"))->setValue(2.5);
    EXPECT_EQ(std::vector<std::string>(poster.texts.begin() + static_cast<std::ptrdiff_t>(loaded),
                                       poster.texts.end()),
              (std::vector<std::string>{"particle1.speed:7.50", "particle1.tint:1,2,3,4",
                                        "particle1.pos:1,2.5,3"}));

    ASSERT_TRUE(window.miSaveClick());
    const KJson::Json saved = Tree(project + "theme.json")["effects"]["particles"];
    EXPECT_EQ(saved["particle1"]["properties"][0]["value"], "7.50");
    EXPECT_EQ(saved["particle1"]["properties"][1]["value"], "1,2,3,4");
    EXPECT_EQ(saved["particle1"]["properties"][2]["value"], "1,2.5,3");
    // particle2 keeps "2.5", so the edits reached particle1's JSON where it now lives, not a stale
    // location.
    EXPECT_EQ(saved["particle2"]["properties"][0]["value"], "2.5") << "the other instance took the edit";
}

// A row's "update" waits a second after the last change; when another instance's add or removal
// makes the group's panels again meanwhile, it goes then, not never.
TEST_F(EffectInstancesTest, APendingDelayedUpdateOutlivesTheRebuildOfItsGroup) {
    const std::string project = Project("{}");
    const std::string words = temp / "Assets/words" + Delim();
    // With delayUpdate the string row sends "key.update:update" after a pause rather than on each
    // change.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        words + "item.json",
        R"({"name":"Words","src":"words.png","properties":[{"name":"text","kind":"string","delayUpdate":true}]})"));
    TFrmTessary& window = Open(project);
    // An ASSERT inside this lambda returns only from the lambda, so the test goes on after a
    // missing panel.
    const auto type = [&](const std::string& key, const std::string& text) {
        kit::Expander* panel = window.effects().panel(EffectGroup::Particles, key);
        ASSERT_NE(panel, nullptr) << key;
        static_cast<kit::Edit*>(panel->findDescendant("edValue"))->userEdited(text);
    };
    ASSERT_EQ(window.effects().addAsset("particle", words), AddResult::Added);
    type("particle1", "a");
    poster.texts.clear();
    // The second add rebuilds the group's panels. particle1's pending update is sent first, ahead
    // of particle2's loadEffect.
    ASSERT_EQ(window.effects().addAsset("particle", words), AddResult::Added);
    ASSERT_EQ(poster.texts.size(), 2u);
    EXPECT_EQ(poster.texts[0], "particle1.update:update");
    EXPECT_TRUE(poster.texts[1].starts_with("loadEffect:particle2:")) << poster.texts[1];

    type("particle1", "b");
    poster.texts.clear();
    dialogs.messageAnswers = {kit::ModalResult::OK};
    // Removing particle2 also rebuilds the panels, and the pending update still goes out, ahead of
    // particle2.remove.
    ASSERT_TRUE(window.effects().removeClick(EffectGroup::Particles, "particle2"));
    dispatcher.processPending();
    Advance(2000);
    EXPECT_EQ(poster.texts, (std::vector<std::string>{"particle1.update:update", "particle2.remove"}));
}

} // namespace
