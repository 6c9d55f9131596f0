// The web export opened in a real browser: a scene's page is written, headless chromium lays it
// out, and every element is in the page's document where the scene has it; the browser's picture
// of the page is kept in test-output/scene-web.png for people to look at.
#include "scene/host/WebExport.h"
#include "scene/model/WebText.h"
#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "tests/scene/browser/BrowserPage.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/TestData.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using browsertest::BrowserPage;
using browsertest::ElementBox;

// Where an element of the scene stands, in page pixels.
struct Placed {
    std::string id;
    double left, top, width, height;
};

struct ExportedScene {
    WebExport::WebScene scene;
    std::vector<Placed> expected;
};

// An element's export as a visual object writes it: a div at its place (relative to its parent).
WebExport::WebNode VisualNode(const std::string& id, int x, int y, int w, int h, const std::string& css = "",
                              const std::string& content = "") {
    const std::string place = "\r\tposition:absolute;\r\tleft:" + std::to_string(x) +
                              "px;\r\ttop:" + std::to_string(y) + "px;\r\twidth:" + std::to_string(w) +
                              "px;\r\theight:" + std::to_string(h) + "px;";
    return {.web = {.html = "<div id=\"" + id + "\"  >" + content,
                    .css = "#" + id + " { " + place + css + "\r }",
                    .js = ""},
            .endTag = "</div>"};
}

constexpr const char* kTitle = "Tom & Jerry <b>not bold</b>";

// A panel holding a text and a picture, a picture that names a file outside the theme, and a
// text at the top level, exported as the objects write themselves.
ExportedScene SmallScene(const std::string& themeFolder) {
    ExportedScene out;
    out.scene = {.title = "small scene",
                 .width = 600,
                 .height = 400,
                 .background = kit::MakeColor(16, 24, 40),
                 .themeFolder = themeFolder};
    WebExport::WebNode panel =
        VisualNode("panel", 40, 30, 360, 220,
                   "\r\tbackground-color:" + WebText::CssColor(kit::MakeColor(40, 60, 90)) + ";");
    panel.children.push_back(VisualNode(
        "title", 20, 16, 300, 40,
        "\r\tfont-family:" + WebExport::CssString("DejaVu Sans") +
            ";\r\tfont-size:24px;\r\tcolor:" + WebText::CssColor(kit::MakeColor(255, 0, 0, 128)) + ";",
        WebText::HtmlEscape(kTitle)));
    panel.children.push_back(
        VisualNode("logo", 20, 80, 96, 72,
                   "\r\tbackground-image:url(\"../pics/logo.png\");\r\tbackground-size:100% 100%;"));
    out.scene.objects.push_back(std::move(panel));
    out.scene.objects.push_back(
        VisualNode("secret", 420, 30, 100, 100, "\r\tbackground-image:url(\"../../secret.png\");"));
    out.scene.objects.push_back(
        VisualNode("clock", 420, 160, 160, 30,
                   "\r\tcolor:" + WebText::CssColor(kit::MakeColor(255, 255, 255)) + ";", "12:34"));
    out.expected = {{"panel", 40, 30, 360, 220},
                    {"title", 60, 46, 300, 40},
                    {"logo", 60, 110, 96, 72},
                    {"secret", 420, 30, 100, 100},
                    {"clock", 420, 160, 160, 30}};
    return out;
}

const ElementBox* Find(const std::vector<ElementBox>& boxes, const std::string& id) {
    for (const ElementBox& box : boxes) {
        if (box.id == id)
            return &box;
    }
    return nullptr;
}

struct SceneWebPage : ::testing::Test {
    TempFolder folder;
    std::string program;

    void SetUp() override {
        const std::optional<std::string> found = BrowserPage::FindChromium();
        // tools/setup installs chromium, and CI runs it: there it must be present.
        if (!found && std::getenv("CI"))
            FAIL() << "chromium is missing: tools/setup installs it";
        if (!found)
            GTEST_SKIP() << "chromium is not installed here (tools/setup installs it)";
        program = *found;
    }
};

TEST_F(SceneWebPage, EveryElementIsInTheBrowsersDocumentAtItsPlace) {
    const std::string theme = folder / "theme";
    ASSERT_TRUE(FileIO::CreateDirectoryTree(folder / "theme/pics"));
    ASSERT_TRUE(KFiles::CopyOneFile(TestDataFile("picture.png"), folder / "theme/pics/logo.png"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "secret.png", "not for the page"));
    const ExportedScene exported = SmallScene(theme);
    const WebExport::WebPage page = WebExport::Compose(exported.scene);
    const WebExport::WriteResult written = WebExport::Write(page, folder / "theme/web");
    ASSERT_TRUE(written) << written.error;
    ASSERT_TRUE(written.missingPictures.empty());

    const BrowserPage browser(program, folder / "theme/web/index.html");
    const browsertest::WindowSize window{static_cast<int>(exported.scene.width),
                                         static_cast<int>(exported.scene.height)};
    std::filesystem::create_directories("test-output");
    const std::optional<std::string> shot = browser.screenshot(window, "test-output/scene-web.png");
    EXPECT_FALSE(shot) << *shot;

    std::string error;
    const std::optional<std::vector<ElementBox>> boxes = browser.layout(window, error);
    ASSERT_TRUE(boxes) << error;
    for (const Placed& placed : exported.expected) {
        const ElementBox* box = Find(*boxes, placed.id);
        ASSERT_TRUE(box) << placed.id << " is not in the page";
        EXPECT_NEAR(box->left, placed.left, 1.5) << placed.id;
        EXPECT_NEAR(box->top, placed.top, 1.5) << placed.id;
        EXPECT_NEAR(box->width, placed.width, 1.5) << placed.id;
        EXPECT_NEAR(box->height, placed.height, 1.5) << placed.id;
    }
    EXPECT_EQ(boxes->size(), exported.expected.size());

    const ElementBox* title = Find(*boxes, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, kTitle);
    // Alpha 128 as 0.502 (the browser keeps it in 8 bits); as 128 it would read opaque.
    EXPECT_EQ(title->color, "rgba(255, 0, 0, 0.5)");
    const ElementBox* logo = Find(*boxes, "logo");
    ASSERT_TRUE(logo);
    EXPECT_NE(logo->backgroundImage.find("/theme/web/pics_logo.png"), std::string::npos)
        << logo->backgroundImage;
    EXPECT_EQ(logo->backgroundLoaded, true);
    EXPECT_EQ(Find(*boxes, "secret")->backgroundImage, "none");
}

} // namespace
