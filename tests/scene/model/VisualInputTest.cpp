// Mouse input on visual scene objects: the element's events become the scene's actions, clicks,
// the container's default clicks and drags, on a headless form (also on a plane turned in 3D).
#include "scene/model/KRectangleBase.h"

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKdObject.h"
#include "scene/host/SceneContainer.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KJson.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::PointF;
using UKObject::KRectangleBase;
using Lines = std::vector<std::string>;

// The scene's runtime is made before the form and outlives it: the form frees the scene.
struct SceneRuntimeFirst {
    scene::ManualSceneRuntime rt{1000};
};

// A scene filling the form, with an 80 x 40 element "box" at (100, 50) whose events name actions.
// The container logs each action run, and its default clicks, as "<element> <what>".
class VisualInputTest : public ::testing::Test, public SceneRuntimeFirst, public uitest::FormFixture {
protected:
    VisualInputTest() {
        container.setName("scene");
        container.setBounds(0, 0, 400, 300);
        const auto name = [](kit::meta::Object* o) { return std::string(o ? o->objectName() : "-"); };
        container.onAction = [this, name](kit::meta::Object* s, std::string_view a) {
            log.push_back(name(s) + " " + std::string(a));
        };
        container.onContainerClick = [this, name](kit::meta::Object* s) { log.push_back(name(s) + " default click"); };
        container.onContainerDblClick = [this, name](kit::meta::Object* s) {
            log.push_back(name(s) + " default dblclick");
        };
        element.setName("box");
        element.setBounds(100, 50, 80, 40);
        model.LoadAttr(KJson::Json::parse(R"({"onClick": "clicked", "onMouseDown": "down", "onMouseUp": "up",
            "onDblClick": "dblclicked", "onMouseWheelUp": "wheelUp", "onMouseWheelDown": "wheelDown",
            "allowDragSkin": false})"));
    }

    scene::SceneContainer& container = form.root().add(std::make_unique<scene::SceneContainer>(rt.runtime()));
    uKdObject::TKdRectangle& element = container.add(std::make_unique<uKdObject::TKdRectangle>(&container));
    KRectangleBase model{rt.runtime(), &container, &element};
    Lines log;
};

TEST_F(VisualInputTest, PressAndReleaseRunActionsAndRecogniseClicks) {
    struct Case {
        const char* gesture;
        std::function<void()> run;
        Lines actions;
    };
    const Case cases[] = {
        {"a quick click", [&] { window.press({120, 60}); window.release({121, 61}); },
         {"box down", "box clicked", "box up"}},
        {"released 25 units away, still inside", [&] { window.press({120, 60}); window.release({145, 60}); },
         {"box down", "box up"}},
        {"released after 800 ms", [&] { window.press({120, 60}); rt.advance(800); window.release({120, 60}); },
         {"box down", "box up"}},
        {"released after 799 ms", [&] { window.press({120, 60}); rt.advance(799); window.release({120, 60}); },
         {"box down", "box clicked", "box up"}},
        {"released just outside", [&] { window.press({175, 60}); window.release({185, 60}); },
         {"box down", "box up"}},
        {"the right button", [&] {
             window.press({120, 60}, kit::MouseButton::Right);
             window.release({120, 60}, kit::MouseButton::Right);
         },
         {"box down", "box up"}},
        {"wheel up, none, down", [&] {
             window.wheel({120, 60}, 120);
             window.wheel({120, 60}, 0);
             window.wheel({120, 60}, -120);
         },
         {"box wheelUp", "box wheelDown", "box wheelDown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        log.clear();
        c.run();
        EXPECT_EQ(log, c.actions);
        rt.advance(1000);
        clock.advance(1000); // no double click with the next case
    }
}

TEST_F(VisualInputTest, WithoutActionNamesTheContainerClicks) {
    model.SetOnClick("  ");
    model.SetOnDblClick("");
    window.click({120, 60});
    window.click({120, 60});
    EXPECT_EQ(log, (Lines{"box down", "box default click", "box up", "box down", "box default dblclick",
                          "box default click", "box up"}));
}

TEST_F(VisualInputTest, HoverAndMovesRunTheirActions) {
    model.SetOnMouseEnter("entered");
    model.SetOnMouseLeave("left");
    model.SetOnMouseMove("moved");
    window.move({10, 10});
    window.move({120, 60});
    window.move({130, 60});
    window.move({10, 10});
    EXPECT_EQ(log, (Lines{"box entered", "box moved", "box moved", "box left"}));
}

// In edit mode the editor's handlers hear the element; the scene's actions do not run.
TEST_F(VisualInputTest, EditModeGoesToTheEditorOnly) {
    Lines editor;
    model.FOnEditModeMouseDown = [&](kit::meta::Object&, const kit::MouseEvent& e) {
        editor.push_back("down " + std::to_string(static_cast<int>(e.point.x)));
    };
    model.FOnEditModeMouseUp = [&](kit::meta::Object&, const kit::MouseEvent&) { editor.push_back("up"); };
    model.IsEditMode = true;
    window.click({120, 60});
    window.wheel({120, 60}, 120);
    EXPECT_EQ(editor, (Lines{"down 20", "up"}));
    EXPECT_TRUE(log.empty());
}

// A press with the skin option drags the container, by the pointer's way on screen: the element
// moving along under the pointer does not feed back.
TEST_F(VisualInputTest, DraggingTheSkinMovesTheContainer) {
    model.SetAllowDragSkin(true);
    window.press({120, 60});
    window.move({140, 70});
    EXPECT_EQ(container.position().point(), (PointF{20, 10}));
    window.move({150, 90});
    EXPECT_EQ(container.position().point(), (PointF{30, 30}));
    window.release({150, 90});
    window.move({200, 200});
    EXPECT_EQ(container.position().point(), (PointF{30, 30})) << "the drag ended";
}

TEST_F(VisualInputTest, DraggingItselfOrItsParent) {
    auto& layer = container.add(std::make_unique<uKDControls::TkdLayer>());
    layer.setBounds(200, 150, 100, 100);
    auto& inner = layer.add(std::make_unique<uKdObject::TKdRectangle>(&container));
    inner.setName("inner");
    inner.setBounds(10, 10, 20, 20);
    KRectangleBase innerModel{rt.runtime(), &container, &inner};
    innerModel.LoadAttr(KJson::Json::parse(R"({"allowDrag": true, "allowDragSkin": false})"));

    window.press({215, 165});
    window.move({235, 160});
    window.release({235, 160});
    EXPECT_EQ(inner.position().point(), (PointF{30, 5})) << "the element follows the pointer";
    EXPECT_EQ(layer.position().point(), (PointF{200, 150}));

    innerModel.SetAllowDragParent(true);
    window.press({235, 160});
    window.move({215, 170});
    window.move({205, 180});
    window.release({205, 180});
    EXPECT_EQ(layer.position().point(), (PointF{170, 170})) << "the parent follows the pointer";
    EXPECT_EQ(inner.position().point(), (PointF{30, 5}));
}

// --- An element on a 3D layer's turned plane

class TurnedPlaneInputTest : public VisualInputTest {
protected:
    TurnedPlaneInputTest() {
        layer.setName("deck");
        layer.setBounds(100, 50, 100, 100);
        cell.setName("cell");
        cell.setBounds(50, 0, 25, 25);
        layer.rotation3D().setX(60);
        cellModel.LoadAttr(KJson::Json::parse(R"({"onClick": "clicked", "allowDragSkin": false})"));
    }
    PointF onPlane(PointF form) const { return *layer.Content().mapAbsoluteToLocal(form); }

    uKDControls::TKdLayer3D& layer = container.add(std::make_unique<uKDControls::TKdLayer3D>());
    uKdObject::TKdRectangle& cell = static_cast<uKdObject::TKdRectangle&>(
        layer.addElement(std::make_unique<uKdObject::TKdRectangle>(&container)));
    KRectangleBase cellModel{rt.runtime(), &container, &cell};
};

// The cell is clicked where the turned plane shows it (unturned, that point lies on another cell).
TEST_F(TurnedPlaneInputTest, AClickWhereTheCellIsDrawn) {
    window.click({175, 65});
    EXPECT_EQ(log, (Lines{"cell clicked"}));
}

// Dragged on the turned plane, the cell keeps the point it was grabbed at under the pointer, as
// the plane shows it.
TEST_F(TurnedPlaneInputTest, ADragKeepsTheGrabbedPointUnderThePointer) {
    cellModel.SetAllowDrag(true);
    const PointF from{175, 65}, to{160, 110};
    const PointF grabbed{onPlane(from).x - cell.x(), onPlane(from).y - cell.y()};
    window.press(from);
    window.move({170, 70});
    window.move(to);
    window.release(to);
    const PointF expected{onPlane(to).x - grabbed.x, onPlane(to).y - grabbed.y};
    EXPECT_NEAR(cell.x(), expected.x, 0.01f);
    EXPECT_NEAR(cell.y(), expected.y, 0.01f);
    const PointF naive{50 + to.x - from.x, 0 + to.y - from.y};
    EXPECT_GT(std::hypot(cell.x() - naive.x, cell.y() - naive.y), 5) << "not the pointer's way on screen";
}

TEST_F(TurnedPlaneInputTest, ADraggedParentPlaneMovesItsLayer) {
    cellModel.SetAllowDragParent(true);
    window.press({175, 65});
    window.move({185, 55});
    window.release({185, 55});
    EXPECT_NEAR(layer.x(), 110, 0.01f);
    EXPECT_NEAR(layer.y(), 40, 0.01f);
}

} // namespace
