// What the text and image types add to the web export: content and CSS that cannot break the page.
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneTypes.h"
#include "scene/model/UKObject.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KJson.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

using KJson::Json;

// Owns everything one exported object needs. rt is declared before container because container is
// built from rt.runtime() in its initializer, and members start in declaration order.
struct WebScene {
    WebScene() {
        scene::registerSceneTypes(types);
        container.setFolders({.scene = "C:\\theme\\"});
    }

    // Creates an object of the named type through the registry, names it "obj", loads the JSON
    // attributes, runs BeginGenerateWeb and returns a copy of the generated web output. made keeps
    // the object alive, and a second call replaces the first object.
    UKObject::TWeb exported(std::string_view type, std::string_view attrs) {
        made = types.create(type, rt.runtime(), &container);
        UKObject::KObjectBase& model = *UKObject::KObjectOf(made.get());
        model.SetElementName("obj");
        model.LoadAttr(Json::parse(attrs));
        model.BeginGenerateWeb();
        return model.web;
    }

    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    std::unique_ptr<kit::meta::Object> made;
};

TEST(WebExportTypesTest, TextIsEscapedAndItsColourKeepsItsAlpha) {
    WebScene scene;
    // The text carries markup, and the font family carries a quote and a closing style tag. The
    // colour "255,0,0,0" ends in alpha 0, which must stay 0 in the rgba value.
    const UKObject::TWeb web = scene.exported(
        "Text",
        R"({"text": "1 < 2 & <b>bold</b>", "fontColor": "255,0,0,0", "fontFamily": "Evil\"}</style><script>",
                    "fontSize": 14, "hAlign": 0, "vAlign": 1, "wordWrap": false})");
    EXPECT_NE(web.html.find(">1 &lt; 2 &amp; &lt;b&gt;bold&lt;/b&gt;"), std::string::npos) << web.html;
    EXPECT_NE(web.css.find("\r\tcolor:rgba(255,0,0,0);"), std::string::npos) << "alpha 0 is transparent";
    // The closing tag from fontFamily must not reach the CSS, else it could end the page's style
    // block early.
    EXPECT_EQ(web.css.find("</style"), std::string::npos) << web.css;
    EXPECT_NE(web.css.find("\r\tfont-size:14px;"), std::string::npos);
    EXPECT_NE(web.css.find("\r\ttext-align:center;"), std::string::npos) << "top, centred across";
    EXPECT_NE(web.css.find("\r\twhite-space:nowrap;"), std::string::npos);
}

TEST(WebExportTypesTest, ImagePathsPointFromThePageToTheThemesFiles) {
    struct Row {
        std::string_view src;
        std::string_view url;
    };
    // A relative src gains "../" and forward slashes against the scene folder set in WebScene. A
    // drive path only has its slashes turned, and a URL passes as given.
    const Row rows[] = {
        {"pics\\a.png", "url(\"../pics/a.png\")"},
        {"D:\\shared\\b.png", "url(\"D:/shared/b.png\")"},
        {"http://host/c.png", "url(\"http://host/c.png\")"},
    };
    for (const Row& row : rows) {
        // A fresh scene for each row, so no attributes carry over from the row before.
        WebScene scene;
        Json attrs = Json::object();
        attrs["src"] = row.src;
        const UKObject::TWeb web = scene.exported("Image", attrs.dump());
        EXPECT_NE(web.css.find("\r\tbackground-image:" + std::string(row.url) + ";"), std::string::npos)
            << web.css;
    }
    WebScene scene;
    const UKObject::TWeb tiled = scene.exported("Image", R"({"wrapMode": 4, "hAlign": 2, "vAlign": 0})");
    EXPECT_EQ(tiled.css.find("no-repeat"), std::string::npos);
    EXPECT_NE(tiled.css.find("\r\tbackground-position:top right;"), std::string::npos) << tiled.css;
    EXPECT_EQ(tiled.css.find("background-size"), std::string::npos) << "tiles keep their size";
}

TEST(WebExportTypesTest, APictureIsSizedInThePageAsTheSceneDrawsIt) {
    const std::pair<int, std::string_view> rows[] = {
        {0, ""}, {1, "contain"}, {2, "contain"}, {3, "100% 100%"}, {5, ""}, {6, "cover"},
    };
    for (const auto& [wrapMode, size] : rows) {
        WebScene scene;
        // Builds attribute text such as {"wrapMode": 3}. An empty size means no background-size
        // declaration is expected at all.
        const UKObject::TWeb web = scene.exported("Image", R"({"wrapMode": )" + std::to_string(wrapMode) + "}");
        if (size.empty())
            EXPECT_EQ(web.css.find("background-size"), std::string::npos) << wrapMode << web.css;
        else
            EXPECT_NE(web.css.find("\r\tbackground-size:" + std::string(size) + ";"), std::string::npos)
                << wrapMode << web.css;
    }
}

} // namespace
