// The file list box for real: a scene on a window of its own over a temporary folder, with the
// system's shell and files, the mouse sent through the system's input. It lists the folder, hears
// of a new file through the folder-change message of its window, lets an entry be dragged out onto
// the stand-in desktop without replacing a same-named file there, takes a file dropped from the
// desktop beside a same-named one, and survives the shell's menu of a drive. The scene host shows the desktop lists' scene file of fixtures/scenehost as it is shipped
// (its picture stays in test-output/scene-lists.png for people to look at).
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include <ole2.h>
#include <shlobj.h>

#include "base/win/GdiplusSession.h"
#include "base/win/WideText.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/win32/DropTarget.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"
#include "scene/elements/uKDControlsLists.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/SceneRuntimeOwner.h"
#include "scene/win/FileShellWin.h"
#include "scene/win/MachineSystem.h"
#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "kit/win32/GdiplusCodec.h"
#include "tests/desktop/DeskShellFixture.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/win/ShellDrag.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using uKDControls::TKdFileListbox;
using uKDControls::TKdFileListItem;
using Strings = std::vector<std::string>;

constexpr std::int64_t kWaitMs = 10000;
constexpr kit::Rect kWindowBounds{100, 100, 500, 400};

// The mouse as the user moves it: through the system's input, at screen pixels.
void SendMouse(kit::Point screen, DWORD buttons = 0) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = std::max(2, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    const int height = std::max(2, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((screen.x - left) * 65535LL / (width - 1));
    input.mi.dy = static_cast<LONG>((screen.y - top) * 65535LL / (height - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | buttons;
    SendInput(1, &input, sizeof input);
}

// A scene host's parts, as fixtures/scenehost makes them, showing one scene on a borderless window
// at kWindowBounds whose folder-change messages reach the scene.
class ListScene : public ::testing::Test {
protected:
    void SetUp() override {
        KPath::InitSysPath();
        ASSERT_TRUE(m_program && m_program->hasPictureCodecs());
        m_runtime.runtime().system = &scene::win::MachineSystem();
        m_runtime.runtime().fileShell = &m_shell;
        scene::registerSceneTypes(m_types);
        m_container.setForm(&m_form);
        m_form.setKind(kit::FormKind::Borderless);
        m_form.setBounds(kWindowBounds);
        kit::win32::FormWindow::of(m_form).onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (!scene::win::RouteFolderChange(m_container, message))
                return false;
            result = 0;
            return true;
        };
    }
    void TearDown() override { m_container.setForm(nullptr); }

    // Loads a scene of one file list over the folder and shows it.
    TKdFileListbox& ShowList(const std::string& folder, bool allowDrag) {
        const std::string json = std::string(R"({"width": 400, "height": 300, "background": "30,40,60,255",
            "children": [{ "type": "FileListbox", "name": "files", "Width": 400, "Height": 300, "AllowDragFile": )") +
                                 (allowDrag ? "true" : "false") + R"(, "FolderPath": ")" + Escaped(folder) +
                                 R"(" }]})";
        const SceneFile::LoadResult loaded = SceneFile::LoadText(m_container, m_types, json);
        EXPECT_TRUE(loaded) << loaded.error;
        m_form.show();
        auto* list = dynamic_cast<TKdFileListbox*>(m_container.findComponent("files"));
        EXPECT_TRUE(list);
        Pump(300);
        return *list;
    }

    static std::string Escaped(const std::string& path) {
        std::string out;
        for (const char c : path) {
            if (c == '\\' || c == '"')
                out += '\\';
            out += c;
        }
        return out;
    }

    bool PumpUntil(const std::function<bool()>& done, std::int64_t ms = kWaitMs) {
        return m_program->dispatcher().yieldUntil(done, ms);
    }
    void Pump(std::int64_t ms) { m_program->dispatcher().waitPumping(ms); }
    HWND Window() { return kit::win32::FormWindow::of(m_form).hwnd(); }

    static Strings Titles(const TKdFileListbox& list) {
        Strings titles;
        for (const kit::ListBoxItem* item : list.items())
            titles.push_back(static_cast<const TKdFileListItem*>(item)->title.text());
        return titles;
    }
    static bool Lists(const TKdFileListbox& list, const std::string& title) {
        const Strings titles = Titles(list);
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // The middle of the item on the screen.
    static kit::Point ScreenCentre(const kit::ListBoxItem& item) {
        const kit::PointF p = item.localToScreen({item.width() / 2, item.height() / 2});
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    // Sends one mouse input and lets the window take it.
    void Mouse(kit::Point screen, DWORD buttons = 0) {
        SendMouse(screen, buttons);
        Pump(60);
    }

    std::unique_ptr<kit::win32::Program> m_program = kit::win32::Program::create(kit::win32::Ole::On);
    kit::AnimationDriver m_animations{m_program->timers(), m_program->clock()};
    scene::SceneRuntimeOwner m_runtime{m_program->clock(), m_program->timers(), m_program->dispatcher(),
                                       m_animations};
    scene::win::WindowsFileShell m_shell{m_program->text(), m_program->codec()};
    scene::SceneTypeRegistry m_types;
    kit::Form m_form{m_program->services(), kit::formWindowClass("TFrmSceneHost")};
    scene::SceneContainer& m_container =
        m_form.root().add(std::make_unique<scene::SceneContainer>(m_runtime.runtime()));
};

TEST_F(ListScene, ListsTheFolderAndSeesAFileAddedThroughItsWindow) {
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "b.txt", "b"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "a.txt", "a"));
    ASSERT_TRUE(FileIO::CreateDirectoryTree(folder / "sub"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "secret.txt", "hidden"));
    SetFileAttributesW(Win::toWide(folder / "secret.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);

    TKdFileListbox& list = ShowList(folder.path(), false);
    Strings titles = Titles(list);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "..");
    std::sort(titles.begin() + 1, titles.end());
    EXPECT_EQ(titles, (Strings{"..", "a.txt", "b.txt", "sub"}));
    // Watched on the scene's window; the icons came once the list was shown.
    EXPECT_TRUE(KFiles::SHNotifyMap.contains(KFiles::DirMonitorKey(folder.path())));
    EXPECT_TRUE(PumpUntil([&] { return list.PendingIcons() == 0; }));
    // A picture of an icon's size at least (Wine's shell makes pictures of one pixel for some).
    const auto* file = static_cast<const TKdFileListItem*>(list.item(1));
    ASSERT_TRUE(file->icon.bitmap());
    EXPECT_GE(file->icon.bitmap()->width(), 16);

    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "c.txt", "c"));
    ASSERT_TRUE(PostMessageW(Window(), KFiles::kDirChangeMessage, 0, 0));
    EXPECT_TRUE(PumpUntil([&] { return Lists(list, "c.txt"); }));
    EXPECT_EQ(list.count(), 5);
}

TEST_F(ListScene, AnEntryDraggedOntoTheDesktopLandsBesideASameNamedFile) {
    const auto desk = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
    ASSERT_TRUE(desk);
    ASSERT_FALSE(KPath::DesktopPath.empty());
    const std::string name = "lumivo-drag-" + std::to_string(GetCurrentProcessId());
    const std::string onDesktop = KPath::DesktopPath + name + ".txt";
    const std::string movedBeside = KPath::DesktopPath + name + " (2).txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(onDesktop, "the desktop's own"));
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / (name + ".txt"), "from the list"));

    TKdFileListbox& list = ShowList(folder.path(), true);
    ASSERT_EQ(list.count(), 2);
    const kit::Point start = ScreenCentre(*list.item(1));
    Mouse(start);
    Mouse(start, MOUSEEVENTF_LEFTDOWN);
    Mouse({start.x + 20, start.y + 20});
    Mouse({start.x + 60, start.y + 60});
    const kit::Point outside{kWindowBounds.right + 150, kWindowBounds.bottom + 100};
    Mouse(outside);
    // The picture follows the mouse in front of every window and lets the clicks through.
    const HWND picture = FindWindowW(L"FMTFrmDragIcon", nullptr);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(IsWindowVisible(picture));
    const LONG_PTR style = GetWindowLongPtrW(picture, GWL_EXSTYLE);
    EXPECT_TRUE((style & WS_EX_TOPMOST) && (style & WS_EX_TRANSPARENT) && (style & WS_EX_LAYERED));
    RECT placed{};
    GetWindowRect(picture, &placed);
    EXPECT_EQ((placed.left + placed.right) / 2, outside.x);
    Mouse(outside, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([&] { return list.count() == 1; }));

    EXPECT_FALSE(IsWindowVisible(picture));
    EXPECT_FALSE(FileIO::PathExists(folder / (name + ".txt")));
    EXPECT_EQ(FileIO::ReadBytes(onDesktop), std::optional<std::string>("the desktop's own"));
    EXPECT_EQ(FileIO::ReadBytes(movedBeside), std::optional<std::string>("from the list"));
    DeleteFileW(Win::toWide(onDesktop).c_str());
    DeleteFileW(Win::toWide(movedBeside).c_str());
}

TEST_F(ListScene, AFileDroppedFromTheDesktopMovesInBesideASameNamedFile) {
    const auto drops = kit::win32::DropTarget::registerOn(m_form);
    ASSERT_TRUE(drops);
    const std::string stem = "lumivo-drop-" + std::to_string(GetCurrentProcessId());
    const std::string name = stem + ".txt";
    const std::string onDesktop = KPath::DesktopPath + name;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(onDesktop, "from the desktop"));
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / name, "the folder's own"));
    TKdFileListbox& list = ShowList(folder.path(), false);
    ASSERT_EQ(list.count(), 2);

    SetCursorPos(kWindowBounds.right + 100, kWindowBounds.top);
    // The user's drag from the desktop, played by the drag source.
    shelldrag::DraggedFiles files({Win::toWide(onDesktop)});
    shelldrag::DropAt user(POINT{kWindowBounds.left + 300, kWindowBounds.top + 200});
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT dragged = DoDragDrop(&files, &user, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
    EXPECT_EQ(dragged, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_TRUE(PumpUntil([&] { return list.count() == 3; }));

    const std::string movedBeside = folder / (stem + " (2).txt");
    EXPECT_FALSE(FileIO::PathExists(onDesktop));
    EXPECT_EQ(FileIO::ReadBytes(folder / name), std::optional<std::string>("the folder's own"));
    EXPECT_EQ(FileIO::ReadBytes(movedBeside), std::optional<std::string>("from the desktop"));
    DeleteFileW(Win::toWide(onDesktop).c_str());
}

// Closes every shell menu the process opens until told to stop: the menu runs its own loop on the
// main thread, as it would for a user who then pressed Escape.
class MenuCloser {
public:
    MenuCloser() : m_thread([this] { Run(); }) {}
    ~MenuCloser() {
        m_stop = true;
        m_thread.join();
    }
    bool sawMenu() const { return m_sawMenu; }

private:
    void Run() {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
                 menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(menu, &owner);
                if (owner != GetCurrentProcessId() || !IsWindowVisible(menu))
                    continue;
                m_sawMenu = true;
                PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            }
            std::this_thread::sleep_for(100ms);
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_sawMenu{false};
    std::thread m_thread;
};

TEST_F(ListScene, ARightClickOnADriveOpensTheShellsMenuWithoutHarm) {
    TKdFileListbox& list = ShowList("", false);
    ASSERT_GE(list.count(), 1);
    EXPECT_EQ(list.item(0)->tagString(), "C:\\");
    const kit::AliveToken alive = list.token();
    {
        const MenuCloser closer;
        const kit::Point drive = ScreenCentre(*list.item(0));
        Mouse(drive);
        Mouse(drive, MOUSEEVENTF_RIGHTDOWN);
        Mouse(drive, MOUSEEVENTF_RIGHTUP);
        Pump(1500);
        std::printf("the shell's menu of C:\\ %s\n", closer.sawMenu() ? "showed and was closed" : "did not show");
    }
    ASSERT_TRUE(alive.isAlive());
    EXPECT_EQ(list.itemIndex(), 0);
    list.SetFolderPath(KPath::TempPath); // and the list goes on working
    EXPECT_GE(list.count(), 1);
}

// The shipped scene of a file list over the program files and a shortcut list over the desktop,
// shown by the scene host with its icons.
TEST(FileListsSceneFile, TheDesktopListsAreShownWithTheirIcons) {
    TempFolder folder;
    std::filesystem::create_directories("test-output");
    const std::string picture = scenetest::fullPath(L"test-output\\scene-lists.png");
    DeleteFileW(Win::toWide(picture).c_str());
    const std::string scene = std::string("Z:") + LUMIVO_SCENEHOST_SCENES + "/desktop/lists.json";
    const std::optional<DWORD> exitCode = scenetest::runHost(
        scenetest::quotedArg(scene) + " /save " + scenetest::quotedArg(picture), folder / "output.txt");
    const std::string output = FileIO::ReadBytes(folder / "output.txt").value_or("");
    ASSERT_EQ(exitCode, 0u) << output;
    EXPECT_EQ(output.find("not every icon"), std::string::npos) << output;

    const Win::GdiplusSession gdiplus;
    const auto bytes = FileIO::ReadBytes(picture);
    ASSERT_TRUE(bytes);
    const kit::DecodedImage decoded = kit::win32::GdiplusCodec().decode(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    ASSERT_TRUE(decoded.bitmap);
    // The program files' entries: their icons and titles over the scene's background.
    EXPECT_GT(scenetest::pixelsOtherThan(*decoded.bitmap, {16, 40, 386, 264}, kit::MakeColor(22, 30, 46)), 2000);
}

} // namespace
