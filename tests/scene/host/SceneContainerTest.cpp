// The scene container as the scene's pieces see it: every interface of the host contract, asked of
// the owner as an element or a data source asks for it.
#include "scene/host/SceneContainer.h"

#include "scene/elements/uKDImage.h"

#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/ui/Form.h"
#include "kit/ui/HeadlessWindow.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "tests/scene/host/SceneHostTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using scenetest::Owned;
using scenetest::TestSource;

// Every element gets the container as its owner and goes under the given parent or, without one,
// the container itself.
struct SceneContainerTest : ::testing::Test {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};

    template <class T> T& addElement(std::string_view name, kit::Control* parent = nullptr) {
        auto element = std::make_unique<T>(&container);
        element->setName(name);
        // The static_cast gives both branches of the conditional the same type, kit::Control&.
        return (parent ? *parent : static_cast<kit::Control&>(container)).add(std::move(element));
    }
    TestSource& addSource(std::string_view name) {
        // addComponent's returned reference is cast back to TestSource, the type just added.
        return static_cast<TestSource&>(
            container.addComponent(name, std::make_unique<TestSource>(rt.runtime(), &container)));
    }
};

// Asked through the owner pointer, the container answers as app, container and data-source host.
// It returns null for the command and binding interfaces.
TEST_F(SceneContainerTest, AnOwnedPieceFindsTheThreeHostInterfacesAndNoOthers) {
    const auto& element = addElement<Owned<kit::Rectangle>>("r1");
    ASSERT_EQ(element.owner, &container);
    kit::meta::Object* owner = element.owner;
    EXPECT_EQ(UKIntf::QueryOwner<UKIntf::IKAppIntf>(owner), static_cast<UKIntf::IKAppIntf*>(&container));
    EXPECT_EQ(UKIntf::QueryOwner<UKIntf::IKContainerIntf>(owner), static_cast<UKIntf::IKContainerIntf*>(&container));
    EXPECT_EQ(UKIntf::QueryOwner<UKIntf::IKDataSourceIntf>(owner), static_cast<UKIntf::IKDataSourceIntf*>(&container));
    EXPECT_EQ(UKIntf::QueryOwner<UKIntf::IKCMDIntf>(owner), nullptr);
    EXPECT_EQ(UKIntf::QueryOwner<UKIntf::IKBindingIntf>(owner), nullptr);
}

// Each set folder gets a trailing "\\" unless it already ends in "\\" or "/", so "C:\\Lumivo"
// reads back as "C:\\Lumivo\\". An empty folder stays empty, and GetLang returns its key
// unchanged.
TEST_F(SceneContainerTest, FoldersEndInADelimiterAndUnsetOnesStayEmpty) {
    container.setFolders({.scene = "C:\\Themes\\Clock",
                          .root = "C:\\Lumivo\\",
                          .app = "C:\\Lumivo",
                          .res = "C:\\Lumivo\\Res",
                          .cache = "C:\\Users\\me\\AppData\\Local\\Temp/SceneHost/",
                          .appData = "",
                          .data = "D:\\Data",
                          .themeData = "C:\\Themes\\Clock\\Data"});
    UKIntf::IKAppIntf& app = container;
    EXPECT_EQ(app.GetRootPath(), "C:\\Lumivo\\");
    EXPECT_EQ(app.GetAppPath(), "C:\\Lumivo\\");
    EXPECT_EQ(app.GetResPath(), "C:\\Lumivo\\Res\\");
    EXPECT_EQ(app.GetCachePath(), "C:\\Users\\me\\AppData\\Local\\Temp/SceneHost/");
    EXPECT_EQ(app.GetAppDataPath(), "");
    EXPECT_EQ(app.GetDataPath(), "D:\\Data\\");
    EXPECT_EQ(app.GetThemeDataPath(), "C:\\Themes\\Clock\\Data\\");
    EXPECT_EQ(container.folders().scene, "C:\\Themes\\Clock\\");
    EXPECT_EQ(app.GetLang("Weather"), "Weather");
    EXPECT_EQ(app.GetLang(""), "");
}

// Relative paths join the scene folder even though it was given without a trailing delimiter. "/"
// becomes "\\" and ".." climbs one folder, so "..\\Shared\\dial.png" gives
// "C:\\Themes\\Shared\\dial.png". Drive paths, URLs and "" pass through unchanged.
TEST_F(SceneContainerTest, FullPathTakesRelativePathsFromTheSceneFolder) {
    container.setFolders({.scene = "C:\\Themes\\Clock"});
    UKIntf::IKAppIntf& app = container;
    const struct {
        const char* given;
        const char* full;
    } cases[] = {
        {"face.png", "C:\\Themes\\Clock\\face.png"},
        {"images/hand.png", "C:\\Themes\\Clock\\images\\hand.png"},
        {"..\\Shared\\dial.png", "C:\\Themes\\Shared\\dial.png"},
        {"D:\\Pictures\\sky.jpg", "D:\\Pictures\\sky.jpg"},
        {"http://example.org/pic.png", "http://example.org/pic.png"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.FullPath(c.given), c.full) << c.given;
}

// The prefix match ignores case and accepts "/" for "\\", and the remainder keeps its own
// separators. "Clock2" does not count as below "Clock", and the folder itself, which would leave
// nothing, is returned whole.
TEST_F(SceneContainerTest, ShortPathCutsTheSceneFolderOnlyFromPathsBelowIt) {
    container.setFolders({.scene = "C:\\Themes\\Clock\\"});
    UKIntf::IKAppIntf& app = container;
    const struct {
        const char* given;
        const char* shortened;
    } cases[] = {
        {"C:\\Themes\\Clock\\face.png", "face.png"},
        {"c:\\themes\\CLOCK\\images\\hand.png", "images\\hand.png"},
        {"C:/Themes/Clock/images/hand.png", "images/hand.png"},
        {"C:\\Themes\\Clock2\\face.png", "C:\\Themes\\Clock2\\face.png"},
        {"C:\\Themes\\Clock\\", "C:\\Themes\\Clock\\"},
        {"D:\\Pictures\\sky.jpg", "D:\\Pictures\\sky.jpg"},
        {"face.png", "face.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.ShortPath(c.given), c.shortened) << c.given;
}

// With no scene folder set, both directions return their input as is.
TEST_F(SceneContainerTest, WithoutASceneFolderPathsComeBackUnchanged) {
    UKIntf::IKAppIntf& app = container;
    EXPECT_EQ(app.FullPath("face.png"), "face.png");
    EXPECT_EQ(app.ShortPath("C:\\Themes\\Clock\\face.png"), "C:\\Themes\\Clock\\face.png");
}

// GetDSbyName looks through components and elements, including "clockLabel" nested under "card",
// ignoring case. An empty name finds nothing. GetCmdIntfByName returns only components that take
// commands.
TEST_F(SceneContainerTest, ComponentsAndElementsAreFoundByNameIgnoringCase) {
    auto& card = addElement<Owned<kit::Rectangle>>("card");
    auto& label = addElement<Owned<kit::Text>>("clockLabel", &card);
    TestSource& source = addSource("Clock");
    UKIntf::IKContainerIntf& host = container;

    EXPECT_EQ(host.GetDSbyName("clock"), &source);
    EXPECT_EQ(host.GetDSbyName("CLOCKLABEL"), &label);
    EXPECT_EQ(host.GetDSbyName("Card"), &card);
    EXPECT_EQ(host.GetDSbyName("weather"), nullptr);
    EXPECT_EQ(host.GetDSbyName(""), nullptr);

    EXPECT_EQ(host.GetCmdIntfByName("CLOCK"), static_cast<UKIntf::IKCMDIntf*>(&source));
    EXPECT_EQ(host.GetCmdIntfByName("card"), nullptr); // an element, not a command target
    EXPECT_EQ(host.GetCmdIntfByName("weather"), nullptr);
}

// Each host call forwards its sender and name to the matching callback. Unset callbacks make the
// calls do nothing, and a null sender reaches the handler as null.
TEST_F(SceneContainerTest, ActionsScriptsAndDefaultClicksReachTheProgramsHandlers) {
    auto& button = addElement<Owned<kit::Rectangle>>("button");
    UKIntf::IKContainerIntf& host = container;
    // Without handlers nothing happens.
    host.DoAction(&button, "OpenMenu");
    host.Call("script1", &button);
    host.DoContainerClick(&button);
    host.DoContainerDblClick(&button);

    std::vector<std::string> heard;
    const auto name = [](kit::meta::Object* o) { return std::string(o ? o->objectName() : "none"); };
    container.onAction = [&](kit::meta::Object* s, std::string_view a) { heard.push_back("action " + std::string(a) + " " + name(s)); };
    container.onCall = [&](std::string_view t, kit::meta::Object* s) { heard.push_back("call " + std::string(t) + " " + name(s)); };
    container.onContainerClick = [&](kit::meta::Object* s) { heard.push_back("click " + name(s)); };
    container.onContainerDblClick = [&](kit::meta::Object* s) { heard.push_back("dblclick " + name(s)); };
    host.DoAction(&button, "OpenMenu");
    host.Call("script1", &button);
    host.DoContainerClick(&button);
    host.DoContainerDblClick(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"action OpenMenu button", "call script1 button", "click button",
                                                "dblclick none"}));
}

// StartDragSkin returns the container itself as the thing to move and raises the dragging flag
// until StopDragSkin.
TEST_F(SceneContainerTest, DraggingTheSkinMovesTheWholeScene) {
    UKIntf::IKContainerIntf& host = container;
    EXPECT_FALSE(container.isDraggingSkin());
    EXPECT_EQ(host.StartDragSkin(), &container);
    EXPECT_TRUE(container.isDraggingSkin());
    host.StopDragSkin();
    EXPECT_FALSE(container.isDraggingSkin());
}

// Without a form both handles are 0 and SetWinBounds is ignored. With one, SetWinBounds(x, y,
// width, height) gives edges -50+320=270 and 700+64=764.
TEST_F(SceneContainerTest, TheWindowIsTheFormsAndSetWinBoundsMovesIt) {
    UKIntf::IKContainerIntf& host = container;
    EXPECT_EQ(host.GetHandle(), 0u);
    EXPECT_EQ(host.GetAppHandle(), 0u);
    host.SetWinBounds(10, 20, 300, 200); // no window: nothing to move

    kit::ManualClock clock{0};
    kit::ManualDispatcher dispatcher;
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::Form form(services);
    container.setForm(&form);
    kit::HeadlessWindow& window = kit::HeadlessWindow::of(form);
    EXPECT_NE(host.GetHandle(), 0u);
    EXPECT_EQ(host.GetHandle(), window.handle());
    EXPECT_EQ(host.GetAppHandle(), window.handle());
    host.SetWinBounds(-50, 700, 320, 64);
    EXPECT_EQ(window.bounds(), (kit::Rect{-50, 700, 270, 764}));
    // Detaching the local form keeps the fixture's container from holding a form that is destroyed
    // when this test ends.
    container.setForm(nullptr);
}

// clearScene frees components newest first, second then first, while the element "card" can still
// be found. The elements go after that, and labels are cleared too.
TEST_F(SceneContainerTest, ClearingTheSceneFreesComponentsNewestFirstThenElements) {
    std::vector<std::string> freed;
    addElement<Owned<kit::Rectangle>>("card");
    for (const char* name : {"first", "second"}) {
        TestSource& source = addSource(name);
        // A component that asks its host for another as it goes still finds the host whole.
        source.onFree = [this, &freed, name] {
            freed.push_back(std::string(name) + (container.GetDSbyName("card") ? " (card there)" : ""));
        };
    }
    container.SetLabel("clock.time", "12:00");
    container.clearScene();
    EXPECT_EQ(freed, (std::vector<std::string>{"second (card there)", "first (card there)"}));
    EXPECT_TRUE(container.children().empty());
    EXPECT_EQ(container.GetDSbyName("first"), nullptr);
    EXPECT_EQ(container.GetLabel("clock.time"), "");
}

// Destroying a container frees its components first, and a component going can still set and read
// labels. An element freed afterwards still reaches its host through the owner, and the "clock"
// component is already gone by then.
TEST_F(SceneContainerTest, ComponentsAndElementsGoWhileTheContainerIsWhole) {
    std::vector<std::string> seen;
    {
        scene::SceneContainer scene(rt.runtime());
        auto source = std::make_unique<TestSource>(rt.runtime(), &scene);
        source->onFree = [&seen, &scene] {
            scene.SetLabel("clock.time", "12:00");
            seen.push_back("source " + scene.GetLabel("clock.time"));
        };
        scene.addComponent("clock", std::move(source));
        auto element = std::make_unique<Owned<kit::Rectangle>>(&scene);
        // The owner is captured before the element is moved into the scene, since the unique_ptr
        // is empty after the add.
        element->onFree = [&seen, owner = element->owner] {
            auto* host = UKIntf::QueryOwner<UKIntf::IKContainerIntf>(owner);
            seen.push_back(std::string("element ") + (host && !host->GetDSbyName("clock") ? "host whole" : "?"));
        };
        scene.add(std::move(element));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"source 12:00", "element host whole"}));
}

// An element taken out of its scene may outlive the container it was made for: it then works as
// an element without a host, and never calls the container that is gone.
TEST_F(SceneContainerTest, AnElementOutlivingItsContainerWorksWithoutAHost) {
    // SetSrc resolves against the scene folder while the container exists. Once it is destroyed,
    // "b.png" is kept as given and ShortPath returns its input.
    auto scene = std::make_unique<scene::SceneContainer>(rt.runtime());
    scene->setFolders({.scene = "C:\\theme"});
    auto& image = scene->add(std::make_unique<uKDImage::TkdImage>(scene.get()));
    image.SetSrc("a.png");
    EXPECT_EQ(image.Src(), "C:\\theme\\a.png");
    // The returned unique_ptr now owns the image, so the image reference stays valid after the
    // scene is reset.
    std::unique_ptr<kit::Control> taken = scene->remove(image);
    EXPECT_EQ(image.ia(), static_cast<UKIntf::IKAppIntf*>(scene.get())); // still its host
    scene.reset();
    EXPECT_EQ(image.ia(), nullptr);
    EXPECT_EQ(image.iw(), nullptr);
    image.SetSrc("b.png");
    EXPECT_EQ(image.Src(), "b.png");
    EXPECT_EQ(image.ShortPath("C:\\theme\\b.png"), "C:\\theme\\b.png");
}

} // namespace
