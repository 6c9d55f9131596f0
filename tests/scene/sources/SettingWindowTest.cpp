// The setting window of a data source on headless forms, with dialogs answered by the test: its
// page, Apply, OK and Cancel, and the image picker's copy into the theme folder.
#include "scene/sources/FmSettingPageBase.h"
#include "scene/sources/FmTempImg.h"
#include "scene/sources/FrmMeasureShowSetting.h"
#include "scene/sources/SettingWindows.h"
#include "scene/sources/uKdDataSource.h"
#include "tests/scene/sources/SourceRuntime.h"
#include "tests/shared/TempFolder.h"

#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KPath.h"
#include "shared/uKdSimpleImage.h"

#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/TabControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using uKdDataSource::TFmSettingPageBase;
using uKdDataSource::TFrmMeasureShowSetting;
using uKdDataSource::TkdDataSource;

// Records each placement call in order, so a test can check that the first show prepares a new
// window and that each show brings it to the front.
class RecordingPlacement final : public uKdDataSource::SettingWindowPlacement {
public:
    void PrepareNew(kit::Form&) override { calls.push_back("prepare"); }
    void BringToFront(kit::Form&) override { calls.push_back("front"); }
    Lines calls;
};

// The interval in an edit box.
class IntervalPage final : public TFmSettingPageBase {
public:
    // The edit box is added while the page is built, so once the page sits in its tab,
    // findDescendant on the window can reach it by the name "edInterval".
    explicit IntervalPage(TkdDataSource* ds) : TFmSettingPageBase(ds) {
        edInterval = &addPlaced<kit::Edit>({.name = "edInterval", .align = kit::Align::Top});
    }
    // Copies the source's interval into the edit; the first window test expects "1000" in the edit
    // right after opening, without typing anything.
    void UpdateData() override { edInterval->setText(std::to_string(ds->Interval()), kit::Notify::No); }
    // Writes the edited interval back to the source first, then runs the base's SaveData; the
    // Apply test counts one of its two refreshes as coming through the page.
    void SaveData() override {
        ds->SetInterval(std::stoi(edInterval->text()));
        TFmSettingPageBase::SaveData();
    }
    kit::Edit* edInterval = nullptr;
};

// The name "cpu" becomes the config section Apply writes, and the page title "Processor" becomes
// the tab's text; OnBeforeDataUpdate counts every refresh of this source.
class PagedSource final : public TkdDataSource {
public:
    PagedSource(scene::SceneRuntime& runtime, bool hasPage) : TkdDataSource(runtime, nullptr), m_hasPage(hasPage) {
        SetName("cpu");
        SetSettingPageTitle("Processor");
        OnBeforeDataUpdate = [this](TkdDataSource&) { ++refreshes; };
    }
    // Returning nullptr is how the pageless case shows that ShowSetting opens no window when a
    // source has no page.
    std::unique_ptr<TFmSettingPageBase> InitSettingPage(bool) override {
        if (!m_hasPage)
            return nullptr;
        return TFmSettingPageBase::Create<IntervalPage>(this);
    }
    int refreshes = 0;

private:
    bool m_hasPage;
};

class SettingWindowTest : public ::testing::Test {
protected:
    // Pointing the runtime at these services gives ShowSetting the forms, dialogs and placement to
    // use; the config file is kept in the temp folder so Apply's save can be found on disk, and
    // the destructor closes it.
    SettingWindowTest() {
        rt.runtime().settingWindows = &services;
        KConfigIni::Initconfig(temp / "config.ini");
    }
    ~SettingWindowTest() override { KConfigIni::Closeconfig(); }

    // Throws rather than returning a null reference, so a test stops when no window opened.
    TFrmMeasureShowSetting& Open(PagedSource& source) {
        source.ShowSetting();
        if (!source.FrmSetting())
            throw std::logic_error("no window");
        return *source.FrmSetting();
    }
    // Searches the window's whole control tree by name and casts to the asked type; a missing name
    // or a wrong type both throw out_of_range.
    template <class T> T& Control(TFrmMeasureShowSetting& window, std::string_view name) {
        auto* found = dynamic_cast<T*>(window.form().root().findDescendant(name));
        if (!found)
            throw std::out_of_range("no control " + std::string(name));
        return *found;
    }
    // Draining the dispatcher after the click lets the work the button posted run before the test
    // checks, such as freeing a window that OK or Cancel closed.
    void Press(TFrmMeasureShowSetting& window, std::string_view button) {
        Control<kit::Button>(window, button).activate();
        rt.dispatcher.processPending();
    }

    TempFolder temp;
    SourceRuntime rt{1000};
    kit::HeadlessWindowFactory windows;
    // Members are built in declaration order, so the factory, the runtime's clock and dispatcher,
    // the dialogs and the placement must all come before the forms and services that hold them.
    kit::FormServices forms{windows, rt.clock, rt.dispatcher, {}};
    kit::FakeDialogs dialogs;
    RecordingPlacement placement;
    uKdDataSource::SettingWindowServices services{forms, dialogs, placement};
};

TEST_F(SettingWindowTest, ShowingTwiceBringsTheOneWindowToTheFront) {
    PagedSource source(rt.runtime(), true);
    TFrmMeasureShowSetting& window = Open(source);
    EXPECT_EQ(window.form().windowClass(), "FMTFrmMeasureShowSetting");
    EXPECT_EQ(window.form().kind(), kit::FormKind::Tool);
    EXPECT_EQ(window.form().caption(), "Settings");
    EXPECT_TRUE(window.form().isVisible());
    auto& tabs = Control<kit::TabControl>(window, "tc");
    ASSERT_EQ(tabs.tabCount(), 1);
    EXPECT_EQ(tabs.tab(0).text(), "Processor");
    EXPECT_EQ(window.Page()->parent(), &tabs.tab(0));
    // The window is 100 taller than the page's design height.
    EXPECT_EQ(window.form().bounds().height(), static_cast<int>(TFmSettingPageBase::kDesignHeight + 100));
    EXPECT_EQ(Control<kit::Edit>(window, "edInterval").text(), "1000") << "the page filled itself";
    EXPECT_FALSE(Control<kit::Button>(window, "btOpenProjectFolder").isVisible());

    // A second show reuses the open window, so placement records "prepare" once, for the first
    // show, and "front" for each of the two shows.
    EXPECT_TRUE(source.Cmd("showsetting"));
    EXPECT_EQ(source.FrmSetting(), &window);
    EXPECT_EQ(placement.calls, (Lines{"prepare", "front", "front"}));
}

TEST_F(SettingWindowTest, WithoutAPageOrWithoutWindowsNothingOpens) {
    PagedSource pageless(rt.runtime(), false);
    pageless.ShowSetting();
    EXPECT_EQ(pageless.FrmSetting(), nullptr);
    // With the services cleared, even a source that has a page gets no window, and placement is
    // never called.
    rt.runtime().settingWindows = nullptr;
    PagedSource paged(rt.runtime(), true);
    paged.ShowSetting();
    EXPECT_EQ(paged.FrmSetting(), nullptr);
    EXPECT_TRUE(placement.calls.empty());
}

TEST_F(SettingWindowTest, ApplySavesThePageAndRefreshesTwiceKeepingTheWindow) {
    PagedSource source(rt.runtime(), true);
    // The source is marked loaded before Apply; the expected section holds enabled=1 next to the
    // new interval, with "\r\n" line ends.
    source.InitFinished();
    TFrmMeasureShowSetting& window = Open(source);
    Control<kit::Edit>(window, "edInterval").setText("2500");
    Press(window, "btApply");
    EXPECT_EQ(source.Interval(), 2500);
    // Apply keeps the window open and visible while refreshing the source twice.
    EXPECT_EQ(source.refreshes, 2) << "once through the page, once through the window";
    EXPECT_EQ(KConfigIni::getConfigSec("cpu"), "enabled=1\r\ninterval=2500\r\n");
    EXPECT_TRUE(FileIO::FileExists(temp / "config.ini")) << "saved to disk";
    EXPECT_EQ(source.FrmSetting(), &window);
    EXPECT_TRUE(window.form().isVisible());
}

TEST_F(SettingWindowTest, OkAppliesAndClosesCancelOnlyCloses) {
    // OK saves the typed 300 with two refreshes; Cancel keeps the interval at 1000 and refreshes
    // nothing.
    const struct {
        const char* button;
        int interval;
        int refreshes;
    } cases[] = {{"btOK", 300, 2}, {"btCancel", 1000, 0}};
    for (const auto& c : cases) {
        // Each case builds a new source in the same fixture, so placement calls pile up across
        // cases; they are not checked here.
        PagedSource source(rt.runtime(), true);
        TFrmMeasureShowSetting& window = Open(source);
        Control<kit::Edit>(window, "edInterval").setText("300");
        Press(window, c.button);
        EXPECT_EQ(source.Interval(), c.interval) << c.button;
        EXPECT_EQ(source.refreshes, c.refreshes) << c.button;
        EXPECT_EQ(source.FrmSetting(), nullptr) << c.button << ": the closed window is freed";
        // Once the old window is freed, ShowSetting builds a new one instead of reusing it.
        source.ShowSetting();
        EXPECT_NE(source.FrmSetting(), nullptr) << "and a new one opens";
    }
}

TEST_F(SettingWindowTest, AWindowShownAgainRightAfterClosingStays) {
    PagedSource source(rt.runtime(), true);
    TFrmMeasureShowSetting& window = Open(source);
    // ShowSetting comes after close but before the pending work runs; that work must not free the
    // window that was shown again.
    window.form().close();
    source.ShowSetting();
    rt.dispatcher.processPending();
    EXPECT_EQ(source.FrmSetting(), &window);
    EXPECT_TRUE(window.form().isVisible());
}

TEST_F(SettingWindowTest, ASourceFreedWithItsWindowOpenTakesTheWindowAlong) {
    auto source = std::make_unique<PagedSource>(rt.runtime(), true);
    TFrmMeasureShowSetting& window = Open(*source);
    // The token outlives the form, so it can still report afterwards that the form is gone.
    const kit::AliveToken alive = window.form().token();
    window.form().close();
    // Freeing the source while its closed window waits to be freed destroys the window too.
    source.reset();
    EXPECT_FALSE(alive.isAlive());
    // Work the close posted runs only after both the source and its window are gone.
    rt.dispatcher.processPending();
}

// --- The image picker

class ImagePickerTest : public SettingWindowTest {
protected:
    // The root path ends in a delimiter and the theme folder is created, so picked files can be
    // copied into it; OnSrcChanged records the source after each change.
    ImagePickerTest() {
        KPath::curRootPath = root + Delim();
        FileIO::CreateDirectoryTree(root);
        picker.OnSrcChanged = [this](uKdDataSource::TFmTempImg& sender) { changes.push_back(sender.Src()); };
    }
    ~ImagePickerTest() override { KPath::curRootPath = savedRoot; }
    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }
    void Write(const std::string& path, const std::string& bytes) { ASSERT_TRUE(FileIO::WriteBytesAtomic(path, bytes)); }
    std::string Read(const std::string& path) { return FileIO::ReadBytes(path).value_or("<missing>"); }
    // The picked file, and the path kept for it: relative to the theme folder. (Theme-relative
    // paths are Windows path texts; natively the kept path stays the absolute one.)
    void ExpectPicked(const std::string& relative) {
        const std::string full = root + Delim() + relative;
        EXPECT_EQ(picker.FullSrc(), full);
        // On Windows the kept path is relative to the theme folder; elsewhere it equals the full
        // path.
        EXPECT_EQ(picker.Src(), FileIO::PathDelimiter() == '\\' ? relative : full);
    }
    // The answer is queued before the click, so the fake open dialog returns this path.
    void Pick(const std::string& path) {
        dialogs.pathAnswers.push_back(path);
        picker.sbtImportClick();
    }

    // Initialised before the constructor body overwrites the root path, so the destructor restores
    // the value from before the test.
    const std::string savedRoot = KPath::curRootPath;
    const std::string root = temp / "theme";
    const std::string outside = temp / "outside";
    uKdDataSource::TFmTempImgCap picker{dialogs};
    Lines changes;
};

TEST_F(ImagePickerTest, AFileFromOutsideIsCopiedInWithoutOverwritingADifferentOne) {
    Write(outside + Delim() + "preview.jpg", "new picture");
    Write(root + Delim() + "preview.jpg", "the theme's preview");
    // A file of the same name but different content already sits in the theme, so the copy gets
    // "(1)" before the extension and the theme's own file keeps its content.
    Pick(outside + Delim() + "preview.jpg");
    ExpectPicked("preview(1).jpg");
    EXPECT_EQ(Read(root + Delim() + "preview.jpg"), "the theme's preview");
    EXPECT_EQ(Read(root + Delim() + "preview(1).jpg"), "new picture");

    Write(outside + Delim() + "icon.png", "icon");
    Pick(outside + Delim() + "icon.png");
    ExpectPicked("icon.png");
    Pick(outside + Delim() + "icon.png");
    ExpectPicked("icon.png");
    EXPECT_FALSE(FileIO::FileExists(root + Delim() + "icon(1).png")) << "the same file again is used where it is";
    // Three picks give three change events, and the repeated icon.png is one of them.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(ImagePickerTest, AFileInsideTheThemeIsUsedWhereItIs) {
    Write(root + Delim() + "Icons" + Delim() + "a.png", "a");
    Pick(root + Delim() + "Icons" + Delim() + "a.png");
    ExpectPicked("Icons" + Delim() + "a.png");
    // The dialog starts in the theme's Icons folder because that folder exists, and it offers one
    // filter whose patterns include *.png.
    EXPECT_EQ(dialogs.opens.at(0).initialFolder, root + Delim() + "Icons") << "the Icons folder exists";
    ASSERT_EQ(dialogs.opens.at(0).filters.size(), 1u);
    EXPECT_NE(dialogs.opens.at(0).filters[0].patterns.find("*.png"), std::string::npos);
    // The theme folder holds only Icons, so the pick copied nothing.
    EXPECT_EQ(FileIO::ListDirectory(root).size(), 1u) << "nothing copied";
}

TEST_F(ImagePickerTest, ACancelledOrVanishedChoiceChangesNothing) {
    picker.SetSrc("kept.png");
    // SetSrc itself fires a change, so the log is cleared first; only the later picks count.
    changes.clear();
    // A nullopt answer stands for a cancelled dialog; the following pick names a file that was
    // never written.
    dialogs.pathAnswers.push_back(std::nullopt);
    picker.sbtImportClick();
    Pick(outside + Delim() + "gone.png");
    EXPECT_EQ(picker.Src(), "kept.png");
    EXPECT_TRUE(changes.empty());
}

TEST_F(ImagePickerTest, TheSourceIsShownAndPreviewedOnlyWhenItsFileExists) {
    Write(root + Delim() + "a.png", "a");
    auto& edit = dynamic_cast<kit::Edit&>(*picker.findDescendant("edtSrc"));
    auto& preview = dynamic_cast<uKdSimpleImage::TKdSimpleImage&>(*picker.findDescendant("img"));
    // A full path inside the theme is kept relative on Windows, and the preview shows it because
    // the file exists.
    picker.SetSrc(root + Delim() + "a.png");
    ExpectPicked("a.png");
    EXPECT_EQ(edit.text(), picker.Src());
    EXPECT_EQ(preview.src(), root + Delim() + "a.png");
    // Typed text becomes the source even when no file matches, but then the preview is emptied.
    edit.setText("missing.png");
    EXPECT_EQ(picker.Src(), "missing.png") << "typing sets the source";
    EXPECT_EQ(preview.src(), "");
    dynamic_cast<kit::Button&>(*picker.findDescendant("edtSrcClear")).activate();
    EXPECT_EQ(picker.Src(), "");
    // SetSrc, typing and the clear button make one change each.
    ASSERT_EQ(changes.size(), 3u) << "each change is heard once";
    EXPECT_EQ(changes[1], "missing.png");
    EXPECT_EQ(changes[2], "");
}

} // namespace
