// The Workshop submission window on a headless form, over real theme folders, with a host that
// hands out temporary files in the test's folder and records the programs started.
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "workshop/FrmSubmitWS.h"
#include "shared/KJson.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "shared/uCfg.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Lumivo::TFrmSubmitWS;
constexpr char kResPath[] = "C:\\Lumivo\\Res\\";
constexpr int kKeyF8 = 0x77;

class RecordingHost final : public Lumivo::SubmitHost {
public:
    explicit RecordingHost(std::string folder) : m_folder(std::move(folder)) {}

    struct Start {
        std::string program;
        std::string parameters;
    };
    std::vector<Start> starts;
    std::vector<std::string> tempFiles;

    std::string NewTempFileName() override {
        tempFiles.push_back(m_folder + "submit" + std::to_string(tempFiles.size()) + ".tmp");
        FileIO::WriteBytesAtomic(tempFiles.back(), "");
        return tempFiles.back();
    }
    void StartProgram(const std::string& program, const std::string& parameters) override {
        starts.push_back({program, parameters});
    }

private:
    std::string m_folder;
};

class SubmitWSTest : public ::testing::Test {
protected:
    SubmitWSTest() : savedResPath(uCfg::ResPath) {
        uCfg::ResPath = kResPath;
        form.HostHD = 4242;
    }
    ~SubmitWSTest() override { uCfg::ResPath = savedResPath; }

    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }
    // A theme folder with its preview and, unless descriptor is empty, theme.json (with a BOM).
    std::string Theme(const std::string& name, const std::string& descriptor) {
        const std::string folder = temp / ("Themes/" + name) + Delim();
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "preview.jpg", "preview"));
        if (!descriptor.empty()) {
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json", "\xEF\xBB\xBF" + descriptor));
        }
        return folder;
    }
    void ShowOn(const std::string& folder) {
        form.folderPath = folder;
        form.Show();
    }
    // A click at the middle of the button of that name.
    void ClickButton(std::string_view name) {
        kit::Control* button = Find(form.form().root(), name);
        ASSERT_NE(button, nullptr) << name;
        kit::HeadlessWindow::of(form.form())
            .click(button->localToAbsolute({button->width() / 2, button->height() / 2}));
    }
    static kit::Control* Find(kit::Control& parent, std::string_view name) {
        for (kit::Control* child : parent.children()) {
            if (child->name() == name)
                return child;
            if (kit::Control* found = Find(*child, name))
                return found;
        }
        return nullptr;
    }
    std::string OwnHandle() { return std::to_string(form.form().window().handle()); }
    // The description file the one start was given, as its bytes.
    std::string StartedFile() {
        EXPECT_EQ(host.starts.size(), 1u);
        EXPECT_EQ(host.tempFiles.size(), 1u);
        if (host.starts.empty() || host.tempFiles.empty())
            return {};
        EXPECT_EQ(host.starts[0].program, std::string(kResPath) + "Tools\\Steam\\Halvick.exe");
        EXPECT_EQ(host.starts[0].parameters, OwnHandle() + " \"" + host.tempFiles[0] + "\"");
        return FileIO::ReadBytes(host.tempFiles[0]).value_or("");
    }
    static KJson::Json Parsed(const std::string& bytes) {
        EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
        return KJson::Parse(std::string_view(bytes).substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0))
            .tree.value_or(KJson::Json());
    }

    const std::string savedResPath;
    TempFolder temp;
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::FakeDialogs dialogs;
    RecordingHost host{temp.path() + Delim()};
    TFrmSubmitWS form{services, host, dialogs};
};

TEST(SubmitTagText, TheGenreAndTagsFollowTheWorkshopsOwnTagWithOneTrailingCommaDropped) {
    struct Case {
        const char* genre;
        const char* tags;
        const char* expected;
    };
    for (const Case& c :
         {Case{"Others", "Nature,Rain", "LiveWallpaper,Others,Nature,Rain"},
          Case{"Others", "", "LiveWallpaper,Others"}, Case{"Anime", "Night,", "LiveWallpaper,Anime,Night"},
          Case{"Anime", "Night,,", "LiveWallpaper,Anime,Night,"}})
        EXPECT_EQ(Lumivo::SubmitTagText(c.genre, c.tags), c.expected) << c.genre << " / " << c.tags;
}

TEST_F(SubmitWSTest, ShowsTheThemesInformationInOrderUnderItsTitleOwnedByTheOpener) {
    ShowOn(Theme("Sea", R"({"information":{"name":"Blue Sea","author":"Ann","link":"http://ann.test",
        "genre":"Landscape","width":2560,"height":1440,"tag":"Nature,Rain","description":"Waves"}})"));
    EXPECT_TRUE(form.form().isVisible());
    EXPECT_EQ(form.form().ownerHandle(), 4242u);
    EXPECT_EQ(form.form().caption(), "Submit to WorkShop - Blue Sea");
    EXPECT_EQ(form.infoLines(),
              (Lines{"Title: Blue Sea", "Author: Ann", "Link: http://ann.test", "Genre: Landscape",
                     "Resolution: 2560x1440", "Tags: Nature,Rain", "Description: Waves"}));
}

TEST_F(SubmitWSTest, AbsentMembersShowTheirDefaultsAndABrokenDescriptorNoInformation) {
    ShowOn(Theme("Lake", R"({"information":{"name":"Lake"}})"));
    EXPECT_EQ(form.infoLines(), (Lines{"Title: Lake", "Author: ", "Link: ", "Genre: Others",
                                       "Resolution: 1920x1080", "Tags: ", "Description: "}));

    TFrmSubmitWS broken{services, host, dialogs};
    broken.folderPath = Theme("Broken", R"({"information":{"name":)");
    broken.Show();
    EXPECT_EQ(broken.form().caption(), "Submit to WorkShop - ");
    EXPECT_EQ(broken.infoLines().front(), "Title: ");
    EXPECT_EQ(broken.genre, "Others");
}

TEST_F(SubmitWSTest, SubmitWritesTheDescriptionWithoutEmptyValuesAndStartsTheHelperOnIt) {
    const std::string folder =
        Theme("Sea", R"({"information":{"name":"Blue Sea","genre":"Others","tag":"Nature,Rain"}})");
    ShowOn(folder);
    ClickButton("btOK");
    const KJson::Json submit = Parsed(StartedFile());
    const std::string path = folder.substr(0, folder.size() - 1);
    EXPECT_EQ(submit, (KJson::Json{{"name", "Blue Sea"},
                                   {"path", path},
                                   {"preview", path + Delim() + "preview.jpg"},
                                   {"tag", "LiveWallpaper,Others,Nature,Rain"}}))
        << "the empty description is left out";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SubmitWSTest, F8SubmitsAndEachSubmissionWritesAFileOfItsOwn) {
    ShowOn(Theme("Sea", R"({"information":{"name":"Sea","description":"Waves"}})"));
    kit::HeadlessWindow::of(form.form()).keyDown(kKeyF8);
    const KJson::Json submit = Parsed(StartedFile());
    EXPECT_EQ(submit.value("description", ""), "Waves");
    EXPECT_EQ(submit.value("tag", ""), "LiveWallpaper,Others");

    kit::HeadlessWindow::of(form.form()).keyDown(kKeyF8);
    ASSERT_EQ(host.tempFiles.size(), 2u);
    EXPECT_NE(host.tempFiles[0], host.tempFiles[1]);
    EXPECT_TRUE(FileIO::FileExists(host.tempFiles[0])) << "the first file is left for its helper";
}

TEST_F(SubmitWSTest, WithoutAPreviewItAsksForOneAndStartsNothing) {
    const std::string folder = Theme("Sea", R"({"information":{"name":"Sea"}})");
    ASSERT_TRUE(std::filesystem::remove(folder + "preview.jpg"));
    ShowOn(folder);
    form.btOKClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Please select a preview image");
    EXPECT_EQ(dialogs.messages[0].buttons, kit::MessageButtons::OK);
    EXPECT_TRUE(host.starts.empty());
    EXPECT_TRUE(host.tempFiles.empty());
}

TEST_F(SubmitWSTest, WithoutThemeJsonTheInformationStaysEmptyAndSubmitStillWorks) {
    const std::string folder = Theme("Bare", "");
    ShowOn(folder);
    EXPECT_EQ(form.form().caption(), "Submit to WorkShop");
    EXPECT_TRUE(form.infoLines().empty());
    form.btOKClick();
    const std::string path = folder.substr(0, folder.size() - 1);
    EXPECT_EQ(Parsed(StartedFile()), (KJson::Json{{"path", path},
                                                  {"preview", path + Delim() + "preview.jpg"},
                                                  {"tag", "LiveWallpaper,Others"}}));
}

TEST_F(SubmitWSTest, CancelClosesTheWindowAndTellsTheOpenerAfterwards) {
    ShowOn(Theme("Sea", "{}"));
    int closed = 0;
    form.onClosed = [&](TFrmSubmitWS&) { ++closed; };
    ClickButton("btCancel");
    EXPECT_FALSE(form.form().isVisible());
    EXPECT_EQ(closed, 0) << "told while the closing still runs";
    dispatcher.processPending();
    EXPECT_EQ(closed, 1);
}

} // namespace
