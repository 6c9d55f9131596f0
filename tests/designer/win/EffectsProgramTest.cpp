// The designer's main window made real in this process with the renderer stand-in embedded: effect
// instances added and removed as the renderer and the project folder see it, the preview picture
// made from the stand-in's frame (and its failure when no frame comes), publishing to the submit
// helper stand-in and the loopback gallery, and the workshop helper the designer starts and ends.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"
#include "designer/DesignerCommands.h"
#include "designer/EffectInstances.h"
#include "designer/win/TessaryShellWin.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Expander.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/NumberBox.h"
#include "kit/win32/FormWindow.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "shared/uCfg.h"
#include "shared/uKdComboColorBox.h"
#include "shared/win/KGraphicBmp.h"
#include "shared/win/KSteam.h"
#include "shared/win/SerialWorker.h"
#include "tests/designer/win/WindowTree.h"
#include "tests/shared/win/FakeServices.h"
#include "tests/shared/win/RecorderFixture.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using RecorderFixture::Event;
using RecorderFixture::Json;
using RecorderFixture::RecorderFolder;
using ThemeProject::EffectGroup;

// Upper bound for each wait on the renderer's and helpers' logs, on the dispatcher and on the
// shell worker.
constexpr int kWaitMs = 15000;
// The renderer's picture may come late on a busy machine; only the test of its failure waits less.
constexpr int kPreviewTimeoutMs = kWaitMs;
constexpr int kNoFrameTimeoutMs = 3000;
// The same bound as a duration, the form Win::ShellWorker().waitIdleFor takes.
constexpr std::chrono::milliseconds kWait{kWaitMs};
// A number, a colour and a vector.
constexpr char kProperties[] = R"([{"name":"count","kind":"number","value":"40"},)"
                               R"({"name":"tint","kind":"color","value":"10,20,30,255"},)"
                               R"({"name":"wind","kind":"vector3","value":"1,2,3"}])";

// Opened, it picks the next of its answers at once, as the user would in the asset picker.
struct ScriptedPicker : Tessary::AssetPicker {
    // Consumed front first, one per opening. When it is empty, an opening does nothing, so an
    // extra click adds no instance.
    std::deque<std::string> answers;
    // Set by startDesigner once the shell exists. While it is empty, openings are ignored and
    // answers stay queued.
    std::function<void(const std::string& assetKind, const std::string& folder)> pick;
    // Only request.assetKind is passed on; the queue does not care which kind is asked for. With
    // answers {rain, stars, stars} and clicks on particles, mouseTrack, mouseTrack, the particle
    // gets rain and both mouse tracks get stars.
    void OpenAssetPicker(const Tessary::AssetPickRequest& request) override {
        if (answers.empty() || !pick)
            return;
        // Copied before pop_front, since a reference to the front would dangle once it is popped.
        const std::string answer = answers.front();
        answers.pop_front();
        // Runs inside OpenAssetPicker itself, so the instance is added before the opening call
        // returns and a test can inspect it right after click().
        pick(request.assetKind, answer);
    }
};

// The designer's program folder (the renderer stand-in, the two workshop helpers below Res), a
// project, an asset library, and the designer's window over it with the renderer embedded.
class EffectsProgramTest : public ::testing::Test {
protected:
    // The helpers are placed so that any still running when the test ends (the submit helper
    // outlives the designer) is ended before the folder goes.
    void startDesigner(const Json& rendererSidecar = Json::object(),
                       int previewTimeoutMs = kPreviewTimeoutMs) {
        // The program must exist before the setting borrows its codec and before the shell is
        // created on it.
        program = kit::win32::Program::create(kit::win32::Ole::Off);
        ASSERT_TRUE(program);
        // placeBuilt returns an empty path on failure. Only the renderer gets the sidecar, which
        // is how a test sets values such as previewDelayMs. Both workshop helpers go below
        // Res\Tools\Steam, under the Res folder that uCfg::ResPath points to.
        ASSERT_FALSE(
            folder.placeBuilt("fixtures\\quellon\\Quellon.exe", "Quellon\\Quellon.exe", rendererSidecar)
                .empty());
        ASSERT_FALSE(
            folder.placeBuilt("fixtures\\halvick\\Halvick.exe", "Res\\Tools\\Steam\\Halvick.exe").empty());
        ASSERT_FALSE(
            folder.placeBuilt("fixtures\\tollmark\\Tollmark.exe", "Res\\Tools\\Steam\\Tollmark.exe").empty());
        // Settings are read from a file inside the test folder.
        KSettingIni::Initsetting(folder / "settings.ini");
        KPath::AppPath = folder.path() + "\\"; // where the designer finds its renderer
        uCfg::ResPath = folder / "Res\\";      // and its workshop helpers

        // Projects are looked for under Themes in the test folder. The codec is passed by pointer;
        // program is declared before shell, so the shell is always destroyed first.
        Tessary::TessarySetting setting{folder / "Themes", "", &program->codec()};
        // With realPickers the field stays unset, and the designer opens its own asset pickers.
        if (!realPickers)
            setting.effects.picker = &picker;
        setting.effects.previewTimeoutMs = previewTimeoutMs;
        // Message boxes go to the fake dialogs, whose queued answers the removal tests fill.
        shell = DesignerWin::TessaryShell::create(*program, setting,
                                                  {&dialogs, FakeServices::SiteOrClosed("service")});
        ASSERT_TRUE(shell);
        // Set after create because the lambda reaches the shell, and before open so that every
        // later click can use it.
        picker.pick = [this](const std::string& kind, const std::string& asset) {
            shell->form().effects().addAsset(kind, asset);
        };
        shell->open(project);
        // The main window's handle, used for the embedding check and for the owner and target
        // checks of the tests.
        main = reinterpret_cast<HWND>(shell->form().form().window().handle());
        const auto args = RecorderFixture::WaitForEvents({rendererLogs()}, Event("args"), 1, kWaitMs);
        ASSERT_EQ(args.size(), 1u);
        renderer = args[0].value("pid", 0u);
        // Embedding is done once a window of the renderer's process sits below the main window.
        ASSERT_TRUE(
            program->dispatcher().yieldUntil([&] { return HasDescendantOf(main, renderer); }, kWaitMs));
        program->dispatcher().waitPumping(200); // the host's own "updateScreenSize" goes first
        // Messages sent during startup are counted here so that received() skips them. For
        // example, with one startup message, sentBefore is 1 and received(3) waits for four lines
        // and returns the last three.
        sentBefore = received(0).size();
    }
    void TearDown() override {
        shell.reset(); // ends the renderer and the workshop helper
        // Background actions the shell queued, such as folder removals, must end before the
        // globals they may read are put back.
        EXPECT_TRUE(Win::ShellWorker().waitIdleFor(kWait)) << "the shell's actions did not end";
        // The globals are restored from the values the members saved when the fixture was built,
        // so later tests start from them.
        KPath::AppPath = appPath;
        uCfg::ResPath = resPath;
        uCfg::AssetsPath = assetsPath;
        uCfg::AppDataPath = appDataPath;
        KSteam::Unit() = {};
    }

    std::string rendererLogs() const { return folder / "Quellon\\fixture-log"; }
    std::string helperLogs() const { return folder / "Res\\Tools\\Steam\\fixture-log"; }
    // The texts the renderer received since the designer was ready, once there are count.
    std::vector<std::string> received(std::size_t count) const {
        std::vector<std::string> texts;
        const auto lines = RecorderFixture::WaitForEvents({rendererLogs()}, Event("copydata", renderer),
                                                          sentBefore + count, count ? kWaitMs : 0);
        for (std::size_t i = sentBefore; i < lines.size(); ++i)
            texts.push_back(lines[i].value("text", ""));
        return texts;
    }
    // Writes a library asset (an item.json with the title and the three properties, plus a
    // main.png of placeholder bytes). It returns the folder with its trailing backslash, which is
    // the answer the scripted picker hands to addAsset.
    std::string asset(const std::string& name, const std::string& title) {
        const std::string assetFolder = folder / ("Assets\\" + name + "\\");
        EXPECT_TRUE(FileIO::WriteBytesAtomic(assetFolder + "item.json",
                                             R"({"name":")" + title + R"(","src":"main.png","properties":)" +
                                                 kProperties + "}"));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(assetFolder + "main.png", "pixels of " + name));
        return assetFolder;
    }
    // Searched by name from the form's root down through all descendants.
    kit::Button& button(std::string_view name) {
        auto* found = static_cast<kit::Button*>(shell->form().form().root().findDescendant(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Calls the handler directly: no mouse messages are sent and the handler runs before click
    // returns.
    void click(std::string_view name) {
        kit::Button& b = button(name);
        b.onClick(b);
    }
    // Reads the theme's tree in memory, not the saved file; const_cast only because FindInstance
    // takes a mutable tree.
    const KJson::Json& instance(EffectGroup group, const std::string& key) {
        return *ThemeProject::FindInstance(const_cast<KJson::Json&>(shell->form().theme()->tree()), group,
                                           key);
    }
    // A leading UTF-8 byte-order mark is dropped before parsing. A missing file or bad JSON yields
    // an empty Json, so the comparisons fail instead of throwing.
    KJson::Json savedTree() const {
        std::string bytes = FileIO::ReadBytes(project + "theme.json").value_or("");
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        return KJson::Parse(bytes).tree.value_or(KJson::Json());
    }

    RecorderFolder folder;
    const std::string project = folder / "Themes\\Blue Sea\\";
    const std::string appPath = KPath::AppPath;
    const std::string resPath = uCfg::ResPath;
    const std::string assetsPath = uCfg::AssetsPath;
    const std::string appDataPath = uCfg::AppDataPath;
    bool realPickers = false; // the designer's own asset pickers instead of the scripted one
    std::unique_ptr<kit::win32::Program> program;
    kit::FakeDialogs dialogs;
    ScriptedPicker picker;
    std::unique_ptr<DesignerWin::TessaryShell> shell;
    HWND main = nullptr;
    DWORD renderer = 0;
    std::size_t sentBefore = 0;
};

// The theme starts with no effects, so every instance below comes from the clicks.
TEST_F(EffectsProgramTest, AddedEffectsReachTheRendererInOrderAndSaveWritesThem) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    const std::string rain = asset("rain", "Rain");
    const std::string stars = asset("stars", "Stars");
    startDesigner();
    // One answer per click, in the order of the clicks.
    picker.answers = {rain, stars, stars};
    click("btAddparticles");
    click("btAddmouseTrack");
    click("btAddmouseTrack"); // replaces the first

    // Taken after all three adds, so the mouse track is the replacement.
    const KJson::Json& particle = instance(EffectGroup::Particles, "particle1");
    const KJson::Json& mouseTrack = instance(EffectGroup::MouseTrack, "mouseTrack");
    const std::vector<std::string> expected = {
        DesignerCommands::LoadEffect("particle1", particle),
        "mouseTrack.remove", // whatever was there before
        std::string("loadEffect:mouseTrack:") +
            R"({"name":"Stars","kind":"mouseTrack","enabled":true,"path":"Res\\stars\\","src":"Res\\stars\\main.png",)"
            R"("properties":)" +
            kProperties + "}",
        "mouseTrack.remove",
        DesignerCommands::LoadEffect("mouseTrack", mouseTrack),
    };
    // Waits for all five texts, which also checks their order.
    EXPECT_EQ(received(expected.size()), expected);
    EXPECT_EQ(KJson::getJs(mouseTrack, "path", ""), "Res\\stars1\\");

    // The particle's rows: a number, a colour and a vector edited.
    kit::Control& rows =
        *shell->form().effects().panel(EffectGroup::Particles, "particle1")->findDescendant("fmparticle1");
    // Each edit is sent as "key.property:value". The vector's Z row changes only the third part,
    // so 1,2,3 becomes 1,2,-0.5.
    static_cast<kit::NumberBox*>(rows.findDescendant("nbValue"))->setValue(55);
    static_cast<uKdComboColorBox::TKdComboColorBox*>(rows.findDescendant("ccbValue"))
        ->setColor(kit::MakeColor(200, 100, 50, 255));
    static_cast<kit::NumberBox*>(rows.findDescendant("nbZ"))->setValue(-0.5);
    const std::vector<std::string> edits = {"particle1.count:55", "particle1.tint:200,100,50,255",
                                            "particle1.wind:1,2,-0.5"};
    // received() returns everything since startup, so the five load texts are sliced off before
    // comparing the edits.
    const std::vector<std::string> all = received(expected.size() + edits.size());
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(expected.size()), all.end()),
              edits);

    ASSERT_TRUE(shell->form().miSaveClick());
    const KJson::Json saved = savedTree();
    // The saved particle matches the one in memory, edits included.
    EXPECT_EQ(saved["effects"]["particles"]["particle1"], particle);
    EXPECT_EQ(saved["effects"]["particles"]["particle1"]["properties"][2]["value"], "1,2,-0.5");
    EXPECT_EQ(saved["effects"]["mouseTrack"], mouseTrack);
    // The replaced copy is removed on the shell worker, so its folder can only be checked after
    // the worker is idle.
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(kWait)) << "the removals in the background did not end";
    EXPECT_FALSE(FileIO::DirectoryExists(project + "Res\\stars")) << "the replaced copy stayed";
    EXPECT_TRUE(FileIO::FileExists(project + "Res\\stars1\\main.png"));
    EXPECT_TRUE(FileIO::FileExists(project + "Res\\rain\\main.png"));
}

// Two picks of one asset each have their own copy: removing one leaves the other's files. An
// instance whose "path" leads out of Res deletes nothing there.
TEST_F(EffectsProgramTest, RemovalDeletesOnlyTheInstancesOwnCopyInsideRes) {
    const std::string victim = folder / "Themes\\Victim\\";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(victim + "keep.txt", "mine"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        project + "theme.json",
        R"({"information":{"name":"Blue Sea"},"effects":{"filters":{"filter1":{"name":"Crafted","path":"..\\Victim\\"}}}})"));
    const std::string rain = asset("rain", "Rain");
    startDesigner();
    picker.answers = {rain, rain};
    click("btAddparticles");
    click("btAddparticles");
    ASSERT_TRUE(FileIO::FileExists(project + "Res\\rain1\\main.png"));
    (void)received(2);
    // Skips the two load texts so that the next received(2) returns only the removal messages.
    sentBefore += 2;

    // One OK for each removal's confirmation.
    dialogs.messageAnswers = {kit::ModalResult::OK, kit::ModalResult::OK};
    kit::Expander* first = shell->form().effects().panel(EffectGroup::Particles, "particle1");
    ASSERT_NE(first, nullptr);
    // The remove button sits in the header of the particle1 panel.
    auto& remove = *static_cast<kit::Button*>(first->headerSlot().findChild("btRemove"));
    remove.onClick(remove);
    EXPECT_TRUE(shell->form().effects().removeClick(EffectGroup::Filters, "filter1"));
    EXPECT_EQ(received(2), (std::vector<std::string>{"particle1.remove", "filter1.remove"}));
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(kWait)) << "the removals in the background did not end";
    // Runs what the worker posted back to the dispatcher, so the panels reflect the removals
    // before they are checked.
    program->dispatcher().processPending();

    EXPECT_FALSE(FileIO::DirectoryExists(project + "Res\\rain")) << "the removed instance's copy stayed";
    EXPECT_TRUE(FileIO::FileExists(project + "Res\\rain1\\main.png")) << "the other instance lost its files";
    EXPECT_EQ(FileIO::ReadBytes(victim + "keep.txt"), "mine") << "a folder outside Res was deleted";
    // particle1 is gone and the other instance stays.
    EXPECT_EQ(shell->form().effects().panelKeys(EffectGroup::Particles),
              (std::vector<std::string>{"particle2"}));
}

// The add button opens the designer's asset picker of the kind; picking the same asset there twice
// gives two instances with folders of their own, and removing one leaves the other's files.
TEST_F(EffectsProgramTest, TheAssetPickerPicksOneAssetTwiceIntoFoldersOfTheirOwn) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    // The designer's asset library and app-data paths are pointed into the test folder; TearDown
    // restores both.
    uCfg::AssetsPath = folder / "Assets\\";
    uCfg::AppDataPath = folder.path() + "\\";
    // Kind "particle" makes the asset appear in the particle picker.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(uCfg::AssetsPath + "rain\\item.json",
                                         R"({"kind":"particle","name":"Rain","src":"main.png"})"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(uCfg::AssetsPath + "rain\\main.png", "pixels of rain"));
    realPickers = true;
    startDesigner();
    const auto pickRain = [&] {
        click("btAddparticles");
        // The picker for the "particle" kind, owned by the shell.
        Tessary::TFrmManageAssets* picker = shell->assetPickers().picker("particle");
        ASSERT_NE(picker, nullptr);
        const HWND window = kit::win32::FormWindow::of(picker->form()).hwnd();
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(GetWindow(window, GW_OWNER), main);
        auto* list = static_cast<kit::ListBox*>(picker->form().root().findDescendant("lbox"));
        // The list fills later, so the test waits until the one asset shows.
        ASSERT_TRUE(program->dispatcher().yieldUntil([&] { return list->count() == 1; }, kWaitMs));
        kit::Control* play = list->item(0)->findStyleResource("imgPlay");
        ASSERT_NE(play, nullptr);
        // A click on the item's play image is the pick.
        play->onClick(*play);
        EXPECT_FALSE(IsWindowVisible(window)) << "closed after the pick (Auto Close After Selection)";
    };
    pickRain();
    pickRain();
    // The newer instance is listed first.
    ASSERT_EQ(shell->form().effects().panelKeys(EffectGroup::Particles),
              (std::vector<std::string>{"particle2", "particle1"}));
    // The first pick copies to Res\rain\; the second finds it taken and gets Res\rain1\.
    EXPECT_EQ(KJson::getJs(instance(EffectGroup::Particles, "particle1"), "path", ""), "Res\\rain\\");
    EXPECT_EQ(KJson::getJs(instance(EffectGroup::Particles, "particle2"), "path", ""), "Res\\rain1\\");
    (void)received(2);
    sentBefore += 2;

    dialogs.messageAnswers = {kit::ModalResult::OK};
    ASSERT_TRUE(shell->form().effects().removeClick(EffectGroup::Particles, "particle1"));
    EXPECT_EQ(received(1), (std::vector<std::string>{"particle1.remove"}));
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(kWait)) << "the removal in the background did not end";
    program->dispatcher().processPending();
    EXPECT_FALSE(FileIO::DirectoryExists(project + "Res\\rain"));
    EXPECT_EQ(FileIO::ReadBytes(project + "Res\\rain1\\main.png"), "pixels of rain");
    EXPECT_EQ(shell->form().effects().panelKeys(EffectGroup::Particles), (std::vector<std::string>{"particle2"}));
    // Removal deletes the project's copy only, never the library's source.
    EXPECT_TRUE(FileIO::FileExists(uCfg::AssetsPath + "rain\\main.png")) << "the library keeps its asset";
}

// "Preview": the stand-in writes its frame as preview.jpg, the designer scales it to 300 pixels
// wide into the thumbnail and shows that.
TEST_F(EffectsProgramTest, PreviewWritesThePictureAndItsThumbnailFromTheRenderersFrame) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    startDesigner({{"previewDelayMs", 300}});
    click("sbtRefreshPreview");
    EXPECT_EQ(received(1), (std::vector<std::string>{"makePreview"}));
    auto* box = static_cast<kit::Image*>(shell->form().form().root().findDescendant("imgPreview"));
    // The picture arrives later, so the test waits for the box to get a bitmap.
    ASSERT_TRUE(program->dispatcher().yieldUntil([&] { return box->bitmap() != nullptr; }, kWaitMs));
    EXPECT_EQ(box->bitmap()->width(), 300);

    KGraphic::BitmapPtr preview;
    // Loading only has to succeed; the scaling to 640 wide is not checked.
    KGraphic::LoadScaleInPicByWidth(preview, project + "preview.jpg", 640);
    ASSERT_TRUE(preview);
    KGraphic::BitmapPtr thumb;
    KGraphic::LoadScaleInPicByWidth(thumb, project + "preview_thumb.jpg", 300);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->GetWidth(), 300u);
    // 360 × 300 / 640 = 168.75, which rounds to 169.
    EXPECT_NEAR(thumb->GetHeight(), 169u, 1u) << "640x360 at 300 wide";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EffectsProgramTest, PreviewReportsAFailureWhenNoFrameComes) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    // A frame due after 600000 ms never comes within the 3000 ms timeout.
    startDesigner({{"previewDelayMs", 600000}}, kNoFrameTimeoutMs);
    click("sbtRefreshPreview");
    ASSERT_TRUE(program->dispatcher().yieldUntil([&] { return !dialogs.messages.empty(); },
                                                 kNoFrameTimeoutMs + kWaitMs));
    EXPECT_EQ(dialogs.messages[0].text, "The renderer made no preview picture in time.");
    // After the failure, no thumbnail is written.
    EXPECT_FALSE(FileIO::FileExists(project + "preview_thumb.jpg"));
}

// F8's submission makes the missing preview first, then the window's Submit hands the helper its
// description; the upload sends the saved project to the loopback gallery.
TEST_F(EffectsProgramTest, PublishingReachesTheSubmitHelperAndTheGallery) {
    ASSERT_TRUE(FakeServices::Reset()) << "run without the web services stand-in";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        project + "theme.json",
        R"({"information":{"name":"Blue Sea","author":"Ann","description":"Waves","tag":"Sea","genre":"Others"}})"));
    startDesigner({{"previewDelayMs", 100}});
    // The submit window appears only after the preview is made, so the test waits for it.
    shell->form().sbtSteamClick();
    ASSERT_TRUE(
        program->dispatcher().yieldUntil([&] { return shell->effectActions().submitWindow(); }, kWaitMs));
    Lumivo::TFrmSubmitWS& submit = *shell->effectActions().submitWindow();
    EXPECT_TRUE(submit.form().isVisible());
    EXPECT_EQ(GetWindow(reinterpret_cast<HWND>(submit.form().window().handle()), GW_OWNER), main);
    submit.btOKClick();
    const auto descriptions =
        RecorderFixture::WaitForEvents({helperLogs()}, Event("description"), 1, kWaitMs);
    ASSERT_EQ(descriptions.size(), 1u) << "the submit helper got no description";
    // path is the project folder without its trailing backslash. The tag joins "LiveWallpaper"
    // with the genre and tag from theme.json.
    EXPECT_EQ(descriptions[0]["object"], Json({{"name", "Blue Sea"},
                                               {"path", project.substr(0, project.size() - 1)},
                                               {"preview", project + "preview.jpg"},
                                               {"description", "Waves"},
                                               {"tag", "LiveWallpaper,Others,Sea"}}));
    // Every check the helper reports must have passed; a failing one is named in the message.
    for (const auto& [check, passed] : descriptions[0]["checks"].items())
        EXPECT_TRUE(passed.get<bool>()) << check;
    // Removes the file named in the event.
    std::filesystem::remove(Win::toWide(descriptions[0].value("file", "")));

    shell->form().sbtUploadClick();
    Lumivo::TFrmBatchUploadQuorvel& upload = shell->effectActions().galleryUpload().window();
    EXPECT_TRUE(upload.form().isVisible());
    ASSERT_EQ(upload.rows().size(), 1u);
    EXPECT_EQ(upload.rows()[0]->text(), "Blue Sea");
    upload.btBeginUploadClick();
    // The end as the window shows it: the worker clears the flag before its last reports arrive.
    ASSERT_TRUE(program->dispatcher().yieldUntil(
        [&] { return !upload.isRunning() && upload.buttonText() == "Start Upload"; }, kWaitMs));
    EXPECT_EQ(upload.rows()[0]->stateText(), "[100%]Successful!");
    // Exactly one request to the gallery's add_item endpoint, carrying the theme's name.
    const auto items = FakeServices::Requests("/download/reg/add_item.php");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].dump().find("Blue Sea"), std::string::npos);
}

// The designer's own workshop helper gets its window and ends with it; one some other program
// started runs on.
TEST_F(EffectsProgramTest, TheWorkshopHelperTheDesignerStartedIsTheOnlyOneItEnds) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    // A second copy of the helper outside Res, started by the test rather than the designer.
    ASSERT_FALSE(folder.placeBuilt("fixtures\\tollmark\\Tollmark.exe", "Other\\Tollmark.exe").empty());
    RecorderFixture::ChildProcess other(folder / "Other\\Tollmark.exe", "0");
    ASSERT_TRUE(other.started());
    startDesigner();
    // Zero would mean the designer started no helper.
    const DWORD helper = shell->workshopHelperId();
    ASSERT_NE(helper, 0u);
    // Filtered by the helper's pid, so the other copy's start does not count.
    const auto starts = RecorderFixture::WaitForEvents({helperLogs()}, Event("start", helper), 1, kWaitMs);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["target"]["hwnd"], reinterpret_cast<std::uintptr_t>(main));
    EXPECT_EQ(starts[0]["target"]["class"], "FMTFrmTessary");

    // Opened before the reset so that the exit can be awaited even though the process then ends. A
    // null handle means the process had already ended, which also passes.
    const Win::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, helper));
    shell.reset();
    EXPECT_TRUE(!process || WaitForSingleObject(process.get(), 5000) == WAIT_OBJECT_0);
    // A zero-time wait that times out means the other copy is still running.
    EXPECT_EQ(WaitForSingleObject(other.handle(), 0), WAIT_TIMEOUT) << "another program's helper was ended";
}

TEST_F(EffectsProgramTest, TheWorkshopButtonShowsWhenSteamRuns) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    // The fake wrapper library and its world file go into one folder, and
    // KSteam::Unit().libraryFolder points there; TearDown resets it.
    ASSERT_FALSE(
        folder.placeBuilt("fixtures\\fakesteam\\libSteamWrapper.dll", "Steam\\libSteamWrapper.dll").empty());
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        folder / "Steam\\fake_steam_world.json",
        Json{{"steamRunning", true}, {"appId", 900123}, {"personaName", "Tester"}, {"items", Json::array()}}
            .dump()));
    KSteam::Unit().libraryFolder = folder / "Steam";
    startDesigner();
    // The button is shown later than startup, so the test waits for it.
    EXPECT_TRUE(program->dispatcher().yieldUntil([&] { return button("sbtSteam").isVisible(); }, kWaitMs));
}

TEST_F(EffectsProgramTest, TheWorkshopButtonStaysHiddenWithoutSteam) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "theme.json", R"({"information":{"name":"Blue Sea"}})"));
    startDesigner(); // no wrapper library in the program folder
    // Pumps for 1.5 s so that a late show would have had time to happen before the check.
    program->dispatcher().waitPumping(1500);
    EXPECT_FALSE(button("sbtSteam").isVisible());
}

} // namespace
