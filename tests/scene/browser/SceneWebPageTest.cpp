// The web export opened in a real browser: a scene's page is written, headless chromium lays it
// out, and every element is in the page's document where the scene has it. The browser's picture
// of the scene host's scene (tests/scene/host/PictureScene.h) is kept in
// test-output/scene-web.png for people to look at.
#include "kit/ui/Control.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/host/SceneWebExport.h"
#include "scene/host/WebExport.h"
#include "scene/model/WebText.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "tests/scene/browser/BrowserPage.h"
#include "tests/scene/host/PictureScene.h"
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

// Where an element stands, in page pixels.
struct Placed {
    std::string id;
    double left, top, width, height;
};

const ElementBox* Find(const std::vector<ElementBox>& boxes, const std::string& id) {
    for (const ElementBox& box : boxes) {
        if (box.id == id)
            return &box;
    }
    return nullptr;
}

// Every element is in the page once, at its place: within a pixel or two, as the export writes
// whole pixels at each level of the tree.
void ExpectPlaces(const std::vector<ElementBox>& boxes, const std::vector<Placed>& expected) {
    for (const Placed& placed : expected) {
        const ElementBox* box = Find(boxes, placed.id);
        ASSERT_TRUE(box) << placed.id << " is not in the page";
        EXPECT_NEAR(box->left, placed.left, 2) << placed.id;
        EXPECT_NEAR(box->top, placed.top, 2) << placed.id;
        EXPECT_NEAR(box->width, placed.width, 2) << placed.id;
        EXPECT_NEAR(box->height, placed.height, 2) << placed.id;
    }
    EXPECT_EQ(boxes.size(), expected.size());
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

    // The scene's layout in the browser, the window the scene's size.
    std::vector<ElementBox> Layout(const std::string& page, float width, float height,
                                   const std::string& picture = {}) {
        const BrowserPage browser(program, page);
        const browsertest::WindowSize window{static_cast<int>(width), static_cast<int>(height)};
        if (!picture.empty()) {
            std::filesystem::create_directories("test-output");
            const std::optional<std::string> shot = browser.screenshot(window, "test-output/" + picture);
            EXPECT_FALSE(shot) << *shot;
        }
        std::string error;
        std::optional<std::vector<ElementBox>> boxes = browser.layout(window, error);
        EXPECT_TRUE(boxes) << error;
        return boxes.value_or(std::vector<ElementBox>{});
    }
};

// The named elements of the scene at their places in the scene (page pixels), parents first.
void CollectPlaces(const kit::Control& control, double left, double top, std::vector<Placed>& out) {
    left += control.x();
    top += control.y();
    if (!control.name().empty())
        out.push_back({control.name(), left, top, control.width(), control.height()});
    for (const kit::Control* child : control.children())
        CollectPlaces(*child, left, top, out);
}

TEST_F(SceneWebPage, TheHostsSceneIsInTheBrowsersDocumentAtItsPlaces) {
    ASSERT_TRUE(FileIO::CreateDirectoryTree(folder / "theme/pictures"));
    ASSERT_TRUE(KFiles::CopyOneFile(TestDataFile("picture.png"), folder / "theme/pictures/two.png"));
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    container.setFolders({.scene = folder / "theme/"});
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    const SceneFile::LoadResult loaded = SceneFile::LoadText(container, types, scenetest::kPictureScene);
    ASSERT_TRUE(loaded) << loaded.error;

    const WebExport::WriteResult written =
        SceneWebExport::Export(container, "picture scene", folder / "theme/web");
    ASSERT_TRUE(written) << written.error;
    EXPECT_TRUE(written.missingPictures.empty());
    EXPECT_TRUE(written.refusedPictures.empty());

    std::vector<Placed> expected;
    for (const kit::Control* element : container.children())
        CollectPlaces(*element, 0, 0, expected);
    ASSERT_EQ(expected.size(), 10u);
    const std::vector<ElementBox> boxes =
        Layout(folder / "theme/web/index.html", container.width(), container.height(), "scene-web.png");
    ExpectPlaces(boxes, expected);
    EXPECT_EQ(Find(boxes, "title") ? Find(boxes, "title")->text : "", "Scene host");
    for (const char* image : {"picture", "tiles", "turnedPicture"}) {
        const ElementBox* box = Find(boxes, image);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->backgroundLoaded, true) << image << ": " << box->backgroundImage;
    }
}

// --- What the page does with a theme's texts, colours and picture names, on a page of hand-made
// exports.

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
// text at the top level.
WebExport::WebScene SmallScene(const std::string& themeFolder) {
    WebExport::WebScene scene{.title = "small scene",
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
        VisualNode("logo", 20, 80, 96, 72, "\r\tbackground-image:url(\"../pics/logo.png\");"));
    scene.objects.push_back(std::move(panel));
    scene.objects.push_back(
        VisualNode("secret", 420, 30, 100, 100, "\r\tbackground-image:url(\"../../secret.png\");"));
    scene.objects.push_back(VisualNode("clock", 420, 160, 160, 30, "", "12:34"));
    return scene;
}

TEST_F(SceneWebPage, TextsStayTextColoursKeepTheirAlphaAndOnlyTheThemesPicturesShow) {
    ASSERT_TRUE(FileIO::CreateDirectoryTree(folder / "theme/pics"));
    ASSERT_TRUE(KFiles::CopyOneFile(TestDataFile("picture.png"), folder / "theme/pics/logo.png"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "secret.png", "not for the page"));
    const WebExport::WebScene scene = SmallScene(folder / "theme");
    const WebExport::WriteResult written = WebExport::Write(WebExport::Compose(scene), folder / "theme/web");
    ASSERT_TRUE(written) << written.error;
    EXPECT_TRUE(written.missingPictures.empty());

    const std::vector<ElementBox> boxes = Layout(folder / "theme/web/index.html", scene.width, scene.height);
    ExpectPlaces(boxes, {{"panel", 40, 30, 360, 220},
                         {"title", 60, 46, 300, 40},
                         {"logo", 60, 110, 96, 72},
                         {"secret", 420, 30, 100, 100},
                         {"clock", 420, 160, 160, 30}});
    const ElementBox* title = Find(boxes, "title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, kTitle);
    // Alpha 128 as 0.502 (the browser keeps it in 8 bits); as 128 it would read opaque.
    EXPECT_EQ(title->color, "rgba(255, 0, 0, 0.5)");
    const ElementBox* logo = Find(boxes, "logo");
    ASSERT_TRUE(logo);
    EXPECT_NE(logo->backgroundImage.find("/theme/web/pics_logo.png"), std::string::npos)
        << logo->backgroundImage;
    EXPECT_EQ(logo->backgroundLoaded, true);
    const ElementBox* secret = Find(boxes, "secret");
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->backgroundImage, "none");
}

} // namespace
