// The renderer and fullscreen-watcher stand-ins against themselves, started the way the engine
// starts them: what the engine's search, its host window and its main window get to see.
// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "tests/shared/win/FixtureControl.h"
#include "tests/shared/win/RecorderFixture.h"
#include "shared/FileIO.h"
#include "base/win/GdiplusSession.h"
#include "shared/win/KGraphicBmp.h"
#include "shared/win/KSystem.h"
#include "shared/win/MorvaneUnt.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using RecorderFixture::RecorderFolder;
using RecorderFixture::RecorderProcess;
using Json = nlohmann::json;

// Frame size passed as "-screen-width" and "-screen-height"; the renderer's window and every
// "frame" picture are expected to have exactly these dimensions.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// The message id that the fullscreen watcher must deliver to the engine window; EngineWindow
// records only this id, and the watcher's "send" events are checked against it.
constexpr UINT kFullscreenMessage = 0x2340;
// Cover tests compare sampled pixels against this colour, with a tolerance for edge smoothing from
// scaling.
constexpr COLORREF kBlue = RGB(0, 0, 255);

std::uintptr_t Number(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

// Decimal form of the handle, used both on command lines and in the expected
// "CoreHandle:<n>:<handle>" copy-data text.
std::string Text(HWND window) {
    return std::to_string(Number(window));
}

// Copies a built program into the folder (test programs run in the build folder), with a sidecar
// beside it unless `sidecar` is null; returns the copy's full path.
std::string PlaceBuilt(const RecorderFolder& folder, const wchar_t* built, std::string_view relative,
                       const Json& sidecar = nullptr) {
    wchar_t source[MAX_PATH] = {};
    // Resolves the relative name against the current directory, which is the build folder, so that
    // CopyFileW gets an absolute source.
    GetFullPathNameW(built, MAX_PATH, source, nullptr);
    const std::string exe = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(Win::toWide(exe)).parent_path());
    // FALSE lets the copy overwrite an existing file of the same name.
    CopyFileW(source, Win::toWide(exe).c_str(), FALSE);
    // The sidecar name replaces the last four characters, so `relative` must end in an extension
    // such as ".exe": "Quellon/Quellon.exe" gives "Quellon/Quellon.fixture.json".
    if (!sidecar.is_null())
        FileIO::WriteBytesAtomic(exe.substr(0, exe.size() - 4) + ".fixture.json", sidecar.dump());
    return exe;
}

// A theme folder below the folder, with its trailing delimiter, as the engine passes it.
std::string MakeFolder(const RecorderFolder& folder, std::string_view relative) {
    const std::string path = folder / relative;
    std::filesystem::create_directories(std::filesystem::path(Win::toWide(path)));
    // Without the trailing "\", the themeFolder and dataFolder comparisons against the renderer's
    // "args" event would not match.
    return path + "\\";
}

// FNV-1a-32 over the lower-cased folder text; its first three bytes are red, green and blue.
COLORREF ExpectedThemeColour(std::string folder) {
    // 2166136261 and 16777619 are the 32-bit FNV offset basis and prime; each byte is lower-cased,
    // XORed in, then multiplied, wrapping modulo 2^32.
    std::uint32_t hash = 2166136261u;
    for (char& c : folder) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // Low byte is red, next byte green, third byte blue, and the top byte is dropped: a hash of
    // 0x11AABBCC gives RGB(0xCC, 0xBB, 0xAA).
    return RGB(hash & 0xFF, (hash >> 8) & 0xFF, (hash >> 16) & 0xFF);
}

// The first top-level window of the process with that class, as the engine's search finds it.
HWND TopLevelWindowOf(DWORD pid, const std::string& className) {
    // EnumWindows takes a plain function pointer, so the lambda cannot capture; the search state
    // travels through the LPARAM instead.
    struct Search {
        DWORD pid;
        const std::string& className;
        HWND found;
    } search{pid, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[256] = {};
            GetClassNameA(window, name, sizeof name);
            // A window must match on both the owning process and the exact class name; windows of
            // other processes with the same class are skipped.
            if (owner == s.pid && s.className == name) {
                s.found = window;
                // Returning FALSE stops the enumeration, so the first match in z-order wins and
                // later windows are never seen.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // Passing a RECT as two POINTs maps both corners at once, from screen coordinates (null
    // source) into the parent's client area.
    MapWindowPoints(nullptr, GetAncestor(window, GA_PARENT), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A PNG's size and pixels, read back with GDI+.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    static Picture load(const std::string& file) {
        Picture picture;
        Gdiplus::Bitmap bitmap(Win::toWide(file).c_str());
        // An unreadable file yields a 0 x 0 picture, so callers' size assertions fail instead of
        // indexing empty pixels.
        if (bitmap.GetLastStatus() != Gdiplus::Ok)
            return picture;
        picture.width = static_cast<int>(bitmap.GetWidth());
        picture.height = static_cast<int>(bitmap.GetHeight());
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                Gdiplus::Color c;
                bitmap.GetPixel(x, y, &c);
                // Alpha is dropped; pixels are stored row by row, top to bottom.
                picture.pixels.push_back(RGB(c.GetR(), c.GetG(), c.GetB()));
            }
        return picture;
    }
    // Row-major index; for the centre of a 320 x 200 frame, (160, 100) reads element 100 * 320 +
    // 160 = 32160. There is no bounds check.
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

bool Near(COLORREF a, COLORREF b, int tolerance) {
    // Each channel is compared separately, so RGB(0, 10, 240) is near blue within 24, but RGB(30,
    // 0, 255) is not.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Hex(COLORREF c) {
    char text[16];
    // "#rrggbb" text makes a failed colour expectation print readable values, instead of a packed
    // COLORREF number.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// The engine's side of a renderer start: its main window and the host window (recorder copies
// that pump their own messages), the renderer copied to "Quellon\Quellon.exe" and started with
// the engine's exact parameters for monitor 1 and the theme folder.
struct EngineScene {
    RecorderFolder folder;
    std::unique_ptr<RecorderProcess> engine;
    std::unique_ptr<RecorderProcess> host;
    HWND engineWindow = nullptr;
    HWND hostWindow = nullptr;
    std::string dataFolder;
    std::string quellonExe;
    std::unique_ptr<RecorderProcess> quellon;

    explicit EngineScene(const Json& sidecar = nullptr) {
        // Both recorder copies run as separate processes that own top-level windows of the named
        // classes; the renderer addresses the engine window by its handle on the command line.
        engine = std::make_unique<RecorderProcess>(folder.place("Lumivo.exe", {{"ownClass", "TfrmLMVMain"}}));
        host = std::make_unique<RecorderProcess>(folder.place("Host.exe", {{"ownClass", "QuellonTestHost"}}));
        engineWindow = engine->waitWindow();
        hostWindow = host->waitWindow();
        dataFolder = MakeFolder(folder, "AppData");
        // `sidecar` goes beside the renderer copy, which lets a test change its timing, such as
        // the delay before it joins the host.
        quellonExe = PlaceBuilt(folder, L"fixtures\\quellon\\Quellon.exe", "Quellon/Quellon.exe", sidecar);
    }

    std::string parameters(const std::string& themeFolder) const {
        // The double space before "0" and the trailing space are kept deliberately; the renderer
        // is expected to parse this exact text, and its "args" event is compared field by field in
        // the first test.
        return Text(engineWindow) + " \"" + dataFolder + "\" \"" + themeFolder +
                                       "\"  0  1 0  -screen-fullscreen 0  -parentHWND " + Text(hostWindow) +
                                       " -screen-width " + std::to_string(kWidth) + " -screen-height " +
                                       std::to_string(kHeight) + " ";
    }

    void start(const std::string& themeFolder) {
        // Replaces any earlier renderer process object; start must run before control or frame,
        // which dereference `quellon`.
        quellon = std::make_unique<RecorderProcess>(quellonExe, parameters(themeFolder));
    }

    bool control(const std::string& verbAndArg) const {
        // True only if the renderer accepted the verb; "fullscreen:2" shows that unknown arguments
        // are refused.
        return SendFixtureControl("Quellon", quellon->pid(), verbAndArg);
    }

    // The renderer's "frame" picture of what it paints now.
    Picture frame(const std::string& name) const {
        const std::string file = folder / name;
        // If the renderer refuses the request, an empty picture results and the caller's size
        // checks report the failure.
        if (!control("frame:" + file))
            return {};
        return Picture::load(file);
    }
};

std::vector<Json> Themes(const RecorderProcess& quellon, std::size_t count) {
    // Waits up to 5 s for `count` "theme" events; callers assert the exact size, so an extra or
    // missing switch shows up as a failure.
    return quellon.waitForCount("theme", count, 5000);
}

} // namespace

TEST(Quellon, EngineStartIsFoundThenJoinsTheHostAndAnswersTheEngine) {
    const Win::GdiplusSession gdiplus;
    EngineScene scene;
    ASSERT_TRUE(scene.engineWindow && scene.hostWindow);
    const std::string sea = MakeFolder(scene.folder, "AppData/Themes/Sea");
    scene.start(sea);
    ASSERT_TRUE(scene.quellon->started());
    const RecorderProcess& quellon = *scene.quellon;

    // The engine looks for a top-level window of the class for about 1.2 s after the start.
    WaitForInputIdle(quellon.handle(), 5000);
    // Polls every 20 ms for the same span as the engine's search; a window that appears only after
    // 1.2 s would be missed by the engine too.
    const auto searchEnd = std::chrono::steady_clock::now() + 1200ms;
    HWND window = nullptr;
    while (!window && std::chrono::steady_clock::now() < searchEnd) {
        window = TopLevelWindowOf(quellon.pid(), "UnityWndClass");
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(window) << "no top-level UnityWndClass window within 1.2 s";
    // While it is still top-level, the renderer's window must be hidden.
    EXPECT_FALSE(IsWindowVisible(window));

    // The quoted folders keep their final "\" (a CommandLineToArgvW split would not).
    auto args = quellon.waitFor("args");
    ASSERT_TRUE(args);
    // Fields common to every event are removed, so the equality below covers only what was parsed
    // from the command line.
    for (const char* common : {"t", "pid", "fx", "ev"})
        args->erase(common);
    EXPECT_EQ(*args, (Json{{"engine", true},
                           {"target", Number(scene.engineWindow)},
                           {"dataFolder", scene.dataFolder},
                           {"themeFolder", sea},
                           {"monitor", 1},
                           {"debug", false},
                           {"parent", Number(scene.hostWindow)},
                           {"width", kWidth},
                           {"height", kHeight}}));

    const auto coreHandle = scene.engine->waitFor("copydata");
    ASSERT_TRUE(coreHandle);
    // The digit after "CoreHandle:" is 1 for this engine start and 0 for the designer start in the
    // later test, followed by the renderer window's handle.
    EXPECT_EQ((*coreHandle)["text"], "CoreHandle:1:" + Text(window));
    EXPECT_EQ((*coreHandle)["dwData"], 0);
    // The byte count must agree with the "units" the recorder reports: for example, 10 units
    // require cbData 42.
    EXPECT_EQ((*coreHandle)["cbData"], 4 * (*coreHandle)["units"].get<int>() + 2);

    const auto joined = quellon.waitFor("parent", 5000);
    ASSERT_TRUE(joined);
    // The renderer joins no earlier than 1500 ms after starting, so its window stays top-level for
    // the engine's whole 1.2 s search.
    EXPECT_GE((*joined)["t"].get<int>(), 1500);
    EXPECT_EQ(GetAncestor(window, GA_PARENT), scene.hostWindow);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    // After joining, the window must be a visible child and no longer a popup; WS_POPUP is masked
    // in to catch a style left over.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_POPUP), WS_CHILD | WS_VISIBLE);
    const RECT placed = RectInParent(window);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, kWidth);
    EXPECT_EQ(placed.bottom, kHeight);

    // Theme switches, through the system's own sender; the picture follows the new folder.
    const std::string forest = MakeFolder(scene.folder, "AppData/Themes/Forest");
    // This folder is never created, so the renderer has to report exists=false for it.
    const std::string missing = scene.folder / "AppData/Themes/Gone" + "\\";
    Win::KSystem::SendCopyDataMsgByHWND(window, "theme.load:" + forest);
    auto themes = Themes(quellon, 1);
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0]["folder"], forest);
    EXPECT_EQ(themes[0]["exists"], true);
    const Picture frame = scene.frame("forest.png");
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    // Forest has no theme.json, so the centre shows the colour derived from the folder text rather
    // than a picture.
    EXPECT_EQ(Hex(frame.at(kWidth / 2, kHeight / 2)), Hex(ExpectedThemeColour(forest)));
    Win::KSystem::SendCopyDataMsgByHWND(window, "theme.load:" + missing);
    themes = Themes(quellon, 2);
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[1]["folder"], missing);
    EXPECT_EQ(themes[1]["exists"], false);

    // "updateScreenSize" fits the window to the host's client area.
    RECT hostClient{};
    GetClientRect(scene.hostWindow, &hostClient);
    Win::KSystem::SendCopyDataMsgByHWND(window, "updateScreenSize");
    const auto fit = quellon.waitFor("fit", 5000);
    ASSERT_TRUE(fit);
    // Each call to RectInParent re-reads the window's current position, so these checks see the
    // size produced by "updateScreenSize".
    EXPECT_EQ(RectInParent(window).right, hostClient.right);
    EXPECT_EQ(RectInParent(window).bottom, hostClient.bottom);

    // The mouse messages the engine posts; coordinates are signed (a window left of the cursor).
    const struct {
        UINT message;
        WPARAM keys;
        // Signed shorts packed by MAKELPARAM keep their sign bits, e.g. -5 becomes 0xFFFB in the
        // low word; the renderer must sign-extend them to report -5.
        short x, y;
        const char* name;
    } mice[] = {{WM_MOUSEMOVE, 1, -5, 30, "move"},
                {WM_LBUTTONDBLCLK, 1, 1500, -2, "ldbl"},
                {WM_MBUTTONDOWN, 0x10, 7, 8, "mdown"}};
    for (const auto& m : mice)
        PostMessageW(window, m.message, m.keys, MAKELPARAM(m.x, m.y));
    // Events must arrive in posting order, because the checks below compare them by index.
    const auto mouse = quellon.waitForCount("mouse", std::size(mice), 5000);
    ASSERT_EQ(mouse.size(), std::size(mice));
    for (std::size_t i = 0; i < std::size(mice); ++i) {
        EXPECT_EQ(mouse[i]["msg"], mice[i].name);
        EXPECT_EQ(mouse[i]["wParam"], mice[i].keys);
        EXPECT_EQ(mouse[i]["x"], mice[i].x);
        EXPECT_EQ(mouse[i]["y"], mice[i].y);
    }

    // The recorder's own "exit" event, checked below, confirms an orderly shutdown rather than a
    // kill.
    ASSERT_TRUE(scene.control("exit"));
    EXPECT_TRUE(quellon.waitExit(5000));
    EXPECT_TRUE(quellon.waitFor("exit", 1000).has_value());
}

// A renderer that joins its host at once is found there by the engine's search.
TEST(Quellon, ARendererAlreadyInsideItsHostIsFoundThere) {
    // With no delay the renderer joins the host at once, so RunCore's search has to find the
    // window as a child of the host rather than at top level.
    EngineScene scene(Json{{"parentDelayMs", 0}});
    ASSERT_TRUE(scene.engineWindow && scene.hostWindow);
    const std::string sea = MakeFolder(scene.folder, "AppData/Themes/Sea");
    MorvaneUnt::CoreProcess core = MorvaneUnt::RunCore(scene.quellonExe, scene.parameters(sea), "quellon");
    const Win::UniqueKernelHandle process = std::move(core.process);
    ASSERT_TRUE(process);
    ASSERT_TRUE(core.window);
    EXPECT_EQ(GetAncestor(core.window, GA_PARENT), scene.hostWindow);
    EXPECT_EQ(MorvaneUnt::DoFindHandle("quellon", core.processId), core.window);
    // A search under the other name finds nothing for this process.
    EXPECT_EQ(MorvaneUnt::DoFindHandle("varnet", core.processId), nullptr);
    // No exit verb is sent here, so the test ends the process directly and waits up to 5 s.
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), 5000);
}

TEST(Quellon, DesignerStartStaysTopLevelAndStopsTickingWhileSuspended) {
    RecorderFolder folder;
    RecorderProcess designer(folder.place("Tessary.exe", {{"ownClass", "QuellonTestDesigner"}}));
    const HWND designerWindow = designer.waitWindow();
    ASSERT_TRUE(designerWindow);
    const std::string exe = PlaceBuilt(folder, L"fixtures\\quellon\\Quellon.exe", "Quellon/Quellon.exe");
    const std::string project = MakeFolder(folder, "Projects/Rain");
    // The designer's command line has no host or screen-size options; the renderer must stay
    // top-level and report engine=false.
    RecorderProcess quellon(exe, Text(designerWindow) + " \"" + MakeFolder(folder, "Data") + "\" \"" +
                                     project + "\"  1   0  0");
    const HWND window = quellon.waitWindow();
    ASSERT_TRUE(window);

    const auto coreHandle = designer.waitFor("copydata");
    ASSERT_TRUE(coreHandle);
    EXPECT_EQ((*coreHandle)["text"], "CoreHandle:0:" + Text(window));
    EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(quellon.waitFor("args")->value("engine", true), false);

    // At least three ticks are needed before suspending; this shows the timer was running, so a
    // later silence means the suspend stopped it.
    ASSERT_GE(quellon.waitForCount("tick", 3, 5000).size(), 3u);
    ASSERT_TRUE(Win::KSystem::DoSuspendProcess(quellon.pid()));
    std::this_thread::sleep_for(150ms); // a line being written as it stopped
    const std::size_t frozen = quellon.events("tick").size();
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(quellon.events("tick").size(), frozen);
    ASSERT_TRUE(Win::KSystem::DoResumeProcess(quellon.pid()));
    // After resuming, at least three more ticks must follow the frozen count.
    EXPECT_GE(quellon.waitForCount("tick", frozen + 3, 5000).size(), frozen + 3);
}

// The theme's picture covers the window: scaled with its aspect kept, centred, the overhang cut.
// The picture has a red top band, a blue middle and a green bottom band; covering a 320 x 200
// window shows only the middle, where stretching would show red and green and fitting would leave
// bars at the sides.
TEST(Quellon, PaintsTheThemePictureCoveringTheWindowOrElseTheThemeColour) {
    const Win::GdiplusSession gdiplus;
    // A 60 s delay keeps the renderer from joining the host during this test, so it stays a
    // top-level window while its frames are taken.
    EngineScene scene(Json{{"parentDelayMs", 60000}});
    ASSERT_TRUE(scene.engineWindow && scene.hostWindow);

    // Bands: red covers rows 0–14, blue rows 15–84 and green rows 85–99. Covering 320 x 200 scales
    // the picture by 3.2 to 320 x 320, cutting 60 px top and bottom, so the visible source rows
    // run from 18.75 to 81.25, all blue.
    auto bands = KGraphic::NewBitmap({100, 100});
    ASSERT_TRUE(bands);
    {
        Gdiplus::Graphics canvas(bands.get());
        Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0)), blue(Gdiplus::Color(255, 0, 0, 255)),
            green(Gdiplus::Color(255, 0, 255, 0));
        canvas.FillRectangle(&red, 0, 0, 100, 15);
        canvas.FillRectangle(&blue, 0, 15, 100, 70);
        canvas.FillRectangle(&green, 0, 85, 100, 15);
    }
    const std::string picturePath = scene.folder / "Pictures/bands.png";
    ASSERT_TRUE(KGraphic::SaveBitmap(*bands, picturePath));

    const std::string relative = MakeFolder(scene.folder, "Themes/Relative");
    ASSERT_TRUE(
        CopyFileW(Win::toWide(picturePath).c_str(), Win::toWide(relative + "pic.png").c_str(), FALSE));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(relative + "theme.json",
                                         "\xEF\xBB\xBF{\"information\":{\"backgroundSrc\":\"pic.png\"}}"));
    const std::string absolute = MakeFolder(scene.folder, "Themes/Absolute");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(absolute + "theme.json",
                                         Json{{"information", {{"backgroundSrc", picturePath}}}}.dump()));
    const std::string broken = MakeFolder(scene.folder, "Themes/Broken");
    // A "picture" that cannot be decoded, so the renderer must fall back to the theme colour.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(broken + "pic.png", "not a picture"));
    ASSERT_TRUE(
        FileIO::WriteBytesAtomic(broken + "theme.json", "{\"information\":{\"backgroundSrc\":\"pic.png\"}}"));
    const std::string plain = MakeFolder(scene.folder, "Themes/Plain");

    scene.start(relative);
    ASSERT_TRUE(scene.quellon->waitWindow());
    const struct {
        const std::string& folder;
        bool picture;
    } cases[] = {{relative, true}, {absolute, true}, {broken, false}, {plain, false}, {relative, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        if (n > 0) {
            Win::KSystem::SendCopyDataMsgByHWND(scene.quellon->waitWindow(), "theme.load:" + c.folder);
            // The test expects exactly n "theme" events after the n-th switch, with none for the
            // start folder.
            ASSERT_EQ(Themes(*scene.quellon, n).size(), static_cast<std::size_t>(n));
        }
        const Picture frame = scene.frame("frame" + std::to_string(n++) + ".png");
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        if (c.picture) {
            // Four points 4 px inside the corners plus the centre; any of them red, green or dark
            // would show stretching or side bars.
            for (const auto& [x, y] : {std::pair{4, 4},
                                       {kWidth - 5, 4},
                                       {4, kHeight - 5},
                                       {kWidth - 5, kHeight - 5},
                                       {kWidth / 2, kHeight / 2}})
                EXPECT_TRUE(Near(frame.at(x, y), kBlue, 24)) << x << "," << y << " " << Hex(frame.at(x, y));
        } else {
            EXPECT_EQ(Hex(frame.at(kWidth / 2, kHeight / 2)), Hex(ExpectedThemeColour(c.folder)));
        }
    }

    // Unasked, the window draws a burst's last theme once the switches pause: its picture is read.
    const std::size_t readBefore = scene.quellon->events("picture").size();
    // Sent back to back without waiting. Only the last folder, relative, has to end with its
    // picture being read; the loop below waits for that "picture" event.
    for (const std::string* folder : {&absolute, &plain, &relative})
        Win::KSystem::SendCopyDataMsgByHWND(scene.quellon->waitWindow(), "theme.load:" + *folder);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::vector<Json> read;
    do {
        std::this_thread::sleep_for(20ms);
        read = scene.quellon->events("picture");
    } while ((read.size() == readBefore || read.back()["file"] != relative + "pic.png") &&
             std::chrono::steady_clock::now() < deadline);
    ASSERT_GT(read.size(), readBefore) << "no picture was read after the burst";
    EXPECT_EQ(read.back()["file"], relative + "pic.png");
}

namespace {

// A window of the engine's main class in this test, recording message 0x2340.
class EngineWindow {
public:
    // In later loop cases RegisterClassW fails, since the class already exists, but the class
    // registered first remains, so CreateWindowExW still succeeds.
    EngineWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &EngineWindow::proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TfrmLMVMain";
        RegisterClassW(&wc);
        m_window.reset(CreateWindowExW(0, L"TfrmLMVMain", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr));
        // The list is static because proc has no per-object state; clearing it here makes each
        // case start counting from zero.
        s_received.clear();
    }
    HWND handle() const { return m_window.get(); }

    // The wParam of every 0x2340 received so far, once `count` arrived (messages pumped meanwhile).
    std::vector<WPARAM> waitFor(std::size_t count, int timeoutMs = 5000) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (s_received.size() < count && std::chrono::steady_clock::now() < deadline) {
            // Waits up to 20 ms for any input, then drains the queue. Pumping here also lets a
            // message sent from another process reach proc, which the "send" case relies on.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
        }
        return s_received;
    }

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Only messages with lParam 0 are recorded; the wParam values are the fullscreen states
        // passed on.
        if (message == kFullscreenMessage && lParam == 0)
            s_received.push_back(wParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    Win::UniqueWindow m_window;
    // `inline` lets the static vector be defined inside the class.
    static inline std::vector<WPARAM> s_received;
};

} // namespace

TEST(Fendrix, PassesFullscreenChangesToTheEngineWindowPostedSentOrByTimeline) {
    const struct {
        const char* name;
        Json sidecar;
        bool byVerb;
    } cases[] = {{"post", Json::object(), true},
                 {"send", {{"send", true}}, true},
                 {"timeline",
                  {{"timeline", {{{"atMs", 100}, {"present", 1}}, {{"atMs", 400}, {"present", 0}}}}},
                  false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineWindow engine;
        ASSERT_TRUE(engine.handle());
        RecorderFolder folder;
        RecorderProcess fendrix(
            PlaceBuilt(folder, L"fixtures\\fendrix\\Fendrix.exe", "Res/Lib/Fendrix.exe", c.sidecar),
            Text(engine.handle()));
        const auto target = fendrix.waitFor("target");
        ASSERT_TRUE(target);
        EXPECT_EQ((*target)["class"], "TfrmLMVMain");
        EXPECT_EQ((*target)["isWindow"], true);
        if (c.byVerb) {
            EXPECT_TRUE(SendFixtureControl("Fendrix", fendrix.pid(), "fullscreen:1"));
            EXPECT_TRUE(SendFixtureControl("Fendrix", fendrix.pid(), "fullscreen:0"));
            // An argument other than 0 or 1 is refused and nothing is passed on, so exactly two
            // messages are expected below.
            EXPECT_FALSE(SendFixtureControl("Fendrix", fendrix.pid(), "fullscreen:2"));
        }
        // Both values must arrive in order as wParam 1 then 0, whether they were posted, sent or
        // triggered by the timeline.
        EXPECT_EQ(engine.waitFor(2), (std::vector<WPARAM>{1, 0}));
        const auto sends = fendrix.waitForCount("send", 2, 2000);
        ASSERT_EQ(sends.size(), 2u);
        for (const Json& send : sends) {
            EXPECT_EQ(send["message"], kFullscreenMessage);
            // result=true for both sends is checked alike in every case, including the posted one.
            EXPECT_EQ(send["result"], true);
        }
        EXPECT_TRUE(SendFixtureControl("Fendrix", fendrix.pid(), "exit"));
        EXPECT_TRUE(fendrix.waitExit(5000));
    }
}
