// The view pager: its pages and their index, the swipe on a headless form over the scene's manual
// clock, the light timers it pauses while dragging, its icons, and its place in scene files.
#include "scene/elements/uKDViewPager.h"

#include "scene/elements/uKDControls.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/KTimer.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KRtti.h"
#include "tests/kit/gfx/FakeCodec.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/shared/TempFolder.h"

#include "kit/ui/Form.h"
#include "kit/ui/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kit::PointF;
using uKDViewPager::RKdIcon;
using uKDViewPager::TkdPage;
using uKDViewPager::TkdViewPager;

namespace {

constexpr float kW = 300; // the pager's size
constexpr float kH = 200;

// A 300 x 200 pager at (50, 20) on a headless form whose clock is the scene's.
struct PagerTest : ::testing::Test {
    PagerTest() {
        window.moveTo({0, 0, 400, 300});
        pager = &form.root().add(std::make_unique<TkdViewPager>(rt.runtime()));
        pager->setBounds(50, 20, kW, kH);
    }

    void addPages(int total) {
        while (pager->PageCount() < total)
            pager->AddPage(-1);
    }
    float stripX() { return pager->Bg().x(); }
    bool timersPaused() { return rt.runtime().aniThread.isPause(); }
    // Long enough for any page scroll to end.
    void settle() { rt.advance(2000); }

    static constexpr PointF kCentre{200, 120}; // the pager's centre on the form
    static PointF at(float dx, float dy = 0) { return {kCentre.x + dx, kCentre.y + dy}; }
    // A left drag from the centre: half way, ms later the rest, then released there.
    void drag(float dx, std::int64_t ms, float dy = 0) {
        window.press(at(0));
        window.move(at(dx / 2, dy / 2));
        rt.advance(ms);
        window.move(at(dx, dy));
        window.release(at(dx, dy));
    }

    scene::ManualSceneRuntime rt{1000};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, rt.clock, rt.dispatcher, {}};
    kit::Form form{services};
    kit::HeadlessWindow& window = kit::HeadlessWindow::of(form);
    TkdViewPager* pager = nullptr;
};

} // namespace

// A new pager has its one page; the index wraps with Next and Prev and is held to the pages when
// it is set.
TEST_F(PagerTest, ThePageIndexStaysWithinThePages) {
    EXPECT_EQ(pager->PageCount(), 1);
    EXPECT_EQ(pager->PageIndex(), 0);
    pager->NextPage();
    EXPECT_EQ(pager->PageIndex(), 0);
    EXPECT_EQ(pager->ActivePage(), pager->Pages()[0]);

    addPages(3);
    struct Case {
        int from;
        std::function<void(TkdViewPager&)> action;
        int expected;
    };
    const Case cases[] = {
        {2, [](TkdViewPager& p) { p.NextPage(); }, 0},
        {0, [](TkdViewPager& p) { p.PrevPage(); }, 2},
        {1, [](TkdViewPager& p) { p.NextPage(); }, 2},
        {0, [](TkdViewPager& p) { p.SetPageIndex(7); }, 2},
        {2, [](TkdViewPager& p) { p.SetPageIndex(-3); }, 0},
        {0, [](TkdViewPager& p) { p.SetActivePage(p.Pages()[1]); }, 1},
    };
    for (const Case& c : cases) {
        pager->ScrollToPage(c.from, false);
        c.action(*pager);
        EXPECT_EQ(pager->PageIndex(), c.expected) << "from " << c.from;
        settle();
        EXPECT_FLOAT_EQ(stripX(), -c.expected * kW);
    }
}

// Pages lie side by side on the strip at the pager's size, which follows the pager.
TEST_F(PagerTest, PagesLieSideBySideAtThePagersSize) {
    addPages(3);
    pager->ScrollToPage(1, false);
    pager->setSize({400, 100});
    EXPECT_EQ(pager->Bg().boundsRect(), (kit::RectF{-400, 0, 800, 100}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pager->Pages()[i]->boundsRect(), (kit::RectF{400.0f * i, 0, 400.0f * (i + 1), 100})) << i;
    EXPECT_EQ(pager->Pages()[2]->ViewPager(), pager);
    EXPECT_FALSE(pager->Pages()[2]->isHitTestable());
}

// Pages go in at -1 (the end) or an existing index; any other index adds nothing at all.
TEST_F(PagerTest, APageAtABadIndexIsRefused) {
    addPages(3);
    TkdPage* second = pager->Pages()[1];
    for (const int bad : {3, 4, -2, 100}) {
        EXPECT_EQ(pager->AddPage(bad), nullptr) << bad;
        EXPECT_EQ(pager->PageCount(), 3);
        EXPECT_EQ(pager->Bg().children().size(), 3u) << "nothing left on the strip for " << bad;
    }
    TkdPage* inserted = pager->AddPage(1);
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(pager->Pages()[1], inserted);
    EXPECT_EQ(pager->Pages()[2], second);
    EXPECT_FLOAT_EQ(second->x(), 2 * kW);
}

// Deleting the page shown when it is the last keeps the index on the pages: the new last page is
// shown, not an empty stretch of strip.
TEST_F(PagerTest, DeletingPagesKeepsTheIndexOnThePages) {
    addPages(3);
    pager->ScrollToPage(2, false);
    pager->DelPage(2);
    EXPECT_EQ(pager->PageCount(), 2);
    EXPECT_EQ(pager->PageIndex(), 1);
    EXPECT_EQ(pager->ActivePage(), pager->Pages()[1]);
    EXPECT_FLOAT_EQ(stripX(), -kW);

    pager->DelPage(5);
    pager->DelPage(-1);
    EXPECT_EQ(pager->PageCount(), 2);

    TkdPage& first = *pager->Pages()[0];
    pager->DelPage(first);
    ASSERT_EQ(pager->PageCount(), 1);
    TkdPage& only = *pager->Pages()[0];
    only.add(std::make_unique<kit::Control>());
    pager->DelPage(0);
    EXPECT_EQ(pager->PageCount(), 1) << "the single page stays";
    EXPECT_TRUE(only.children().empty());
    EXPECT_EQ(pager->PageIndex(), 0);
}

// Clear leaves one empty page shown at the start, the icons gone.
TEST_F(PagerTest, ClearGoesBackToOneEmptyPage) {
    addPages(4);
    pager->Pages()[0]->add(std::make_unique<kit::Control>());
    pager->DoAddIcon({.title = "a"});
    pager->ScrollToPage(3, false);
    pager->Clear();
    EXPECT_EQ(pager->PageCount(), 1);
    EXPECT_EQ(pager->PageIndex(), 0);
    EXPECT_TRUE(pager->Pages()[0]->children().empty());
    EXPECT_TRUE(pager->IconList().empty());
    EXPECT_FLOAT_EQ(stripX(), 0);
    EXPECT_EQ(pager->Bg().boundsRect(), (kit::RectF{0, 0, kW, kH}));
}

TEST_F(PagerTest, MovePageReordersAndLaysOutAgain) {
    addPages(3);
    TkdPage* first = pager->Pages()[0];
    pager->MovePage(0, 2);
    EXPECT_EQ(pager->Pages()[2], first);
    EXPECT_FLOAT_EQ(first->x(), 2 * kW);
    pager->MovePage(0, 3);
    pager->MovePage(-1, 0);
    EXPECT_EQ(pager->Pages()[2], first);
}

// The strip follows the mouse while dragged; released, a flick of 20 dips within 300 ms or a drag
// of a third of the width turns to the page the strip moved towards, and anything less, or a turn
// past either end, slides back.
TEST_F(PagerTest, ASwipeTurnsThePageOrSlidesBack) {
    addPages(3);
    struct Case {
        const char* what;
        int from;
        float dx;
        std::int64_t ms;
        int expected;
    };
    const Case cases[] = {
        {"a 12 dip flick", 1, -12, 250, 1},
        {"a 25 dip flick", 1, -25, 250, 2},
        {"a slow 25 dip drag", 1, -25, 400, 1},
        {"a third of the width, slowly", 1, -kW / 3, 1000, 2},
        {"a flick to the right", 1, 25, 250, 0},
        {"a long drag to the right", 1, 150, 900, 0},
        {"right of the first page", 0, 150, 100, 0},
        {"left of the last page", 2, -150, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pager->ScrollToPage(c.from, false);
        window.press(at(0));
        window.move(at(c.dx / 2));
        EXPECT_FLOAT_EQ(stripX(), -c.from * kW + c.dx / 2);
        rt.advance(c.ms);
        window.move(at(c.dx));
        EXPECT_FLOAT_EQ(stripX(), -c.from * kW + c.dx);
        window.release(at(c.dx));
        EXPECT_EQ(pager->PageIndex(), c.expected);
        EXPECT_FLOAT_EQ(stripX(), -c.from * kW + c.dx) << "the scroll starts where the mouse left the strip";
        rt.advance(100);
        const float between = stripX();
        EXPECT_GT(std::abs(between - (-c.from * kW + c.dx)), 1);
        settle();
        EXPECT_FLOAT_EQ(stripX(), -c.expected * kW);
        EXPECT_FALSE(pager->isDragging());
    }
}

// A mostly vertical movement never drags the strip, however far it goes.
TEST_F(PagerTest, AMostlyVerticalMovementDragsNothing) {
    addPages(2);
    window.press(at(0));
    for (const PointF p : {at(-3, 40), at(-30, 60), at(-4, 90)})
        window.move(p);
    EXPECT_FLOAT_EQ(stripX(), 0);
    EXPECT_FALSE(pager->isDragging());
    EXPECT_FALSE(timersPaused());
    window.release(at(-4, 90));
    EXPECT_EQ(pager->PageIndex(), 0);
}

// A single page drags only while IsCanDragOnePage, and never without IsPageScroll.
TEST_F(PagerTest, DraggingOnePageOrWithoutPageScroll) {
    drag(-40, 100);
    EXPECT_FALSE(timersPaused());
    settle();
    pager->SetIsCanDragOnePage(false);
    window.press(at(0));
    window.move(at(-40));
    EXPECT_FLOAT_EQ(stripX(), 0);
    window.release(at(-40));

    addPages(2);
    pager->SetIsPageScroll(false);
    window.press(at(0));
    window.move(at(-40));
    EXPECT_FLOAT_EQ(stripX(), 0);
    window.release(at(-40));
    EXPECT_EQ(pager->PageIndex(), 0);
    // Without page scrolling a page change jumps there.
    pager->SetPageIndex(1);
    EXPECT_FLOAT_EQ(stripX(), -kW);
}

// The wheel turns the page (towards the user: back), and the event is taken.
TEST_F(PagerTest, TheWheelTurnsPages) {
    addPages(3);
    EXPECT_TRUE(window.wheel(at(0), 120));
    EXPECT_EQ(pager->PageIndex(), 1);
    EXPECT_TRUE(window.wheel(at(0), 120));
    EXPECT_TRUE(window.wheel(at(0), 120));
    EXPECT_EQ(pager->PageIndex(), 2);
    EXPECT_TRUE(window.wheel(at(0), -120));
    EXPECT_EQ(pager->PageIndex(), 1);
    settle();
    EXPECT_FLOAT_EQ(stripX(), -kW);
}

// The strip's events reach the pager's users with the strip as sender; in edit mode the strip
// leaves the mouse and the wheel alone and raises nothing.
TEST_F(PagerTest, StripEventsAreForwardedExceptInEditMode) {
    addPages(2);
    std::vector<std::string> heard;
    const auto record = [&heard, this](std::string what) {
        return [&heard, what, this](kit::Control& sender, kit::MouseEvent&) {
            EXPECT_EQ(&sender, &pager->Bg());
            heard.push_back(what);
        };
    };
    pager->OnVpBgMouseDown = record("down");
    pager->OnVpBgMouseMove = record("move");
    pager->OnVpBgMouseUp = record("up");
    pager->OnBgPopupMenu = [&heard](kit::Control&) { heard.push_back("popup"); };
    pager->OnVpBgDblClick = [&heard](kit::Control&) { heard.push_back("dblclick"); };

    drag(-10, 50);
    window.press(at(0), kit::MouseButton::Right);
    window.release(at(0), kit::MouseButton::Right);
    rt.advance(1000);
    window.click(at(0));
    window.click(at(0));
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "move", "move", "up", "down", "up", "popup", "down", "up",
                                               "down", "dblclick", "up"}));

    heard.clear();
    settle();
    pager->SetIsEditMode(true);
    drag(-200, 50);
    EXPECT_FALSE(window.wheel(at(0), 120));
    window.release(at(0), kit::MouseButton::Right);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(pager->PageIndex(), 0);
    EXPECT_FLOAT_EQ(stripX(), 0);
}

// The light timers stop while the strip is dragged and run again once it is let go.
TEST_F(PagerTest, LightTimersWaitForTheDrag) {
    addPages(2);
    KTimer::TKTimer timer(rt.runtime().aniThread);
    int fired = 0;
    timer.setInterval(20);
    timer.onTimer = [&fired](KTimer::TKTimer&) { ++fired; };
    timer.setEnabled(true);
    rt.advance(100);
    window.press(at(0));
    window.move(at(-50));
    const int beforeDrag = fired;
    rt.advance(500);
    EXPECT_EQ(fired, beforeDrag);
    window.release(at(-50));
    rt.advance(100);
    EXPECT_GT(fired, beforeDrag);
}

// However a drag ends, the timers run again and the strip comes to rest on a page.
TEST_F(PagerTest, EveryEndOfADragLetsTheTimersRun) {
    struct Case {
        const char* what;
        std::function<void(PagerTest&)> end;
    };
    const Case cases[] = {
        {"released where it began", [](PagerTest& t) {
             t.window.move(at(0));
             t.window.release(at(0));
         }},
        {"capture lost", [](PagerTest& t) { t.window.loseCapture(); }},
        {"pager freed", [](PagerTest& t) {
             t.form.root().remove(*t.pager);
             t.pager = nullptr;
         }},
        {"edit mode turned on", [](PagerTest& t) { t.pager->SetIsEditMode(true); }},
        {"pages turned off", [](PagerTest& t) { t.pager->ResetBgMouseEvent(false); }},
        {"pressed again during the scroll, released in place", [](PagerTest& t) {
             t.window.release(at(-150));
             t.rt.advance(50);
             t.window.press(at(-150));
             t.window.move(at(-200));
             t.window.move(at(-150));
             t.window.release(at(-150));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!pager) {
            pager = &form.root().add(std::make_unique<TkdViewPager>(rt.runtime()));
            pager->setBounds(50, 20, kW, kH);
        }
        pager->SetIsEditMode(false);
        pager->ResetBgMouseEvent(true);
        addPages(3);
        pager->ScrollToPage(0, false);
        window.press(at(0));
        window.move(at(-150));
        ASSERT_TRUE(timersPaused());
        c.end(*this);
        EXPECT_FALSE(timersPaused());
        if (!pager)
            continue;
        EXPECT_FALSE(pager->isDragging());
        settle();
        EXPECT_FLOAT_EQ(stripX(), -pager->PageIndex() * kW);
        EXPECT_FALSE(timersPaused());
    }
}

// A scroll to the page the strip shows already lets paused timers run as any other scroll does.
TEST_F(PagerTest, AScrollToThePageShownLetsTheTimersRun) {
    addPages(3);
    rt.runtime().aniThread.setPause(true);
    pager->ScrollToPage(0, true);
    EXPECT_FALSE(timersPaused());
    EXPECT_FALSE(pager->isScrolling());
    EXPECT_EQ(pager->PageIndex(), 0);
}

// A pager inside a turned 3D layer is swiped where it is drawn: the strip follows the mouse's
// point on the turned plane, not the screen's distance.
TEST(PagerInATurnedLayer, SwipesWhereItIsDrawn) {
    scene::ManualSceneRuntime rt{1000};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, rt.clock, rt.dispatcher, {}};
    kit::Form form{services};
    kit::HeadlessWindow& window = kit::HeadlessWindow::of(form);
    window.moveTo({0, 0, 400, 300});
    auto& layer = form.root().add(std::make_unique<uKDControls::TKdLayer3D>());
    layer.setBounds(0, 0, 400, 300);
    auto& pager = static_cast<TkdViewPager&>(layer.addElement(std::make_unique<TkdViewPager>(rt.runtime())));
    pager.setBounds(50, 50, kW, kH);
    pager.AddPage(-1);
    layer.rotation3D().setY(40);

    // On the screen 80 dips to the left of the centre, less than a third of the pager's width;
    // on the plane, whose left side turned away, more.
    const PointF from{200, 150};
    const PointF to{120, 150};
    const auto onPlane = [&layer](PointF p) { return *layer.Content().parentToLocal(p); };
    const float planeDistance = onPlane(from).x - onPlane(to).x;
    ASSERT_GT(planeDistance, kW / 3);

    window.press(from);
    window.move({160, 150});
    rt.advance(500);
    window.move(to);
    EXPECT_NEAR(pager.Bg().x(), -planeDistance, 0.01f);
    window.release(to);
    EXPECT_EQ(pager.PageIndex(), 1);
    rt.advance(2000);
    EXPECT_FLOAT_EQ(pager.Bg().x(), -kW);
}

namespace {

// Icons made through the pager, pictures decoded by the fake codec ("W,H" files).
struct PagerIconTest : PagerTest {
    PagerIconTest() { uKdSimpleImage::SetProgramImageCodec(&codec); }
    ~PagerIconTest() override {
        uKdSimpleImage::SetProgramImageCodec(nullptr);
    }
    std::string writeFile(const std::string& name, const std::string& bytes) {
        const std::string path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    kit::FakeCodec codec;
    TempFolder folder;
    FakeSystem system{rt.runtime()};
};

} // namespace

// An icon shows its picture file over its caption, and a click on the picture opens its target
// with its arguments, folder and show command.
TEST_F(PagerIconTest, AnIconShowsItsPictureAndOpensItsTarget) {
    const std::string picture = writeFile("app.png", "48,48");
    uKDViewPager::TKdIcon& icon = pager->DoAddIcon(
        {.title = "Notes", .path = "C:\\Tools\\notes.exe", .icon = picture, .dir = "C:\\Tools", .showcmd = 3});
    icon.setArg("today.txt");
    EXPECT_EQ(icon.size(), (kit::SizeF{100, 100}));
    EXPECT_EQ(icon.txtTitle().text(), "Notes");
    EXPECT_EQ(icon.imgIcon().bitmap().width(), 48);
    EXPECT_EQ(icon.imgIcon().tagObject(), &icon);
    EXPECT_EQ(icon.parent(), nullptr) << "an icon is not placed by the pager";

    pager->Pages()[0]->attach(icon);
    icon.setBounds(20, 20, 100, 100);
    window.click({50 + 20 + 50, 20 + 20 + 30});
    EXPECT_EQ(system.actions.calls, (std::vector<std::string>{"open C:\\Tools\\notes.exe|today.txt|C:\\Tools|3"}));
}

// Without a picture file of its own, the icon shows the shell's picture of its target: the
// thumbnail while DisplayPreview is set.
TEST_F(PagerIconTest, WithoutItsOwnPictureTheShellsIsShown) {
    // Answers every path with a picture as wide as the size asked for; records each ask.
    struct RecordingShell final : scene::ShellPictures {
        std::optional<kit::Bitmap> Picture(std::string_view path, int size,
                                           scene::ShellPictureKind kind) const override {
            const bool thumbnail = kind == scene::ShellPictureKind::Thumbnail;
            asked.push_back(std::string(path) + " " + std::to_string(size) + (thumbnail ? " thumb" : " icon"));
            return kit::Bitmap(size, size);
        }
        mutable std::vector<std::string> asked;
    } shell;
    rt.runtime().shellPictures = &shell;
    const std::string broken = writeFile("broken.png", "not a picture");
    uKDViewPager::TKdIcon& icon = pager->DoAddIcon({.path = "C:\\photo.jpg", .icon = broken});
    EXPECT_EQ(icon.imgIcon().bitmap().width(), 128);
    icon.setDisplayPreview(true);
    uKDViewPager::TKdIcon& own = pager->DoAddIcon({.path = "C:\\x.exe", .icon = writeFile("x.png", "32,32")});
    EXPECT_EQ(own.imgIcon().bitmap().width(), 32);
    EXPECT_EQ(shell.asked, (std::vector<std::string>{"C:\\photo.jpg 128 icon", "C:\\photo.jpg 128 thumb"}));
}

// Realigning adds the pages the icons' places need; a place outside the grid or past the last page
// allowed is left aside.
TEST_F(PagerIconTest, RealigningAddsThePagesTheIconsNeed) {
    pager->RealignIcons();
    EXPECT_EQ(pager->PageCount(), 1);
    pager->DoAddIcon({.page = 2, .idx = 39});
    pager->DoAddIcon({.page = 50, .idx = 0});
    pager->DoAddIcon({.page = 9, .idx = 40});
    pager->RealignIcons();
    EXPECT_EQ(pager->pageIconSum, 40);
    EXPECT_EQ(pager->PageCount(), 3);
    pager->DoAddIcon({.page = 49, .idx = 0});
    pager->RealignIcons();
    EXPECT_EQ(pager->PageCount(), 50);
}

// In a scene file the pager is "KViewPager", set by property name; its children are written on
// the strip and land on the page they lie on.
TEST(PagerSceneFile, ChildrenLandOnThePageTheyLieOn) {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    const SceneFile::LoadResult loaded = SceneFile::LoadText(container, types, R"({
      "width": 400, "height": 300,
      "children": [
        { "type": "KViewPager", "name": "pager",
          "Width": 300, "Height": 200, "IsCanDragOnePage": false, "IsAnimateSwitchPage": false,
          "children": [
            { "type": "Text", "name": "first", "x": 20, "Width": 50, "Text": "1" },
            { "type": "Text", "name": "third", "x": 620, "Width": 50, "Text": "3" },
            { "type": "Text", "name": "second", "x": 300, "Width": 50, "Text": "2" }
          ] }
      ]
    })");
    ASSERT_TRUE(loaded) << loaded.error;
    auto* pager = dynamic_cast<TkdViewPager*>(container.children()[0]);
    ASSERT_NE(pager, nullptr);
    ASSERT_EQ(pager->PageCount(), 3);
    const char* names[] = {"first", "second", "third"};
    const float xs[] = {20, 0, 20};
    for (int i = 0; i < 3; ++i) {
        const kit::Control* element = pager->Pages()[i]->findChild(names[i]);
        ASSERT_NE(element, nullptr) << names[i];
        EXPECT_FLOAT_EQ(element->x(), xs[i]) << names[i];
    }
    EXPECT_FALSE(pager->IsCanDragOnePage());
    EXPECT_TRUE(KRtti::KSetPropValue(pager, "PageIndex", kit::meta::Value{std::int64_t{2}}));
    EXPECT_FLOAT_EQ(pager->Bg().x(), -600);
    const auto count = KRtti::KGetPropValue(pager, "PageCount");
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(std::get<std::int64_t>(*count), 3);
}
