// The file and shortcut list boxes over a scripted file system and shell: what they list, how they
// go up, how entries leave (dragged out, restored to the desktop) and arrive (dropped) without
// replacing anything, the shell's menu and pictures, and the folder watch.
#include "scene/elements/FileShell.h"
#include "scene/elements/uKDControlsLists.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "tests/kit/ui/FormFixture.h"
#include "tests/scene/elements/FakeFileShell.h"
#include "tests/scene/elements/FakeSceneHost.h"
#include "tests/scene/sources/FakeSystem.h"

#include "kit/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using uKDControls::TKdFileListbox;
using uKDControls::TKdFileListItem;
using uKDControls::TKdShortcutListbox;
using Strings = std::vector<std::string>;

// The handle the fake host reports as its window; it shows up as "77" in the shell's recorded
// watch and menu lines, and setting host.window to 0 later turns watching off.
constexpr std::uintptr_t kContainerWindow = 77;
// Kept with its trailing delimiter: the "#[desktop]" placeholder expands to this text, so the
// desktop is watched as "C:\Users\me\Desktop\" while its parent is "C:\Users\me".
constexpr const char* kDesktop = "C:\\Users\\me\\Desktop\\";

// The process-wide folders the lists read, set for one test and put back.
struct Folders {
    // The values in force before the test, taken before the constructor body overwrites them.
    std::string desktop = KPath::DesktopPath;
    std::string app = KPath::AppPath;
    Folders() {
        KPath::DesktopPath = kDesktop;
        KPath::AppPath = "C:\\App\\";
    }
    // Put back on destruction because KPath's folders are process-wide and would otherwise leak
    // into the next test.
    ~Folders() {
        KPath::DesktopPath = desktop;
        KPath::AppPath = app;
    }
};

// A 400 x 300 headless form (items of 90 x 100 in rows of four) whose container's window is
// kContainerWindow and lies at 0, 0 - 400, 300 on the screen.
struct ListFixture : uitest::FormFixture {
    // First member, so the folders are set before any list is made and restored only after every
    // other member is gone.
    Folders folders;
    scene::ManualSceneRuntime rt{1000};
    FakeSystem sys{rt.runtime()};
    // Hands the shell to the runtime until the fixture dies; lists is declared later and so is
    // destroyed earlier, while the shell is still given.
    FakeFileShellGiven given{rt.runtime()};
    FakeFileShell& shell = given.shell;
    scenetest::FakeSceneHost host{"C:\\theme\\"};
    std::vector<std::unique_ptr<kit::Control>> lists; // last: freed before what they use

    // Every list in a fixture sees this one tree; entries within a folder list in the order added
    // here.
    ListFixture() {
        host.window = kContainerWindow;
        // The container's window on screen; a drag let go inside 0, 0 - 400, 300 counts as over
        // the container.
        shell.windowRect = kit::Rect{0, 0, 400, 300};
        // A drive probed with default values counts as fixed, so C is offered in the drive list.
        sys.probes.disks['C'] = {};
        shell.AddFolder("C:\\");
        shell.AddFolder("C:\\Users");
        shell.AddFolder("C:\\Users\\me");
        // Stored without its trailing delimiter, as every node is, so "#[desktop]" paths resolve
        // to it.
        shell.AddFolder(kDesktop);
        shell.AddFolder("C:\\Data");
        shell.AddFile("C:\\Data\\b.txt", "b");
        shell.AddFolder("C:\\Data\\Sub");
        // Hidden entries are mixed into the order so the tests can see them skipped without the
        // rest moving: C:\Data lists b.txt, Sub, a.txt.
        shell.AddFile("C:\\Data\\.secret", "hidden file", true);
        shell.AddFile("C:\\Data\\a.txt", "a");
        shell.AddFolder("C:\\Data\\Hidden Folder", true);
    }

    // The list is sized to the 400 x 300 form and attached before its folder is set, so the first
    // listing happens inside the form; ownership stays in lists, not with the form.
    template <class List = TKdFileListbox> List& AddList(std::string_view folder) {
        auto owned = std::make_unique<List>(rt.runtime(), &host);
        List& list = *owned;
        list.setBounds(0, 0, 400, 300);
        form.root().attach(list);
        lists.push_back(std::move(owned));
        list.SetFolderPath(folder);
        return list;
    }

    // Assumes every item is a TKdFileListItem; the way up reads "..".
    static Strings Titles(const TKdFileListbox& list) {
        Strings titles;
        for (const kit::ListBoxItem* item : list.items())
            titles.push_back(static_cast<const TKdFileListItem*>(item)->title.text());
        return titles;
    }
    // An item's tag string is its full path, or ".." for the way up.
    static Strings Paths(const TKdFileListbox& list) {
        Strings paths;
        for (const kit::ListBoxItem* item : list.items())
            paths.push_back(item->tagString());
        return paths;
    }
    // The middle of the index-th item, in form coordinates.
    static kit::PointF ItemCentre(int index) { return {index % 4 * 90.0f + 45, index / 4 * 100.0f + 50}; }
    // Two clicks, well after any click before.
    void DoubleClick(kit::PointF p) {
        // The gap keeps the first click here from pairing with the last click of an earlier call.
        clock.advance(2000);
        window.click(p);
        window.click(p);
    }
};

} // namespace

TEST(TKdFileListbox, ListsTheFolderInItsOrderAfterTheWayUpWithoutHiddenEntries) {
    ListFixture f;
    TKdFileListbox& files = f.AddList("C:\\Data");
    // Unsorted: the shell's order, hidden entries dropped, with ".." put first.
    EXPECT_EQ(ListFixture::Titles(files), (Strings{"..", "b.txt", "Sub", "a.txt"}));
    EXPECT_EQ(ListFixture::Paths(files), (Strings{"..", "C:\\Data\\b.txt", "C:\\Data\\Sub", "C:\\Data\\a.txt"}));
    const auto* up = static_cast<const TKdFileListItem*>(files.item(0));
    // The way-up item tags its own icon; icon and title sit inside the 90 x 100 cell.
    EXPECT_EQ(up->tagObject(), &up->icon);
    EXPECT_EQ(up->icon.boundsRect(), (kit::RectF{5, 5, 85, 75}));
    EXPECT_EQ(up->title.boundsRect(), (kit::RectF{2, 80, 88, 100}));

    // The shortcut list never goes up; a folder that is not there lists nothing and is kept.
    TKdShortcutListbox& shortcuts = f.AddList<TKdShortcutListbox>("C:\\Data\\");
    // A trailing delimiter on the folder lists the same entries.
    EXPECT_EQ(ListFixture::Titles(shortcuts), (Strings{"b.txt", "Sub", "a.txt"}));
    EXPECT_EQ(ListFixture::Paths(shortcuts)[0], "C:\\Data\\b.txt");
    // A missing folder empties the list but is still kept as its path.
    files.SetFolderPath("C:\\Gone");
    EXPECT_EQ(files.count(), 0);
    EXPECT_EQ(files.FolderPath(), "C:\\Gone");
}

TEST(TKdFileListbox, AnEmptyPathShowsTheFixedDrivesFromCToZ) {
    ListFixture f;
    f.sys.probes.disks['A'] = {};                             // before C: never asked for
    f.sys.probes.disks['D'] = {SysProbes::TDriveType::CdRom, {}, {}}; // not fixed
    f.sys.probes.disks['E'] = {};
    f.sys.probes.disks['Z'] = {};
    f.sys.probes.disks['F'] = {SysProbes::TDriveType::Remote, {}, {}};
    // A path of spaces only is treated as empty and also gives the drives.
    for (const char* path : {"", "  "}) {
        TKdFileListbox& drives = f.AddList(path);
        // D (CD-ROM) and F (remote) are not fixed, so only C, E and Z are listed.
        EXPECT_EQ(ListFixture::Titles(drives), (Strings{"C:\\", "E:\\", "Z:\\"})) << '"' << path << '"';
        EXPECT_EQ(ListFixture::Paths(drives), (Strings{"C:\\", "E:\\", "Z:\\"}));
    }
}

TEST(TKdFileListbox, GoingUpReachesTheParentThenTheRootThenTheDrives) {
    const struct {
        const char* folder;
        const char* parent;
    } cases[] = {
        {"C:\\X", "C:\\"},
        {"C:\\Users\\a", "C:\\Users"},
        {"C:\\Users\\a\\", "C:\\Users"}, // a trailing delimiter is no level of its own
        {"C:\\Users", "C:\\"},
        {"C:\\", ""},
        {"D:", ""},
        {"#[desktop]", "C:\\Users\\me"}, // from the folder the placeholder names
    };
    // A fresh fixture for each case, so each starts from its own folder.
    for (const auto& c : cases) {
        ListFixture f;
        TKdFileListbox& list = f.AddList(c.folder);
        list.GoUpLevel();
        EXPECT_EQ(list.FolderPath(), c.parent) << c.folder;
    }
}

TEST(TKdFileListbox, DoubleClicksGoUpOpenFoldersAndOpenFiles) {
    ListFixture f;
    TKdFileListbox& list = f.AddList("C:\\Data");
    int elementDoubleClicks = 0;
    list.onDblClick = [&](kit::Control&) { ++elementDoubleClicks; };
    // ItemCentre(2) is 2 * 90 + 45, 50 = 225, 50, the third cell.
    f.DoubleClick(ListFixture::ItemCentre(2)); // "Sub"
    EXPECT_EQ(list.FolderPath(), "C:\\Data\\Sub");
    f.DoubleClick(ListFixture::ItemCentre(0)); // ".."
    EXPECT_EQ(list.FolderPath(), "C:\\Data");
    // Back in C:\Data, index 3 is a.txt after "..", b.txt and Sub.
    f.DoubleClick(ListFixture::ItemCentre(3)); // "a.txt", opened in its own folder
    EXPECT_EQ(f.sys.actions.calls, (Strings{"open C:\\Data\\a.txt||C:\\Data\\|1"}));
    // From C:\Data, going up lands on "C:\".
    f.DoubleClick({350, 250}); // beside the items: up as well
    EXPECT_EQ(list.FolderPath(), "C:\\");
    // Every double-click raises the element's event, whether it changed folder, opened a file or
    // hit empty space.
    EXPECT_EQ(elementDoubleClicks, 4);

    // The shortcut list opens whatever is double-clicked, folders too, and ignores empty space.
    list.setVisible(false);
    TKdShortcutListbox& shortcuts = f.AddList<TKdShortcutListbox>("C:\\Data");
    f.sys.actions.calls.clear();
    // Without "..", index 1 is Sub.
    f.DoubleClick(ListFixture::ItemCentre(1)); // "Sub"
    // Empty space neither changes the folder nor opens anything, so only one open is recorded.
    f.DoubleClick({350, 250});
    EXPECT_EQ(shortcuts.FolderPath(), "C:\\Data");
    EXPECT_EQ(f.sys.actions.calls, (Strings{"open C:\\Data\\Sub||C:\\Data\\|1"}));
}

TEST(TKdFileListbox, TheFolderIsWatchedOnTheContainersWindowWhileShown) {
    ListFixture f;
    TKdFileListbox& list = f.AddList("#[desktop]");
    int changes = 0;
    list.OnFolderPathChanged = [&](TKdFileListbox&) { ++changes; };
    // Setting the current path raises no change and asks for no second watch.
    list.SetFolderPath("#[desktop]"); // the same: nothing happens
    list.SetFolderPath("C:\\Data");
    list.SetFolderPath("C:\\Gone"); // nothing to watch there
    list.SetFolderPath("");
    // Three changes: to C:\Data, to C:\Gone and to the drive list.
    EXPECT_EQ(changes, 3);
    // C:\Gone is missing and the drive list is no folder, so only two watches; each move away
    // unwatches the folder left.
    EXPECT_EQ(f.shell.CallsOf("watch"), (Strings{"watch 77 C:\\Users\\me\\Desktop\\", "watch 77 C:\\Data"}));
    EXPECT_EQ(f.shell.CallsOf("unwatch"), (Strings{"unwatch C:\\Users\\me\\Desktop\\", "unwatch C:\\Data"}));

    // With no container window no watch is asked, so the count stays at two.
    f.host.window = 0; // no container's window: nothing to tell
    list.SetFolderPath("C:\\Data");
    EXPECT_EQ(f.shell.CallsOf("watch").size(), 2u);
    f.host.window = kContainerWindow;
    list.SetFolderPath("C:\\Users");
    // Destroying the list unwatches the folder it was showing.
    f.lists.clear();
    EXPECT_EQ(f.shell.CallsOf("unwatch").back(), "unwatch C:\\Users");
}

TEST(FileShell, NumberedNamesKeepTheExtensionOfFilesOnly) {
    const struct {
        const char* name;
        bool folder;
        int n;
        const char* numbered;
    } cases[] = {
        {"a.txt", false, 1, "a.txt"},
        {"a.txt", false, 2, "a (2).txt"},
        {"archive.tar.gz", false, 3, "archive.tar (3).gz"},
        {"README", false, 2, "README (2)"},
        {".profile", false, 2, ".profile (2)"},
        {"Photos.2020", true, 2, "Photos.2020 (2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileShell::NumberedName(c.name, c.folder, c.n), c.numbered) << c.name;
}

TEST(FileShell, AMoveTakesTheFirstFreeNameAndReplacesNothing) {
    const struct {
        const char* note;
        const char* entry;
        const char* folder;
        Strings alreadyThere;
        std::optional<std::string> movedTo;
    } cases[] = {
        {"free", "C:\\Data\\a.txt", "C:\\Out", {}, "C:\\Out\\a.txt"},
        {"taken", "C:\\Data\\a.txt", "C:\\Out\\", {"a.txt"}, "C:\\Out\\a (2).txt"},
        {"taken twice", "C:\\Data\\a.txt", "C:\\Out", {"a.txt", "a (2).txt"}, "C:\\Out\\a (3).txt"},
        {"taken in another case", "C:\\Data\\a.txt", "C:\\Out", {"A.TXT"}, "C:\\Out\\a (2).txt"},
        {"a folder", "C:\\Data\\Sub", "C:\\Out", {"Sub"}, "C:\\Out\\Sub (2)"},
        {"already there", "C:\\Out\\a.txt", "C:\\out\\", {"a.txt"}, std::nullopt},
        {"into itself", "C:\\Data", "C:\\Data\\Sub", {}, std::nullopt},
        {"a drive", "C:\\", "C:\\Out", {}, std::nullopt},
        {"to a relative folder", "C:\\Data\\a.txt", "Out", {}, std::nullopt},
        {"to no folder", "C:\\Data\\a.txt", "", {}, std::nullopt},
    };
    // A fresh shell per case, so no case sees another's moves.
    for (const auto& c : cases) {
        FakeFileShell shell;
        shell.AddFolder("C:\\");
        shell.AddFolder("C:\\Data");
        shell.AddFile("C:\\Data\\a.txt", "moved");
        shell.AddFolder("C:\\Data\\Sub");
        shell.AddFolder("C:\\Out");
        for (const std::string& name : c.alreadyThere)
            shell.AddFile("C:\\Out\\" + name, "kept " + name);
        EXPECT_EQ(FileShell::MoveInto(shell, c.entry, c.folder), c.movedTo) << c.note;
        // What was already in the folder keeps its content: nothing is replaced.
        for (const std::string& name : c.alreadyThere)
            EXPECT_EQ(shell.ContentOf("C:\\Out\\" + name), "kept " + name) << c.note;
        if (c.movedTo)
            EXPECT_FALSE(shell.Exists(c.entry)) << c.note;
        else
            EXPECT_TRUE(shell.CallsOf("move").empty()) << c.note;
    }
}

TEST(FileShell, ANameTakenWhileMovingIsPassedForTheNext) {
    FakeFileShell shell;
    shell.AddFolder("C:\\In");
    shell.AddFile("C:\\In\\a.txt");
    shell.AddFolder("C:\\Out");
    // The fake creates this file as the first move starts, so that move fails and MoveInto must
    // try the next number.
    shell.takenAtMove = "C:\\Out\\a.txt";
    EXPECT_EQ(FileShell::MoveInto(shell, "C:\\In\\a.txt", "C:\\Out"), "C:\\Out\\a (2).txt");
    // The file that took the name meanwhile stays untouched.
    EXPECT_EQ(shell.ContentOf("C:\\Out\\a.txt"), "taken meanwhile");
}

TEST(TKdFileListbox, DraggingAnEntryOutMovesItToTheDesktopUnderAFreeName) {
    ListFixture f;
    // The desktop already holds an a.txt, so the dragged one must take "a (2).txt".
    f.shell.AddFile(std::string(kDesktop) + "a.txt", "the desktop's own");
    TKdFileListbox& list = f.AddList("C:\\Data");
    list.SetAllowDragFile(true);
    const kit::PointF start = ListFixture::ItemCentre(3); // "a.txt"
    f.window.press(start);
    // A move of 6, 8 is 10 pixels away; 8, 8 is about 11.3 and starts the drag.
    f.window.move({start.x + 6, start.y + 8}); // 10 pixels: not yet
    EXPECT_FALSE(list.IsDragIconing());
    f.window.move({start.x + 8, start.y + 8});
    ASSERT_TRUE(list.IsDragIconing());
    // The drag picture is made by the shell on first request; the ASSERT above ensures it exists
    // here.
    uFrmDragIcon::TFrmDragIcon& picture = *f.shell.dragIcon;
    EXPECT_TRUE(picture.isVisible());
    // The 90 x 100 picture is centred on the pointer at 323, 58: 323 - 45 = 278, 58 - 50 = 8.
    EXPECT_EQ(picture.bounds(), (kit::Rect{278, 8, 368, 108}));
    EXPECT_TRUE(picture.imgDis.isVisible()); // over the container: letting go does nothing
    // 520 lies right of the container's 400, so letting go would move; centred again: 475, -10.
    f.window.move({520, 40});
    EXPECT_FALSE(picture.imgDis.isVisible());
    EXPECT_EQ(picture.bounds(), (kit::Rect{475, -10, 565, 90}));
    f.window.release({520, 40});

    EXPECT_FALSE(picture.isVisible());
    EXPECT_EQ(f.shell.ContentOf(std::string(kDesktop) + "a.txt"), "the desktop's own");
    EXPECT_EQ(f.shell.ContentOf(std::string(kDesktop) + "a (2).txt"), "a");
    // The moved entry is gone from the list.
    EXPECT_EQ(ListFixture::Titles(list), (Strings{"..", "b.txt", "Sub"}));
}

TEST(TKdFileListbox, ADragLetGoOverTheContainerOrCutShortMovesNothing) {
    ListFixture f;
    TKdFileListbox& list = f.AddList("C:\\Data");
    list.SetAllowDragFile(true);
    const kit::PointF start = ListFixture::ItemCentre(1); // "b.txt"
    f.window.press(start);
    // Released at 300, 250, inside the container: nothing moves.
    f.window.move({300, 250});
    f.window.release({300, 250});
    f.window.press(start);
    f.window.move({520, 40});
    // Losing capture ends the drag and hides the picture; the later release moves nothing.
    f.window.loseCapture();
    EXPECT_FALSE(list.IsDragIconing());
    EXPECT_FALSE(f.shell.dragIcon->isVisible());
    f.window.release({520, 40});
    // Without AllowDragFile nothing is dragged at all.
    list.SetAllowDragFile(false);
    f.window.press(start);
    f.window.move({520, 40});
    EXPECT_FALSE(list.IsDragIconing());
    f.window.release({520, 40});
    EXPECT_TRUE(f.shell.CallsOf("move").empty());
    // All four items remain, with no move ever asked.
    EXPECT_EQ(list.count(), 4);
}

TEST(TKdFileListbox, DroppedEntriesMoveIntoTheExpandedFolderUnderFreeNames) {
    ListFixture f;
    f.shell.AddFolder(std::string(kDesktop) + "Inbox");
    f.shell.AddFile(std::string(kDesktop) + "Inbox\\a.txt", "already in");
    TKdFileListbox& list = f.AddList("#[desktop]Inbox");
    // The placeholder is expanded and the folder listed without a trailing delimiter.
    EXPECT_EQ(f.shell.listed.back(), "C:\\Users\\me\\Desktop\\Inbox");
    EXPECT_EQ(f.window.dragOver({"C:\\Data\\a.txt"}, {200, 200}), kit::DragOperation::Move);
    // The third path is already in Inbox, so only two moves are made; a.txt collides and becomes
    // "a (2).txt".
    EXPECT_EQ(f.window.drop({"C:\\Data\\a.txt", "C:\\Data\\Sub", std::string(kDesktop) + "Inbox\\a.txt"}, {200, 200}),
              kit::DragOperation::Move);
    EXPECT_EQ(f.shell.CallsOf("move"), (Strings{"move C:\\Data\\a.txt -> C:\\Users\\me\\Desktop\\Inbox\\a (2).txt",
                                                "move C:\\Data\\Sub -> C:\\Users\\me\\Desktop\\Inbox\\Sub"}));
    EXPECT_EQ(f.shell.ContentOf(std::string(kDesktop) + "Inbox\\a.txt"), "already in");
    // The fake renames nodes in place, so moved entries keep their old positions: Sub and a
    // (2).txt come before Inbox's own a.txt.
    EXPECT_EQ(ListFixture::Titles(list), (Strings{"..", "Sub", "a (2).txt", "a.txt"}));

    // The drive list refuses drops: both queries answer None and no move is added.
    list.SetFolderPath(""); // the drive list takes nothing
    EXPECT_EQ(f.window.dragOver({"C:\\Data\\b.txt"}, {200, 200}), kit::DragOperation::None);
    EXPECT_EQ(f.window.drop({"C:\\Data\\b.txt"}, {200, 200}), kit::DragOperation::None);
    EXPECT_EQ(f.shell.CallsOf("move").size(), 2u);
}

TEST(TKdFileListbox, ARightPressSelectsAndOpensTheShellsMenuWhateverTheShellDoes) {
    for (const auto outcome : {FakeFileShell::MenuOutcome::Shown, FakeFileShell::MenuOutcome::Fails,
                               FakeFileShell::MenuOutcome::Throws}) {
        ListFixture f;
        f.shell.menuOutcome = outcome;
        TKdFileListbox& list = f.AddList("");
        // On the drive list item 0 is "C:\", which gets selected and sent to the shell with the
        // container window.
        f.window.press(ListFixture::ItemCentre(0), kit::MouseButton::Right);
        f.window.release(ListFixture::ItemCentre(0), kit::MouseButton::Right);
        EXPECT_EQ(list.itemIndex(), 0);
        EXPECT_EQ(f.shell.CallsOf("menu"), (Strings{"menu 77 C:\\"}));
        list.SetFolderPath("C:\\Data"); // the list carries on
        EXPECT_EQ(list.count(), 4);
    }
    // The way up has no menu; a click beside the items clears the selection.
    ListFixture f;
    TKdFileListbox& list = f.AddList("C:\\Data");
    // Item 0 here is "..", which is selected but gets no menu.
    f.window.press(ListFixture::ItemCentre(0), kit::MouseButton::Right);
    f.window.release(ListFixture::ItemCentre(0), kit::MouseButton::Right);
    EXPECT_EQ(list.itemIndex(), 0);
    EXPECT_TRUE(f.shell.CallsOf("menu").empty());
    // A left click beside the items clears the selection to -1.
    f.window.click({350, 250});
    EXPECT_EQ(list.itemIndex(), -1);
}

TEST(TKdFileListbox, IconsFollowTheListASliceAtATimeForWhatIsInView) {
    ListFixture f;
    f.shell.AddFolder("C:\\Many");
    for (int i = 0; i < 200; ++i)
        f.shell.AddFile("C:\\Many\\file" + std::to_string(i) + ".txt");
    TKdFileListbox& list = f.AddList("C:\\Many");
    // 200 files plus "..".
    EXPECT_EQ(list.count(), 201);
    // Filling the list asks for no picture; icons come later on the runtime's ticks.
    EXPECT_TRUE(f.shell.CallsOf("picture").empty()); // the list is there before any icon
    f.rt.advance(TKdFileListbox::kIconTickMs);
    EXPECT_EQ(static_cast<int>(f.shell.CallsOf("picture").size()), TKdFileListbox::kIconsPerSlice);
    // 300 pixels show three rows of 100; with the screen below that is six rows, 24 items, and
    // item 23 is file22 after "..".
    f.rt.advance(100);
    // The screen and the one below: six rows of four (the ".." shows the folder's own picture).
    const Strings pictures = f.shell.CallsOf("picture");
    ASSERT_EQ(pictures.size(), 24u);
    // The way up asks for the folder's own picture, at 128.
    EXPECT_EQ(pictures[0], "picture C:\\Many 128 icon");
    EXPECT_EQ(pictures[23], "picture C:\\Many\\file22.txt 128 icon");
    const auto* first = static_cast<const TKdFileListItem*>(list.item(1));
    ASSERT_TRUE(first->icon.bitmap());
    // Asked at 128, the bitmap is kept at no more than the 80-pixel icon width.
    EXPECT_LE(first->icon.bitmap()->width(), 80); // kept at the size it is shown at
    EXPECT_EQ(list.PendingIcons(), 0);

    // Scrolled down, the items now in view get theirs once painted.
    list.setScrollOffset(3000);
    kit::RecordingCanvas canvas(f.windows.textMetrics());
    // Painting is what queues the newly visible items' icons.
    f.form.paint(canvas);
    f.rt.advance(100);
    EXPECT_EQ(f.shell.CallsOf("picture").back(), "picture C:\\Many\\file142.txt 128 icon");
    EXPECT_EQ(list.PendingIcons(), 0);

    // Filled again (the folder changed), the list stays where it was; another folder starts at the top.
    list.RefreshIcons();
    EXPECT_EQ(list.scrollOffset(), 3000);
    list.SetFolderPath("C:\\Data");
    EXPECT_EQ(list.scrollOffset(), 0);
    list.SetFolderPath("C:\\Many");

    // Previews ask the shell for thumbnails, and the way up takes its picture file when there is one.
    f.shell.pictureFiles.insert("C:\\App\\Res\\Images\\Icons\\folder.png");
    f.shell.calls.clear();
    list.SetDisplayPreview(true);
    f.rt.advance(100);
    EXPECT_EQ(f.shell.calls[0], "file picture C:\\App\\Res\\Images\\Icons\\folder.png");
    // The way up takes the picture file first, then files ask for thumbnails rather than icons.
    EXPECT_EQ(f.shell.calls[1], "picture C:\\Many\\file0.txt 128 thumb");
}

TEST(TKdShortcutListbox, RestoringMovesEveryShownEntryToTheDesktopAndLeavesTheListEmpty) {
    ListFixture f;
    f.shell.AddFolder(std::string(kDesktop) + "Sub");
    TKdShortcutListbox& list = f.AddList<TKdShortcutListbox>("C:\\Data");
    // Only shown entries move, each under a free desktop name: the desktop's Sub makes it "Sub
    // (2)".
    list.RestoreToDesk();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(f.shell.CallsOf("move"), (Strings{"move C:\\Data\\b.txt -> C:\\Users\\me\\Desktop\\b.txt",
                                                "move C:\\Data\\Sub -> C:\\Users\\me\\Desktop\\Sub (2)",
                                                "move C:\\Data\\a.txt -> C:\\Users\\me\\Desktop\\a.txt"}));
    // Hidden entries are never shown and so are left in place.
    EXPECT_TRUE(f.shell.Exists("C:\\Data\\.secret"));
    EXPECT_TRUE(f.shell.Exists("C:\\Data\\Hidden Folder"));

    // Empty, it asks for files to be dropped on it.
    kit::RecordingCanvas canvas(f.windows.textMetrics());
    f.form.paint(canvas);
    bool hinted = false;
    for (const kit::DrawCall& call : canvas.calls())
        hinted = hinted || call.text == TKdShortcutListbox::kEmptyHint;
    EXPECT_TRUE(hinted);
}

TEST(TKdFileListbox, FolderChangesReachTheScenesFileListsOnceABurst) {
    // Without ListFixture the folders are still set and restored here.
    Folders folders;
    scene::ManualSceneRuntime rt;
    FakeSystem sys{rt.runtime()};
    FakeFileShellGiven given{rt.runtime()};
    given.shell.AddFolder("C:\\Data");
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    // Loaded through the scene registry, so the type names and properties are read from the text.
    const SceneFile::LoadResult loaded = SceneFile::LoadText(container, types, R"({
      "width": 400, "height": 300,
      "children": [
        { "type": "FileListbox", "name": "files",
          "FolderPath": "C:\\Data", "ItemWidth": 80, "DisplayPreview": true, "AllowDragFile": true },
        { "type": "ShortcutListbox", "name": "shortcuts", "FolderPath": "C:\\Data" },
        { "type": "SizeGrip", "name": "grip", "x": 384, "y": 284 }
      ] })");
    ASSERT_TRUE(loaded) << loaded.error;
    auto* files = dynamic_cast<TKdFileListbox*>(container.findComponent("files"));
    auto* shortcuts = dynamic_cast<TKdShortcutListbox*>(container.findComponent("shortcuts"));
    ASSERT_TRUE(files && shortcuts);
    EXPECT_TRUE(dynamic_cast<uKDControls::TkdSizeGrip*>(container.findComponent("grip")));
    EXPECT_EQ(files->itemWidth(), 80);
    EXPECT_TRUE(files->DisplayPreview());
    EXPECT_TRUE(files->AllowDragFile());
    // C:\Data is empty here, so the file list holds only "..".
    EXPECT_EQ(files->count(), 1);

    // Added with no listing yet; the lists only learn of it through FolderChanged.
    given.shell.AddFile("C:\\Data\\new.txt");
    const std::size_t listings = given.shell.listed.size();
    for (int i = 0; i < 3; ++i)
        container.FolderChanged();
    rt.dispatcher.processPending();
    // Three changes in one burst, handled together once pending work runs: each list lists again
    // exactly once.
    EXPECT_EQ(given.shell.listed.size(), listings + 2); // once for each list
    EXPECT_EQ(ListFixture::Titles(*files), (Strings{"..", "new.txt"}));
    EXPECT_EQ(ListFixture::Titles(*shortcuts), (Strings{"new.txt"}));
}
