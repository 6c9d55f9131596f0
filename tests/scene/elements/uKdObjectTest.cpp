/*
 * Tests for TKdRectangle: host services come only from an owner that is a scene host, and paths
 * are widened and shortened through that host. A rectangle that is allowed to drag and has a root
 * control moves that root under the pointer. The drag tests run on a headless form whose window
 * delivers press, move, release and capture loss. Each case builds a fresh fixture, so no drag
 * state carries from one case to the next.
 */
#include "scene/elements/uKdObject.h"

#include "tests/kit/ui/FormFixture.h"
#include "tests/scene/elements/FakeSceneHost.h"

#include <gtest/gtest.h>

#include <memory>

using scenetest::FakeSceneHost;
using uKdObject::TKdRectangle;

TEST(TKdRectangle, TakesTheHostServicesFromItsOwnerOnly) {
    FakeSceneHost host("C:\\theme\\");
    scenetest::PlainOwner plain;
    // The static_cast gives the host's address as each interface, which is what ia and iw must
    // return.
    EXPECT_EQ(TKdRectangle(&host).ia(), static_cast<UKIntf::IKAppIntf*>(&host));
    EXPECT_EQ(TKdRectangle(&host).iw(), static_cast<UKIntf::IKContainerIntf*>(&host));
    kit::meta::Object* const owners[] = {&plain, nullptr};
    for (kit::meta::Object* owner : owners) {
        const TKdRectangle r(owner);
        EXPECT_EQ(r.ia(), nullptr);
        EXPECT_EQ(r.iw(), nullptr);
    }
}

TEST(TKdRectangle, PathsGoThroughTheHostAndStayAsTheyAreWithout) {
    FakeSceneHost host("C:\\theme\\");
    const TKdRectangle hosted(&host);
    const TKdRectangle alone;
    const struct {
        const char* path;
        const char* hostedFull;
        const char* aloneFull;
    } cases[] = {
        {"img\\a.png", "C:\\theme\\img\\a.png", "img\\a.png"},
        {" img\\a.png ", "C:\\theme\\ img\\a.png ", " img\\a.png "}, // the host gets the untrimmed text
        {"", "", ""},
        {"  \t", "", ""},
    };
    // A path that is blank after trimming comes back empty both with and without a host, while any
    // other path reaches the host untrimmed.
    for (const auto& c : cases) {
        EXPECT_EQ(hosted.FullPath(c.path), c.hostedFull) << c.path;
        EXPECT_EQ(alone.FullPath(c.path), c.aloneFull) << c.path;
    }
    // Blank paths never reach the host.
    EXPECT_EQ(host.fullPathCalls, (std::vector<std::string>{"img\\a.png", " img\\a.png "}));
    // ShortPath strips the host's theme folder; without a host the path is returned unchanged.
    EXPECT_EQ(hosted.ShortPath("C:\\theme\\img\\a.png"), "img\\a.png");
    EXPECT_EQ(hosted.ShortPath(""), "");
    EXPECT_EQ(alone.ShortPath("C:\\theme\\img\\a.png"), "C:\\theme\\img\\a.png");
}

namespace {

// A panel on a headless form carrying a draggable rectangle; input arrives through the window.
struct DragFixture : uitest::FormFixture {
    kit::Control& panel = addControl("panel", {50, 50, 250, 250});
    kit::Control& other = addControl("other", {0, 0, 10, 10});
    TKdRectangle& handle = panel.add(std::make_unique<TKdRectangle>());

    DragFixture() {
        // Sending the panel to index 0 lets the tests see a press bring it to the front at index
        // 1.
        panel.sendToBack();
        handle.setBounds(10, 10, 60, 40);
        handle.setAllowDrag(true);
        // The handle drags the panel, its root, rather than itself.
        handle.setRootObj(&panel);
    }
};

} // namespace

TEST(TKdRectangle, DraggingMovesTheRootUnderThePointer) {
    DragFixture f;
    f.window.press({70, 70});
    EXPECT_TRUE(f.handle.isDragging());
    EXPECT_EQ(f.panel.index(), 1); // brought to front
    // Each move is measured from the press: the pointer is 30,20 past 70,70, so the panel goes
    // from 50,50 to 80,70.
    f.window.move({100, 90});
    EXPECT_EQ(f.panel.boundsRect(), (kit::RectF{80, 70, 280, 270}));
    // Now 25,50 past the press, so the panel goes to 75,100.
    f.window.move({95, 120});
    EXPECT_EQ(f.panel.boundsRect(), (kit::RectF{75, 100, 275, 300}));
    f.window.release({95, 120});
    // After the release, moving the pointer drags nothing.
    f.window.move({200, 200});
    EXPECT_EQ(f.panel.boundsRect(), (kit::RectF{75, 100, 275, 300}));
}

TEST(TKdRectangle, NoDragWithoutPermissionOrRootOrByOtherButtons) {
    const struct {
        const char* what;
        void (*set)(DragFixture&);
        kit::MouseButton button;
        bool loseCapture;
    } cases[] = {
        {"not allowed", [](DragFixture& f) { f.handle.setAllowDrag(false); }, kit::MouseButton::Left, false},
        {"no root", [](DragFixture& f) { f.handle.setRootObj(nullptr); }, kit::MouseButton::Left, false},
        {"root not a control", [](DragFixture& f) { f.handle.setRootObj(&f.handle.fill()); }, kit::MouseButton::Left,
         false},
        {"right button", [](DragFixture&) {}, kit::MouseButton::Right, false},
        {"capture lost", [](DragFixture&) {}, kit::MouseButton::Left, true},
    };
    for (const auto& c : cases) {
        DragFixture f;
        c.set(f);
        f.window.press({70, 70}, c.button);
        if (c.loseCapture)
            f.window.loseCapture();
        f.window.move({100, 90});
        EXPECT_EQ(f.panel.position().point(), (kit::PointF{50, 50})) << c.what;
        // When capture is lost, the panel's order is not checked, only its position and the drag
        // flag.
        if (!c.loseCapture) {
            EXPECT_EQ(f.panel.index(), 0) << c.what;
        }
        EXPECT_FALSE(f.handle.isDragging()) << c.what;
    }
}

TEST(TKdRectangle, AFreedRootIsForgotten) {
    DragFixture f;
    auto root = std::make_unique<kit::Control>();
    f.handle.setRootObj(root.get());
    EXPECT_EQ(f.handle.RootObj(), root.get());
    // Freeing the root makes the handle report no root, and a later press starts no drag.
    root.reset();
    EXPECT_EQ(f.handle.RootObj(), nullptr);
    f.window.press({70, 70});
    f.window.move({100, 90});
    EXPECT_FALSE(f.handle.isDragging());
}
