// The attributes every visual scene type shares, read from and written to scene JSON; the
// effects and menu members; the model's painting around the element; its CSS.
#include "scene/model/KRectangleBase.h"

#include "scene/elements/uKdObject.h"
#include "scene/host/SceneContainer.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KJson.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/ControlHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KJson::Json;
using UKObject::KRectangleBase;

// The rectangle is owned by the container and handed back as a reference. The model is built last
// around it, and because members are destroyed in reverse order, the model goes before the element
// it points to.
class VisualAttributesTest : public ::testing::Test {
protected:
    // "box" is the name that is saved and the id that the CSS and HTML use.
    VisualAttributesTest() { element.setName("box"); }

    Json saved() {
        Json node = Json::object();
        model.SavePropertys(node);
        return node;
    }

    scene::ManualSceneRuntime rt{1000};
    scene::SceneContainer container{rt.runtime()};
    uKdObject::TKdRectangle& element = container.add(std::make_unique<uKdObject::TKdRectangle>(&container));
    KRectangleBase model{rt.runtime(), &container, &element};
};

// Only what differs from the defaults is written, but Booleans, and the size (whose default no
// size has), always are.
TEST_F(VisualAttributesTest, AnObjectAtItsDefaultsWritesOnlyTheAlwaysWrittenKeys) {
    // No default size exists, so the 80 by 40 bounds are always written, as the texts "80" and
    // "40". Every Boolean is written too.
    element.setBounds(0, 0, 80, 40);
    model.LoadAttr(Json::object());
    EXPECT_EQ(saved(), Json::parse(R"({"name": "box", "width": "80", "height": "40", "visible": true,
        "mouseThrough": false, "cursorHandPoint": false, "clipChildren": false, "clipParent": false,
        "lockPosition": false, "allowDrag": false, "allowDragParent": false, "allowDragSkin": true,
        "rotateAnimateEnabled": false, "rotateAnimateReverseDirection": false})"));
}

// Every shared attribute set away from its default is read into the element and the model, and
// written back as it was read.
TEST_F(VisualAttributesTest, SharedAttributesRoundTrip) {
    const Json scene = Json::parse(R"({
        "cornerXRadius": "4", "cornerYRadius": "6", "cornerCorners": "topleft,bottomright",
        "cornerCornerType": 1, "backgroundColor": "10,20,30,255", "backgroundKind": 1,
        "backgroundGradientStartColor": "1,2,3,255", "backgroundGradientStopColor": "4,5,6,255",
        "backgroundGradientDirection": 1, "backgroundGradientStyle": 1, "backgroundBitmapWrapMode": 2,
        "borderColor": "200,0,0,255", "borderKind": 1, "borderSize": "2.5", "borderDash": 1,
        "borderJoin": 2, "borderCap": 1,
        "name": "box", "x": "12", "y": "-7", "width": "80", "height": "40", "visible": false,
        "opacity": "0.5", "rotateAngle": "30", "rotateCenter.x": "0.25", "rotateCenter.y": "0.75",
        "mouseThrough": true, "cursorHandPoint": true, "clipChildren": true, "clipParent": true,
        "lockPosition": false, "align": 9, "margins": "1,2,3,4", "padding": "5,6,7,8",
        "allowDrag": true, "allowDragParent": true, "allowDragSkin": false, "anchors": "left,top,right",
        "onLoad": "loaded", "onClick": "c", "onDblClick": "dc", "onMouseDown": "d", "onMouseUp": "u",
        "onMouseMove": "m", "onMouseEnter": "e", "onMouseLeave": "l", "onMouseWheelUp": "wu",
        "onMouseWheelDown": "wd", "pressSound": "press.wav", "hoverSound": "hover.wav",
        "rotateAnimateIncrement": 3, "rotateAnimateInterval": 40, "rotateAnimateEnabled": true,
        "rotateAnimateReverseDirection": true,
        "effects": {"ScaleEffect": {"enabled": false, "trigger": "IsMouseOver=true", "size": "150",
                                    "direction": 2}},
        "menu": [{"title": "Open", "onClick": "open"}, {"title": "Close", "isChecked": true}]})");
    // One load sets the element's own properties (position, visibility, opacity, alignment,
    // margins, hit testing, cursor) as well as the model's rotation timer, border, menu list and
    // effect list.
    model.LoadAttr(scene);
    EXPECT_EQ(element.x(), 12);
    EXPECT_FALSE(element.isVisible()) << "\"visible\" reaches the element's own property";
    EXPECT_EQ(element.opacity(), 0.5f);
    EXPECT_EQ(element.rotationCenter().point(), (kit::PointF{0.25f, 0.75f}));
    EXPECT_EQ(element.align(), kit::Align::Client);
    EXPECT_EQ(element.margins().insets(), (kit::Insets{1, 2, 3, 4}));
    // Because mouseThrough is true, the element is not hit-testable, so clicks pass through it.
    EXPECT_FALSE(element.isHitTestable()) << "mouse-through lets clicks pass";
    EXPECT_EQ(element.cursor(), kit::Cursor::HandPoint);
    EXPECT_TRUE(model.rotateTm.isEnabled());
    EXPECT_EQ(model.Border().thickness, 2.5f);
    EXPECT_EQ(model.miList.size(), 2u);
    ASSERT_EQ(model.efList.size(), 1u);
    EXPECT_FALSE(model.efList[0]->isEnabled());

    // lockPosition is loaded as false, which is its default, but Booleans are always written. It
    // is therefore taken out of both sides before the whole-object comparison.
    Json expected = scene;
    expected.erase("lockPosition");
    Json written = saved();
    EXPECT_EQ(written["lockPosition"], false) << "written, though it names no element property";
    written.erase("lockPosition");
    // Each menu item is saved with isChecked, enabled and visible filled in at their defaults, and
    // with onClick only where one was given. The menu is then compared on its own and removed from
    // both sides.
    EXPECT_EQ(written["menu"], Json::parse(R"([{"title": "Open", "isChecked": false, "enabled": true,
        "visible": true, "onClick": "open"}, {"title": "Close", "isChecked": true, "enabled": true,
        "visible": true}])"));
    written.erase("menu");
    expected.erase("menu");
    expected["effects"]["ScaleEffect"]["size"] = "150";
    EXPECT_EQ(written, expected);
}

// Loading the effects again replaces them; a name no effect we draw has is skipped.
TEST_F(VisualAttributesTest, EffectsAreReplacedAndUnknownOnesSkipped) {
    // "GlowEffect", " " and "kdImage" match no effect and are skipped. "scaleeffect" matches
    // ScaleEffect regardless of case. Loading twice must still leave a single effect.
    const Json scene = Json::parse(R"({"effects": {"GlowEffect": {"softness": 0.5}, " ": {},
        "kdImage": {}, "scaleeffect": {"size": 120}}})");
    model.LoadAttr(scene);
    model.LoadAttr(scene);
    ASSERT_EQ(model.efList.size(), 1u);
    // The saved effect carries enabled, and its size is written as the text "120".
    EXPECT_EQ(saved()["effects"], Json::parse(R"({"ScaleEffect": {"enabled": true, "size": "120"}})"));
    model.efList[0]->setEnabled(false);
    // Disabling the one listed effect leaves the element with no active effect. If the first
    // load's copy were still attached, it would still be active.
    EXPECT_FALSE(element.hasActiveEffects()) << "the effect loaded first is gone from the element";
    // An empty effects object clears the list, and an empty list writes no "effects" key.
    model.LoadAttr(Json::parse(R"({"effects": {}})"));
    EXPECT_TRUE(model.efList.empty());
    EXPECT_FALSE(saved().contains("effects"));
}

// Attributes are design values: saved at 150 % they are what the scene said.
TEST_F(VisualAttributesTest, GeometryIsSavedAsDesignValuesAtAnyScale) {
    model.LoadAttr(Json::parse(R"({"x": 10, "y": 20, "width": 100, "height": 50})"));
    // The 100-wide design becomes 150 on screen at 1.5, but the save still holds 100. Reloading
    // that save gives 150 again, not 225.
    model.SetWinScale(1.5f);
    EXPECT_EQ(element.width(), 150);
    const Json node = saved();
    EXPECT_EQ(node["x"], "10");
    EXPECT_EQ(node["width"], "100");
    model.LoadAttr(node);
    EXPECT_EQ(element.width(), 150) << "loading the saved scene again does not compound the scale";
}

TEST_F(VisualAttributesTest, ABoundPropertyIsSavedAsItsTemplate) {
    model.LoadAttr(Json::parse(R"({"x": "${pos.Left}", "opacity": "${fx.Level}"})"));
    const Json node = saved();
    EXPECT_EQ(node["x"], "${pos.Left}");
    EXPECT_EQ(node["opacity"], "${fx.Level}");
}

TEST_F(VisualAttributesTest, RadiiIgnoreTinyChanges) {
    // A step of 0.00005 counts as no change, so the radius stays 10. Names match regardless of
    // case, text values are parsed, and 12.5 is applied.
    model.SetProperty("cornerXRadius", kit::meta::Value{10.0});
    model.SetProperty("cornerXRadius", kit::meta::Value{10.00005});
    EXPECT_EQ(model.xRadius(), 10);
    model.SetProperty("CORNERXRADIUS", kit::meta::Value{std::string("12.5")});
    EXPECT_EQ(model.xRadius(), 12.5f);
    // Type 9 is out of range and leaves the corner type at 0.
    model.SetProperty("cornerCornerType", kit::meta::Value{std::int64_t{9}});
    EXPECT_EQ(model.CornerType(), 0) << "no such corner type";
}

// --- Painting

class VisualPaintTest : public VisualAttributesTest {
protected:
    // The element sits at 10,10, but its draw calls are recorded in its own coordinates, so the
    // background fills 0,0 to 60,30.
    VisualPaintTest() { element.setBounds(10, 10, 60, 30); }

    std::vector<kit::DrawCall> paint(bool offscreen = false) {
        kit::RecordingCanvas canvas(metrics);
        canvas.setPaintingOffscreen(offscreen);
        element.paintTree(canvas);
        return canvas.calls();
    }

    kit::FakeTextMetrics metrics;
};

// The background goes under the element and the border over it, both at the element's opacity;
// a border of some sides draws those only.
TEST_F(VisualPaintTest, BackgroundAndBorderFollowTheElement) {
    // The element's own fill and stroke are turned off, so only the model's background and border
    // are recorded.
    element.fill().setKind(kit::BrushKind::None);
    element.stroke().setKind(kit::BrushKind::None);
    model.LoadAttr(Json::parse(R"({"backgroundKind": 1, "backgroundColor": "0,0,255,255", "borderKind": 1,
        "cornerXRadius": 3, "cornerYRadius": 3, "opacity": 0.5})"));
    model.SetSides({kit::Side::Top, kit::Side::Bottom});
    const std::vector<kit::DrawCall> calls = paint();
    // The fill comes first, under the element, and the border rectangle comes last. "0,0,255,255"
    // packs as 0xFF0000FF, with alpha in the top byte.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, kit::DrawOp::FillRect);
    EXPECT_EQ(calls[0].brush.color, 0xFF0000FFu);
    EXPECT_EQ(calls[0].rect, (kit::RectF{0, 0, 60, 30}));
    EXPECT_EQ(calls[0].xRadius, 3);
    EXPECT_EQ(calls[0].opacity, 0.5f);
    EXPECT_EQ(calls[1].op, kit::DrawOp::DrawRect);
    EXPECT_EQ(calls[1].sides, (kit::Sides{kit::Side::Top, kit::Side::Bottom}));
    EXPECT_EQ(calls[1].opacity, 0.5f);
}

// With nothing to draw, no call is recorded. Edit mode adds one dashed frame, but painting
// offscreen, as for a picture, leaves it out.
TEST_F(VisualPaintTest, EditModeFramesTheElementButNotInPictures) {
    element.fill().setKind(kit::BrushKind::None);
    element.stroke().setKind(kit::BrushKind::None);
    EXPECT_TRUE(paint().empty());
    model.IsEditMode = true;
    const std::vector<kit::DrawCall> calls = paint();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, kit::DrawOp::DrawRect);
    EXPECT_EQ(calls[0].stroke.dash, kit::StrokeDash::Dash);
    EXPECT_EQ(calls[0].stroke.brush.color, 0xFF909090u);
    EXPECT_TRUE(paint(true).empty());
}

// --- The web export

TEST_F(VisualAttributesTest, CssPlacesTheElementInWholePixels) {
    // The bounds are left, top, right, bottom, and each value is cut toward zero. 12.7 gives left
    // 12, and 113.6 minus 12.7 gives 100.9, so width 100. -3.5 gives left -3, and a right of 0
    // gives width 3.5, so width 3.
    struct Case {
        kit::RectF bounds;
        const char* css;
    };
    const Case cases[] = {
        {{12.7f, 5.2f, 113.6f, 45.2f},
         "#box { \r\tposition:absolute;\r\tleft:12px;\r\ttop:5px;\r\twidth:100px;\r\theight:40px;\r }"},
        {{-3.5f, 0, 0, 10}, "#box { \r\tposition:absolute;\r\tleft:-3px;\r\ttop:0px;\r\twidth:3px;\r\theight:10px;\r }"},
    };
    for (const Case& c : cases) {
        element.setBounds(c.bounds);
        // BeginGenerateWeb fills the model's web.css and web.html from the element's name and its
        // current bounds.
        model.BeginGenerateWeb();
        EXPECT_EQ(model.web.css, c.css);
        EXPECT_EQ(model.web.html, "<div id=\"box\"  >");
    }
}

} // namespace
