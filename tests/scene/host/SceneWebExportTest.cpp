// A loaded scene's web export: each element exported through its scene object with its children
// nested in it, an element without one (the pager) kept as a plain box at its place, and the
// data sources' exports after the elements.
#include "scene/host/SceneWebExport.h"

#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The scene holds a panel layer with a caption whose text contains "<", a pager element, and a
// disabled CPU data source. The top-level width, height and background describe the page, while
// each element gives its own x, y, Width and Height.
constexpr const char* kScene = R"({
  "width": 320, "height": 200, "background": "0,0,0,255",
  "children": [
    { "type": "Layer", "name": "panel", "x": 10, "y": 20, "Width": 200, "Height": 100,
      "children": [
        { "type": "Text", "name": "caption",
          "x": 5, "y": 6, "Width": 100, "Height": 30, "Text": "a < b" } ] },
    { "type": "KViewPager", "name": "pager", "x": 12, "y": 140, "Width": 120, "Height": 50 },
    { "type": "CPU", "name": "cpu", "Enabled": false }
  ]
})";

TEST(SceneWebExport, EveryObjectIsExportedInTreeOrder) {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    // Gather reports the scene folder set here as the page's theme folder, which is checked below.
    container.setFolders({.scene = "theme/"});
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    const SceneFile::LoadResult loaded = SceneFile::LoadText(container, types, kScene);
    ASSERT_TRUE(loaded) << loaded.error;

    const WebExport::WebScene web = SceneWebExport::Gather(container, "title");
    EXPECT_EQ(web.width, 320);
    EXPECT_EQ(web.height, 200);
    EXPECT_EQ(web.background, kit::MakeColor(0, 0, 0));
    EXPECT_EQ(web.themeFolder, "theme/");
    // There are three top-level entries: panel, pager and cpu. The caption is nested under the
    // panel, not listed beside it.
    ASSERT_EQ(web.objects.size(), 3u);

    const WebExport::WebNode& panel = web.objects[0];
    EXPECT_TRUE(panel.web.html.starts_with("<div id=\"panel\"")) << panel.web.html;
    EXPECT_NE(panel.web.css.find("left:10px;"), std::string::npos) << panel.web.css;
    EXPECT_EQ(panel.endTag, "</div>");
    ASSERT_EQ(panel.children.size(), 1u);
    EXPECT_TRUE(panel.children[0].web.html.starts_with("<div id=\"caption\"")) << panel.children[0].web.html;
    // The caption's "<" is escaped to &lt; in the element's html, which ends with its content; the
    // end tag is kept apart in endTag.
    EXPECT_TRUE(panel.children[0].web.html.ends_with(">a &lt; b")) << panel.children[0].web.html;

    const WebExport::WebNode& pager = web.objects[1];
    // The pager's box carries its position and size inline, taken from its attributes: x 12, y
    // 140, Width 120, Height 50.
    EXPECT_TRUE(pager.web.html.starts_with(
        "<div id=\"pager\" style=\"position:absolute;left:12px;top:140px;width:120px;height:50px\">"))
        << pager.web.html;
    EXPECT_EQ(pager.endTag, "</div>");

    // The data source is exported even though it is disabled, and it comes after both elements.
    EXPECT_TRUE(web.objects[2].web.html.starts_with("<div id=\"cpu\"")) << web.objects[2].web.html;
}

} // namespace
