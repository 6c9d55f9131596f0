// The Workshop submission window on a headless form, over real theme folders, with a host that
// hands out temporary files in the test's folder and records the programs started.
#include "tests/workshop/SubmitFixture.h"
#include "workshop/FrmSubmitWS.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Lumivo::TFrmSubmitWS;

// Adds a helper that builds real theme folders under the fixture's temporary folder.
class SubmitWSTest : public SubmitFixture<TFrmSubmitWS> {
protected:
    // A theme folder with its preview and, unless descriptor is empty, theme.json (with a BOM).
    std::string Theme(const std::string& name, const std::string& descriptor) {
        // The folder is returned with its trailing delimiter; the submit tests strip that
        // delimiter to get the path they expect in the description file.
        const std::string folder = temp / ("Themes/" + name) + Delim();
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "preview.jpg", "preview"));
        if (!descriptor.empty()) {
            // The descriptor is written with a UTF-8 byte-order mark in front, so loading must
            // cope with one.
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json", "\xEF\xBB\xBF" + descriptor));
        }
        return folder;
    }
};

// The Workshop's own tag always comes first, then the genre, then the tags. Only one trailing
// comma is dropped, so "Night,," still ends in a comma.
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

// 4242 is the owner handle the fixture gives every form, and the info lines appear in a fixed
// order, each with its label.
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

// A missing member falls back to a default: Others for the genre, 1920x1080 for the resolution,
// and empty text for the rest.
TEST_F(SubmitWSTest, AbsentMembersShowTheirDefaultsAndABrokenDescriptorNoInformation) {
    ShowOn(Theme("Lake", R"({"information":{"name":"Lake"}})"));
    EXPECT_EQ(form.infoLines(), (Lines{"Title: Lake", "Author: ", "Link: ", "Genre: Others",
                                       "Resolution: 1920x1080", "Tags: ", "Description: "}));

    // A second form on the same services and host shows that a descriptor that fails to parse
    // leaves the title empty while the genre keeps its default.
    TFrmSubmitWS broken{services, host, dialogs};
    broken.folderPath = Theme("Broken", R"({"information":{"name":)");
    broken.Show();
    EXPECT_EQ(broken.form().caption(), "Submit to WorkShop - ");
    EXPECT_EQ(broken.infoLines().front(), "Title: ");
    EXPECT_EQ(broken.genre, "Others");
}

// The path is the theme folder without its trailing delimiter, and the preview is that path plus
// the delimiter and preview.jpg. The tag is built as SubmitTagText builds it.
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

// F8 submits just as the OK button does. A second submission must get a new temporary file, and
// the first file must stay on disk.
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

// btOKClick is called directly, not through a click. Without preview.jpg the form shows one OK
// message box and asks the host for neither a file nor a start.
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

// Without theme.json the caption has no " - " suffix and no info lines are shown. Submitting still
// writes the path, the preview and the Workshop tag with the default genre.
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

// onClosed runs through the dispatcher, not inside the click, so it stays uncalled until
// processPending runs what is queued.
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
