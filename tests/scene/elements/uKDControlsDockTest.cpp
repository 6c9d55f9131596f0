// The dock bar in a scene container on a headless form (window at 100,50 on the screen, scale 1),
// driven through the kit's input routing as the user drives it: icons read from and written to
// the dock icon file, files dropped on it, icons dragged, clicked and hovered.
#include "scene/elements/uKDControlsDock.h"

#include "scene/elements/uKDControls.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/scene/elements/FakeDockShell.h"
#include "tests/scene/elements/FakeSceneHost.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/shared/TempFolder.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/Form.h"
#include "kit/ui/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using kit::PointF;
using kit::RectF;
using scenetest::FakeDockShell;
using uKDControls::TkdDock;

namespace {

// Where the form's window sits on the screen.
constexpr PointF kWindowOrigin{100, 50};

// Builds one icon record as JSON text, with the path made from the name, e.g. item("A") gives name
// "A" and path C:\Apps\A.exe. The extra text is pasted in raw before the closing brace, so it must
// begin with a comma.
std::string item(std::string_view name, std::string_view extra = {}) {
    return R"({"name": ")" + std::string(name) + R"(", "path": "C:\\Apps\\)" + std::string(name) + R"(.exe")" +
           std::string(extra) + "}";
}

std::string items(std::initializer_list<std::string> list) {
    std::string out = "[";
    for (const std::string& one : list) {
        // The output starts as "[", so a size above one means an element is already in and needs a
        // comma first; an empty list gives "[]".
        if (out.size() > 1)
            out += ',';
        out += one;
    }
    return out + "]";
}

class DockTest : public ::testing::Test {
protected:
    DockTest() {
        // The rectangle reads as left, top, right, bottom: a 400 x 300 window whose top left is
        // kWindowOrigin, matching the container's bounds, so form points are screen points less
        // 100,50.
        window.moveTo({100, 50, 500, 350});
        container.setBounds(0, 0, 400, 300);
        container.setForm(&form);
    }
    // Undoes the constructor's setForm in the body, which runs before the members, and so the form
    // and its root that owns the container, are destroyed.
    ~DockTest() override { container.setForm(nullptr); }

    // A dock at the container's top left, on the icon file holding these items.
    TkdDock& addDock(const std::string& fileText, kit::meta::Object* owner = nullptr) {
        // The file is written before the dock exists so that setInfoFilePath finds these items. A
        // null owner means the container, which then owns the new dock through add.
        EXPECT_TRUE(FileIO::WriteBytesAtomic(iconFile, fileText));
        auto dock = std::make_unique<TkdDock>(rt.runtime(), owner ? owner : &container);
        dock->setShell(&shell);
        dock->setInfoFilePath(iconFile);
        return container.add(std::move(dock));
    }

    static void append(std::string& names, const std::string& name) {
        // Names are joined with single spaces, giving strings such as "A z y x B".
        if (!names.empty())
            names += ' ';
        names += name;
    }
    // The icons' names in row order.
    static std::string names(const TkdDock& dock) {
        std::string out;
        for (const uKDImage::TkdImage* icon : dock.icons())
            append(out, KJson::GetJsonValue(icon->tagString(), "name", "?"));
        return out;
    }
    // What the drag window was asked, in order.
    std::vector<std::string> dragCalls() const {
        std::vector<std::string> out;
        for (const std::string& call : shell.calls)
            if (call.starts_with("drag "))
                out.push_back(call);
        return out;
    }
    // The names in the file as it is on disk now.
    std::string namesOnDisk() const {
        // Reads the file again rather than trusting the dock's memory, so a check sees what was
        // actually saved.
        const KJson::Document document = KJson::Document::load(iconFile);
        std::string out;
        for (const KJson::Json& one : document.tree())
            append(out, KJson::getJs(one, "name", "?"));
        return out;
    }

    // Presses on the form point, drags by way of a point 20 pixels further and releases on the
    // screen point.
    void drag(PointF from, PointF toScreen) {
        window.press(from);
        rt.advance(50);
        // The 20 pixel move is what the drag window first appears at (drags[0]); the move to the
        // release point gives the later "drag move" entries.
        window.move({from.x + 20, from.y});
        // A screen point becomes a form point by subtracting the window origin, e.g. screen 300,90
        // is form 200,40.
        const PointF to{toScreen.x - kWindowOrigin.x, toScreen.y - kWindowOrigin.y};
        window.move(to);
        rt.advance(500);
        window.release(to);
    }

    scene::ManualSceneRuntime rt{1000};
    FakeSystem system{rt.runtime()};
    FakeDockShell shell;
    kit::HeadlessWindowFactory windows;
    // The form's timers run on the runtime's clock and dispatcher, so rt.advance drives hovering
    // and click timing.
    kit::FormServices services{windows, rt.clock, rt.dispatcher, {}};
    kit::Form form{services};
    kit::HeadlessWindow& window = kit::HeadlessWindow::of(form);
    // The form's root owns the container; the fixture only keeps a reference.
    scene::SceneContainer& container = form.root().add(std::make_unique<scene::SceneContainer>(rt.runtime()));
    TempFolder folder;
    std::string iconFile = folder / "dock.json";
};

TEST_F(DockTest, TheRowIsReadFromItsFileAndWrittenBackWithTheKeysItHeld) {
    TkdDock& dock = addDock(items({item("Game", R"(, "custom": {"kept": true})"), item("Mail", R"(, "ShowCmd": 3)"),
                                   item("Notes", R"(, "iconLocation": "C:\\none.png")")}));

    ASSERT_EQ(names(dock), "Game Mail Notes");
    // Width is 20 + 3 x (64 + 5) - 5 + 20 = 242: margins of 20, 64 pixel icons 5 apart with no
    // space after the last; height is 10 + 64 + 10.
    EXPECT_EQ(dock.size(), (kit::SizeF{242, 84}));
    // The third icon starts at 20 + 2 x 69 = 158.
    EXPECT_EQ(dock.icons()[2]->boundsRect(), (RectF{158, 10, 222, 74}));
    EXPECT_EQ(shell.iconsAsked, (std::vector<std::string>{"C:\\Apps\\Game.exe", "C:\\Apps\\Mail.exe",
                                                          "C:\\Apps\\Notes.exe"}))
        << "a picture file that does not exist leaves the shell's icon of the target";

    // Any change of the row writes the whole row: a file dropped on the right end.
    EXPECT_EQ(window.drop({"C:\\Docs\\todo.txt"}, {230, 40}), kit::DragOperation::Link);
    const KJson::Document written = KJson::Document::load(iconFile);
    ASSERT_TRUE(written.loaded());
    ASSERT_EQ(written.tree().size(), 4u);
    // A record read from the file keeps its unknown keys and gains only ShowCmd 1, while a dropped
    // file gets every key with empty or zero defaults.
    EXPECT_EQ(written.tree()[0], KJson::Json::parse(item("Game", R"(, "custom": {"kept": true}, "ShowCmd": 1)")));
    EXPECT_EQ(written.tree()[1], KJson::Json::parse(item("Mail", R"(, "ShowCmd": 3)")));
    EXPECT_EQ(written.tree()[3], KJson::Json::parse(R"({"name": "todo.txt", "path": "C:\\Docs\\todo.txt",
        "arguments": "", "iconLocation": "", "workingDirectory": "", "description": "", "hotkey": 0, "ShowCmd": 1})"));
}

// Each dropped path goes to the index the drop point gives: several on one icon end up after it
// in reverse order; on the right end they are appended in order.
TEST_F(DockTest, FilesDroppedTogetherGoWhereTheyAreDropped) {
    TkdDock& dock = addDock(items({item("A"), item("B")}));
    EXPECT_EQ(window.dragOver({"C:\\x"}, {60, 40}), kit::DragOperation::Link) << "over an icon, answered by the bar";

    // 60 lies in A's column (20 to 84); each path is inserted at the same index after A, so each
    // later one goes before the earlier ones.
    window.drop({"C:\\x", "C:\\y", "C:\\z"}, {60, 40});
    EXPECT_EQ(names(dock), "A z y x B");
    EXPECT_EQ(namesOnDisk(), "A z y x B");

    window.drop({"C:\\p", "C:\\q"}, {dock.width() - 10, 40});
    EXPECT_EQ(names(dock), "A z y x B p q");
    // Seven icons: 20 + 7 x 69 - 5 + 20 = 518.
    EXPECT_EQ(dock.width(), 20 + 7 * 69 - 5 + 20) << "realigned";

    // x 5 is in the left margin, before A, so the path goes first.
    window.drop({"C:\\first"}, {5, 40});
    EXPECT_EQ(names(dock), "first A z y x B p q");
}

TEST_F(DockTest, LinksDroppedKeepTheirTargetArgumentsAndFolder) {
    TkdDock& dock = addDock("");
    TKShortcut link;
    link.name = "Game.lnk";
    link.path = "C:\\Games\\Foo\\foo.exe";
    link.arguments = "-windowed";
    link.workingDirectory = "C:\\Games\\Foo";
    link.hotkey = 0x0746;
    link.ShowCmd = 3;
    // The shell resolves this link path to the record above; the saved icon takes the link's own
    // file name but its target's path, arguments and folder.
    shell.links["C:\\Users\\me\\Desktop\\Game.lnk"] = link;

    window.drop({"C:\\Users\\me\\Desktop\\Game.lnk"}, {50, 40});

    ASSERT_EQ(dock.icons().size(), 1u);
    const KJson::Json saved = KJson::Document::load(iconFile).tree()[0];
    EXPECT_EQ(saved, KJson::Json::parse(R"({"name": "Game.lnk", "path": "C:\\Games\\Foo\\foo.exe",
        "arguments": "-windowed", "iconLocation": "", "workingDirectory": "C:\\Games\\Foo", "description": "",
        "hotkey": 1862, "ShowCmd": 3})"));
}

// The bar lies on a 3D layer turned about its upright axis: the drop point is where the turned bar
// shows it, not where the flat bar would have it.
TEST_F(DockTest, ADropReachesTheBarThroughATurnedLayer) {
    auto& layer = container.add(std::make_unique<uKDControls::TKdLayer3D>());
    layer.setBounds(0, 0, 400, 300);
    // Turning the layer 60 degrees about its upright axis moves where each point of the bar
    // appears on screen.
    layer.rotation3D().setY(60);
    ASSERT_TRUE(FileIO::WriteBytesAtomic(iconFile, items({item("A"), item("B"), item("C"), item("D")})));
    auto owned = std::make_unique<TkdDock>(rt.runtime(), &container);
    owned->setShell(&shell);
    owned->setInfoFilePath(iconFile);
    // The dock is owned by the container but placed inside the layer, so its drop points pass
    // through the layer's projection.
    TkdDock& dock = static_cast<TkdDock&>(layer.addElement(std::move(owned)));

    // On A's right half; the turn shows that point over B's column of the flat bar.
    const PointF onA{70, 40};
    const std::optional<PointF> shown = layer.Content().projection().map(onA);
    ASSERT_TRUE(shown);
    // B's column runs from 89 (20 + 69) to 158; a result in A's place shows the drop was mapped
    // back through the turn rather than read as a flat point.
    ASSERT_TRUE(shown->x >= 89 && shown->x < 158) << shown->x << ": the turn must move the point into B's column";
    window.drop({"C:\\new"}, *shown);

    EXPECT_EQ(names(dock), "A new B C D");
}

TEST_F(DockTest, AnIconDraggedWithinTheWindowMovesAndWellAwayIsRemoved) {
    const struct {
        const char* what;
        PointF releaseOnScreen;
        const char* order;
        const char* lastDragMove;
    } cases[] = {
        {"onto C's right half", {100 + 200, 50 + 40}, "B C A D", "drag move 268,58,332,122"},
        {"onto its own place", {100 + 70, 50 + 40}, "A B C D", "drag move 138,58,202,122"},
        {"50 pixels below the window", {100 + 50, 350 + 50}, "A B C D", "drag move 118,368,182,432"},
        {"150 pixels below the window", {100 + 50, 350 + 150}, "B C D", "drag move 118,468,182,532 removing"},
    };
    for (const auto& c : cases) {
        // Each case begins with a new dock on a freshly written file and an empty call log.
        container.clearScene();
        shell.calls.clear();
        TkdDock& dock = addDock(items({item("A"), item("B"), item("C"), item("D")}));
        const std::string before = *FileIO::ReadBytes(iconFile);

        // 52,42 is A's centre; the drag window first shows at 52 + 20, so screen 172,92 less half
        // of 64 gives 140,60.
        drag({52, 42}, c.releaseOnScreen);

        EXPECT_EQ(names(dock), c.order) << c.what;
        EXPECT_EQ(namesOnDisk(), c.order) << c.what;
        // Where the order is unchanged the file must be byte for byte as before, so no write
        // happened.
        if (std::string(c.order) == "A B C D") {
            EXPECT_EQ(*FileIO::ReadBytes(iconFile), before) << c.what << ": nothing written";
        }
        const std::vector<std::string> drags = dragCalls();
        // Four calls: show, move at the 20 pixel point, move to the release point, hide.
        ASSERT_EQ(drags.size(), 4u) << c.what << "\n" << ::testing::PrintToString(drags);
        EXPECT_EQ(drags[0], "drag show 64x64 140,60,204,124") << c.what << ": centred on the mouse";
        // The last move is the release point less 32 each way, e.g. 300,90 gives 268,58,332,122;
        // the 50 and 150 pixel cases show that a release far enough below the window adds
        // "removing" and drops the icon.
        EXPECT_EQ(drags[2], c.lastDragMove) << c.what;
        EXPECT_EQ(drags[3], "drag hide") << c.what;
        // Every icon is at full opacity once the drag ends.
        for (const uKDImage::TkdImage* icon : dock.icons())
            EXPECT_EQ(icon->opacity(), 1) << c.what;
    }
}

TEST_F(DockTest, WithoutAContainerIconsAreOpenedButNeitherMovedNorRemoved) {
    scenetest::PlainOwner owner;
    TkdDock& dock = addDock(items({item("A"), item("B")}), &owner);

    drag({52, 42}, {100 + 50, 350 + 150});
    EXPECT_EQ(names(dock), "A B");
    const std::vector<std::string> drags = dragCalls();
    ASSERT_GE(drags.size(), 2u);
    // The move before the hide is the release point, with no "removing" mark although it is 150
    // pixels below the window.
    EXPECT_EQ(drags[drags.size() - 2], "drag move 118,468,182,532") << "no removal sign either";

    window.click({52, 42});
    // The open call lists path, arguments, folder and ShowCmd between bars; a record without them
    // gives empty fields and ShowCmd 1.
    EXPECT_EQ(system.actions.calls, (std::vector<std::string>{"open C:\\Apps\\A.exe|||1"}));
}

TEST_F(DockTest, AQuickClickOpensTheTargetInItsWorkingFolder) {
    const std::string games = folder / "Games";
    ASSERT_TRUE(FileIO::CreateDirectoryTree(games));
    const std::string missing = folder / "Missing/Folder";
    TkdDock& dock = addDock("[" + KJson::ValueText(KJson::Json{{"name", "Game"},
                                                                 {"path", "C:\\Games\\game.exe"},
                                                                 {"arguments", "-fast"},
                                                                 {"workingDirectory", games}}) +
                            "," +
                            KJson::ValueText(KJson::Json{{"name", "Old"},
                                                         {"path", "C:\\Old\\old.exe"},
                                                         {"workingDirectory", missing},
                                                         {"ShowCmd", 7}}) +
                            "]");
    ASSERT_EQ(dock.icons().size(), 2u);

    window.click({52, 42});
    // 121 is the centre of the second icon (89 to 153).
    window.click({121, 42});
    window.press({52, 42});
    // Held one millisecond past kClickMs, the press no longer counts as a click.
    rt.advance(TkdDock::kClickMs + 1);
    window.release({52, 42});
    window.press({121, 42});
    // A 15 pixel move before release also opens nothing.
    window.move({121 + 15, 42});
    window.release({121 + 15, 42});

    EXPECT_EQ(system.actions.calls,
              (std::vector<std::string>{"open C:\\Games\\game.exe|-fast|" + games + "|1",
                                        "open C:\\Old\\old.exe||" + (folder / "Missing/") + "|7"}))
        << "an existing folder is the working folder whole, another one's folder part; a slow press "
           "and one that moved away open nothing";
}

TEST_F(DockTest, AHoveredIconGrowsAndShowsItsNameAbove) {
    TkdDock& dock = addDock(items({item("Game.lnk"), item("Mail")}));
    uKDImage::TkdImage& game = *dock.icons()[0];

    window.move({52, 42});
    rt.advance(300);
    // The 64 pixel icon grows to 74 about its centre x 52, keeping its bottom at 74, so its top
    // reaches 0.
    EXPECT_EQ(game.boundsRect(), (RectF{15, 0, 89, 74})) << "grown into the top margin";
    // The caption is 300 wide centred on screen x 152 (100 + 52), ending at screen y 50, the grown
    // icon's top.
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"caption Game 2,16,302,50"}))
        << "without its extension, centred above the grown icon";

    // x 200 is past the two-icon bar, which is 173 wide, so the hover ends.
    window.move({200, 80});
    rt.advance(300);
    EXPECT_EQ(game.boundsRect(), (RectF{20, 10, 84, 74}));
    EXPECT_EQ(shell.calls.back(), "caption hide");
}

TEST_F(DockTest, TheRowIsFittedToTheScreenAndItsWindowPlacedAtTheBottomCentre) {
    shell.screen = {1280, {1920, 0, 3200, 1000}};
    window.changeScale(1.5f);
    TkdDock& dock = addDock(items({item("A"), item("B"), item("C"), item("D"), item("E"), item("F"), item("G"),
                                   item("H")}));
    dock.setWindowPosStyle(1);

    EXPECT_EQ(dock.RealIconSize(), 64) << "1.5 x 587 fits 1280 pixels";
    // The window is 880 wide and 126 (1.5 x 84) high, centred in 1920 to 3200 with its bottom at
    // 1000.
    EXPECT_EQ(window.bounds(), (kit::Rect{2119, 874, 2999, 1000}));

    shell.screen.width = 800;
    dock.setIconSize(80);
    // The size is only held until something realigns the row, as setIconSpace does next.
    EXPECT_EQ(dock.icons()[0]->width(), 64) << "the icon size alone waits for the next realignment";
    dock.setIconSpace(6);
    // Here 34 is 20 + 20 - 6; at 57 the row would need 1.5 x 538 = 807, so 56 is the largest that
    // fits.
    EXPECT_EQ(dock.RealIconSize(), 56) << "1.5 x (8 x (6 + 56) + 34) = 795 <= 800";
    // The eighth icon starts at 20 + 7 x 62 = 454.
    EXPECT_EQ(dock.icons()[7]->boundsRect(), (RectF{454, 10, 510, 66}));
    // 795 wide and 1.5 x 76 = 114 high, again centred at the bottom.
    EXPECT_EQ(window.bounds(), (kit::Rect{2162, 886, 2957, 1000}));

    shell.screen.width = 10;
    dock.IconMargins().setLeft(25);
    EXPECT_EQ(dock.RealIconSize(), 1) << "never below one pixel";

    const kit::Rect placed = window.bounds();
    shell.screen = {};
    dock.setIconSpace(5);
    EXPECT_EQ(window.bounds(), placed) << "a screen not known leaves the window where it is";
}

TEST_F(DockTest, ADockFileThatCouldNotBeReadIsKeptBesideWhenTheRowIsWritten) {
    TkdDock& dock = addDock(R"([{"name": "A", "path": "C:\\a.exe"}, {"name": )");
    EXPECT_TRUE(dock.icons().empty());
    // The truncated array is not read, so the row starts empty.
    EXPECT_EQ(dock.iconFile().state(), DockIconFile::TIconFile::State::NotRead);

    window.drop({"C:\\b.exe"}, {50, 40});

    // The unreadable text is kept beside the file, under ".bad", before the new row replaces it.
    EXPECT_EQ(FileIO::ReadBytes(iconFile + ".bad").value_or("(none)"), R"([{"name": "A", "path": "C:\\a.exe"}, {"name": )");
    EXPECT_EQ(namesOnDisk(), "b.exe");
}

TEST_F(DockTest, ADockWithoutAFileTakesDropsAndWritesNothing) {
    auto owned = std::make_unique<TkdDock>(rt.runtime(), &container);
    owned->setShell(&shell);
    TkdDock& dock = container.add(std::move(owned));
    window.drop({"C:\\b.exe"}, {50, 40});
    EXPECT_EQ(names(dock), "b.exe");
    // With no info file path the drop still adds the icon, but saving reports failure.
    EXPECT_FALSE(dock.SaveAllIconsToJson());
}

TEST_F(DockTest, AnEmptyBarSaysWhereToDropIcons) {
    TkdDock& dock = addDock("[]");
    const auto hints = [&] {
        kit::FakeTextMetrics metrics;
        kit::RecordingCanvas canvas(metrics);
        dock.paintTree(canvas);
        return std::count_if(canvas.calls().begin(), canvas.calls().end(),
                             [](const kit::DrawCall& call) { return call.op == kit::DrawOp::FillText; });
    };
    // One FillText call is drawn while the row is empty and none once an icon is in it.
    EXPECT_EQ(hints(), 1);
    window.drop({"C:\\b.exe"}, {50, 40});
    EXPECT_EQ(hints(), 0);
}

TEST_F(DockTest, ASceneFileMakesADockByTypeAndSetsItsPropertiesByName) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(iconFile, items({item("A"), item("B")})));
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    const SceneFile::LoadResult loaded = SceneFile::LoadText(container, types, R"({
      "width": 400, "height": 300,
      "children": [ { "type": "Dock", "name": "dock",
        "IconSize": 48, "IconSpace": 8, "IconMargins.Left": 30, "MaxIconSize": 60,
                        "WindowPosStyle": 0, "infoFilePath": )" + KJson::Json(iconFile).dump() + R"( } ] })");
    ASSERT_TRUE(loaded) << loaded.error;

    auto* dock = dynamic_cast<TkdDock*>(container.findComponent("dock"));
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(names(*dock), "A B");
    // Left margin 30, then 48 + 8 = 56 for the first icon and its space; the top margin stays 10,
    // so the icon ends at 58.
    EXPECT_EQ(dock->icons()[1]->boundsRect(), (RectF{30 + 56, 10, 30 + 56 + 48, 58}));
    EXPECT_EQ(dock->MaxIconSize(), 60);
}

} // namespace
