// The asset submission window on a headless form, over real asset folders: what it shows, the
// description it hands the submit helper, and the preview picture opening the folder.
#include "tests/workshop/SubmitFixture.h"
#include "kit/widgets/Label.h"
#include "workshop/FrmSubmitAsset.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Lumivo::TFrmSubmitAsset;

// The fixture provides the form, temp folder, host, dialogs and dispatcher, together with the
// ShowOn and ClickButton helpers used below.
class SubmitAssetTest : public SubmitFixture<TFrmSubmitAsset> {
protected:
    // Every test starts with a kind set; one test clears it again to check that an empty kind is
    // left out.
    SubmitAssetTest() { form.AssetKind = "particle"; }

    // An asset folder with its preview and, unless itemJson is empty, item.json (with a BOM).
    std::string Asset(const std::string& name, const std::string& itemJson) {
        const std::string folder = temp / ("Assets/" + name) + Delim();
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "preview.jpg", "preview"));
        if (!itemJson.empty()) {
            // item.json starts with the UTF-8 byte order mark, so the name is only read correctly
            // if the form skips it.
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "item.json", "\xEF\xBB\xBF" + itemJson));
        }
        return folder;
    }
    // Finds a control by name under the form's root; it returns nullptr when no control has that
    // name.
    kit::Control* Label(std::string_view name) { return Find(form.form().root(), name); }
};

TEST_F(SubmitAssetTest, ShowsTheAssetsTitleAndKindUnderAssetInformationOwnedByThePicker) {
    ShowOn(Asset("snow-01", R"({"name":"Snow","kind":"particle","author":"Ann"})"));
    EXPECT_TRUE(form.form().isVisible());
    EXPECT_EQ(form.form().ownerHandle(), 4242u);
    EXPECT_EQ(form.form().caption(), "Submit to WorkShop - Snow");
    EXPECT_EQ(form.infoLines(), (Lines{"Title: Snow", "Kind: particle"}));
    ASSERT_NE(Label("lbinfo"), nullptr);
    EXPECT_EQ(static_cast<kit::Label*>(Label("lbinfo"))->text(), "Asset Information");
}

TEST_F(SubmitAssetTest, SubmitWritesTheAssetDescriptionAndStartsTheHelperWithTheWindowsHandle) {
    const std::string folder = Asset("snow-01", R"({"name":"Snow","kind":"particle"})");
    ShowOn(folder);
    ClickButton("btOK");
    // The described path is the folder without its trailing delimiter, while the preview path
    // keeps it.
    const std::string path = folder.substr(0, folder.size() - 1);
    const KJson::Json submit = Parsed(StartedFile());
    EXPECT_EQ(submit, (KJson::Json{{"name", "Snow"},
                                   {"path", path},
                                   {"preview", folder + "preview.jpg"},
                                   {"description", "particle - Snow"},
                                   {"tag", "particle"}}));
    EXPECT_TRUE(dialogs.messages.empty());

    // F8 submits again and starts the helper a second time.
    kit::HeadlessWindow::of(form.form()).keyDown(kKeyF8);
    EXPECT_EQ(host.starts.size(), 2u) << "F8 submits again, to a file of its own";
}

// A folder without item.json keeps the title the asset list gives it, its folder's name; a window
// opened without a kind leaves the tag out rather than writing it empty.
TEST_F(SubmitAssetTest, EmptyValuesAreLeftOutOfTheDescription) {
    form.AssetKind = "";
    const std::string folder = Asset("rain", "");
    ShowOn(folder);
    // Without item.json, the title stays the folder's name.
    EXPECT_EQ(form.AssetTitle, "rain");
    form.btOKClick();
    const std::string path = folder.substr(0, folder.size() - 1);
    EXPECT_EQ(Parsed(StartedFile()), (KJson::Json{{"name", "rain"},
                                                  {"path", path},
                                                  {"preview", folder + "preview.jpg"},
                                                  {"description", " - rain"}}));
}

TEST_F(SubmitAssetTest, WithoutAPreviewItAsksForOneAndStartsNothing) {
    const std::string folder = Asset("snow-01", R"({"name":"Snow"})");
    ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(folder + "preview.jpg")));
    ShowOn(folder);
    form.btOKClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Please select a preview image");
    EXPECT_TRUE(host.starts.empty());
    // No submit file is written and no helper is started when the preview is missing.
    EXPECT_TRUE(host.tempFiles.empty());
}

TEST_F(SubmitAssetTest, ThePreviewPictureOpensTheFolderAndClosingTellsTheOpenerAfterwards) {
    const std::string folder = Asset("snow-01", R"({"name":"Snow"})");
    ShowOn(folder);
    ClickButton("imgPreview2");
    EXPECT_EQ(host.openedFolders, (Lines{folder}));
    EXPECT_TRUE(host.starts.empty());

    int closed = 0;
    form.onClosed = [&](TFrmSubmitAsset&) { ++closed; };
    ClickButton("btCancel");
    EXPECT_FALSE(form.form().isVisible());
    // Hiding happens at once, but the closed notification is delivered through the dispatcher, so
    // it only arrives after pending work is processed.
    dispatcher.processPending();
    EXPECT_EQ(closed, 1);
}

} // namespace
