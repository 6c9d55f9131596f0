// The designer's renderer host against the renderer stand-in, started as the designer starts it,
// its form a child of a window of the test's own as it is of the designer's main window; and the
// designer's channel ends to its main window and to the engine (a recorder copy posing as the
// engine's window, or started as the engine program).
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/DibSurface.h"
#include "base/win/WideText.h"
#include "designer/DesignerCommands.h"
#include "designer/HostGeometry.h"
#include "designer/win/RendererHostWin.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/Label.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/Program.h"
#include "shared/FileIO.h"
#include "shared/RendererArgs.h"
#include "shared/win/KSystem.h"
#include "tests/shared/win/FixtureControl.h"
#include "tests/shared/win/RecorderFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using RecorderFixture::Event;
using RecorderFixture::Json;
using RecorderFixture::RecorderFolder;
using RecorderFixture::RecorderProcess;

constexpr int kHostWidth = 640; // not the stand-in's own size, so a fit shows, and room for the loading label
constexpr int kHostHeight = 360;
constexpr int kWaitMs = 10000;

std::string Number(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

std::string Built(const wchar_t* path) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(path, MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

// A copy of the built renderer stand-in at "<folder>\Quellon\Quellon.exe" with its sidecar.
std::string PlaceQuellon(const RecorderFolder& folder, const Json& sidecar) {
    const std::string exe = folder / "Quellon\\Quellon.exe";
    std::filesystem::create_directories(std::filesystem::path(Win::toWide(exe)).parent_path());
    CopyFileW(Win::toWide(Built(L"fixtures\\quellon\\Quellon.exe")).c_str(), Win::toWide(exe).c_str(), FALSE);
    FileIO::WriteBytesAtomic(exe.substr(0, exe.size() - 4) + ".fixture.json", sidecar.dump());
    return exe;
}

// A top-level window of the test's own: the designer's main window for the host, a target for the
// web renderer stand-in.
class TopWindow {
public:
    TopWindow() {
        static const ATOM registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"DesignerTestMain";
            return RegisterClassW(&wc);
        }();
        (void)registered;
        m_window =
            CreateWindowExW(0, L"DesignerTestMain", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                            kHostWidth, kHostHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TopWindow() { DestroyWindow(m_window); }
    HWND handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

bool IsLoading(const DesignerWin::TFrmQuellonHost& host) {
    return host.imgloading->isVisible() && host.aiLoading->isVisible();
}

class RendererHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program = kit::win32::Program::create(kit::win32::Ole::Off);
        ASSERT_TRUE(m_program);
        ASSERT_TRUE(m_main.handle());
        m_quellon = PlaceQuellon(m_folder, {{"coreHandleDelayMs", 300}, {"previewDelayMs", 50}});
        m_project = m_folder / "Projects\\Blue Sea\\";
        m_data = m_folder / "AppData\\";
        FileIO::CreateDirectoryTree(m_project);
        m_host = std::make_unique<DesignerWin::TFrmQuellonHost>(
            m_program->services(), m_main.handle(), &m_program->codec(),
            Built(L"designer\\Res\\Images\\loading.png"),
            DesignerWin::HostEvents{[this] { ++m_embedded; }, [this] { ++m_ended; },
                                    [this] { ++m_previewAsks; }});
        MoveWindow(m_host->handle(), 0, 0, kHostWidth, kHostHeight, TRUE);
        m_host->form().show();
    }
    void TearDown() override { m_host.reset(); }

    kit::Dispatcher& dispatcher() { return m_program->dispatcher(); }

    // Pumps until the host has embedded `count` renderers in all.
    bool waitEmbedded(int count) {
        return dispatcher().yieldUntil([&] { return m_embedded >= count; }, kWaitMs);
    }

    std::vector<Json> quellonEvents(std::string_view ev, std::size_t count, DWORD pid) const {
        return RecorderFixture::WaitForEvents({m_folder / "Quellon\\fixture-log"}, Event(ev, pid), count,
                                              kWaitMs);
    }

    // The texts the renderer of that process received, in order.
    std::vector<std::string> received(DWORD pid, std::size_t atLeast) const {
        std::vector<std::string> texts;
        for (const auto& line : quellonEvents("copydata", atLeast, pid))
            texts.push_back(line.value("text", ""));
        return texts;
    }

    static bool processEnded(DWORD pid) {
        const Win::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
        return !process || WaitForSingleObject(process.get(), kWaitMs) == WAIT_OBJECT_0;
    }

    std::unique_ptr<kit::win32::Program> m_program;
    RecorderFolder m_folder;
    TopWindow m_main;
    std::string m_quellon;
    std::string m_project;
    std::string m_data;
    std::unique_ptr<DesignerWin::TFrmQuellonHost> m_host;
    int m_embedded = 0;
    int m_ended = 0;
    int m_previewAsks = 0;
};

TEST_F(RendererHostTest, StartsTheRendererEmbedsItAndSendsInOrder) {
    wchar_t windowClass[64] = {};
    GetClassNameW(m_host->handle(), windowClass, 64);
    EXPECT_EQ(Win::fromWide(windowClass), "FMTFrmQuellonHost");
    EXPECT_EQ(GetAncestor(m_host->handle(), GA_PARENT), m_main.handle());

    ASSERT_EQ(m_host->LoadSorbane(m_quellon, m_data, m_project), ChildProgram::Started::Yes);
    const DWORD pid = m_host->rendererProcessId();
    ASSERT_NE(pid, 0u);
    EXPECT_TRUE(IsLoading(*m_host)); // until the renderer reports
    EXPECT_EQ(m_host->send("early.x:1"), DesignCore::Sent::Dropped);

    // The command line byte for byte: host, quoted user-data folder, quoted project, then the
    // fixed "1", "0" and the debug flag with their blanks; and how the renderer reads it.
    const auto start = quellonEvents("start", 1, pid);
    ASSERT_EQ(start.size(), 1u);
    const std::string raw = start[0].value("raw", "");
    const std::string expected = Number(m_host->handle()) + " \"" + m_folder / "AppData\\" + "\" \"" +
                                 m_folder / "Projects\\Blue Sea\\" + "\"  1   0  0";
    ASSERT_GE(raw.size(), expected.size()) << raw;
    EXPECT_EQ(raw.substr(raw.size() - expected.size()), expected) << raw;
    const auto args = quellonEvents("args", 1, pid);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_FALSE(args[0].value("engine", true));
    EXPECT_EQ(std::to_string(args[0].value("target", std::uintptr_t{0})), Number(m_host->handle()));
    EXPECT_EQ(args[0].value("dataFolder", ""), m_data);
    EXPECT_EQ(args[0].value("themeFolder", ""), m_project);

    ASSERT_TRUE(waitEmbedded(1));
    const HWND renderer = m_host->rendererWindow();
    ASSERT_TRUE(renderer);
    DWORD owner = 0;
    GetWindowThreadProcessId(renderer, &owner);
    EXPECT_EQ(owner, pid);
    EXPECT_EQ(GetAncestor(renderer, GA_PARENT), m_host->handle());
    EXPECT_TRUE(GetWindowLongPtrW(renderer, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(renderer));
    EXPECT_FALSE(m_host->imgloading->isVisible());
    EXPECT_FALSE(m_host->aiLoading->isVisible());
    RECT rect{};
    GetWindowRect(renderer, &rect);
    MapWindowPoints(nullptr, m_host->handle(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right - rect.left, kHostWidth);
    EXPECT_EQ(rect.bottom - rect.top, kHostHeight);

    constexpr int kBurst = 200;
    for (int i = 0; i < kBurst; ++i)
        EXPECT_EQ(m_host->send("particle1.speed:" + std::to_string(i)), DesignCore::Sent::Queued);
    const auto texts = received(pid, kBurst + 1);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(kBurst + 1));
    EXPECT_EQ(texts[0], DesignerCommands::kUpdateScreenSize); // after the embedding, before any edit
    for (int i = 0; i < kBurst; ++i)
        EXPECT_EQ(texts[static_cast<std::size_t>(i) + 1], "particle1.speed:" + std::to_string(i));
}

TEST_F(RendererHostTest, ReloadEndsTheOldRendererByItsIdAndEmbedsTheNewOne) {
    ASSERT_EQ(m_host->LoadSorbane(m_quellon, m_data, m_project), ChildProgram::Started::Yes);
    ASSERT_TRUE(waitEmbedded(1));
    const DWORD oldPid = m_host->rendererProcessId();
    const HWND oldWindow = m_host->rendererWindow();

    ASSERT_EQ(m_host->LoadSorbane(m_quellon, m_data, m_project), ChildProgram::Started::Yes);
    EXPECT_TRUE(processEnded(oldPid));
    EXPECT_FALSE(IsWindow(oldWindow));
    const DWORD newPid = m_host->rendererProcessId();
    EXPECT_NE(newPid, oldPid);
    // Between the restart and the new renderer's report the host is loading and nothing is sent.
    EXPECT_TRUE(IsLoading(*m_host));
    EXPECT_EQ(m_host->send("reload"), DesignCore::Sent::Dropped);

    ASSERT_TRUE(waitEmbedded(2));
    EXPECT_FALSE(IsLoading(*m_host));
    EXPECT_EQ(GetAncestor(m_host->rendererWindow(), GA_PARENT), m_host->handle());
    DWORD owner = 0;
    GetWindowThreadProcessId(m_host->rendererWindow(), &owner);
    EXPECT_EQ(owner, newPid);
    const auto texts = received(newPid, 1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], DesignerCommands::kUpdateScreenSize);
    EXPECT_EQ(m_ended, 0); // ended by the host, not by itself

    // The host's end ends the renderer too.
    m_host.reset();
    EXPECT_TRUE(processEnded(newPid));
}

TEST_F(RendererHostTest, ARendererThatEndsByItselfLeavesTheHostLoading) {
    ASSERT_EQ(m_host->LoadSorbane(m_quellon, m_data, m_project), ChildProgram::Started::Yes);
    ASSERT_TRUE(waitEmbedded(1));
    const DWORD pid = m_host->rendererProcessId();

    ASSERT_TRUE(SendFixtureControl("Quellon", pid, "exit"));
    ASSERT_TRUE(dispatcher().yieldUntil([&] { return m_ended == 1; }, kWaitMs));
    EXPECT_TRUE(IsLoading(*m_host));
    EXPECT_EQ(m_host->rendererWindow(), nullptr);
    EXPECT_EQ(m_host->rendererProcessId(), 0u);
    EXPECT_EQ(m_host->send("particle1.speed:3"), DesignCore::Sent::Dropped);

    // A reload brings a renderer back.
    ASSERT_EQ(m_host->LoadSorbane(m_quellon, m_data, m_project), ChildProgram::Started::Yes);
    ASSERT_TRUE(waitEmbedded(2));
    EXPECT_FALSE(IsLoading(*m_host));
    EXPECT_EQ(m_ended, 1);
}

// Without the renderer program the host stays as it shows itself while a renderer starts: its
// picture is left in test-output/designer-loading.png for people to look at.
TEST_F(RendererHostTest, WithoutTheRendererProgramTheHostShowsItsLoadingPicture) {
    EXPECT_EQ(m_host->LoadSorbane(m_folder / "Missing\\Quellon.exe", m_data, m_project),
              ChildProgram::Started::NoProgram);
    EXPECT_EQ(m_host->rendererProcessId(), 0u);
    EXPECT_EQ(m_host->send("reload"), DesignCore::Sent::Dropped);
    ASSERT_TRUE(IsLoading(*m_host));
    EXPECT_EQ(m_host->aiLoading->text(), "LOADING...");
    ASSERT_TRUE(m_host->imgloading->bitmap());
    const HostGeometry::LoadingLayout layout = HostGeometry::ArrangeLoading(kHostWidth, kHostHeight);
    ASSERT_LE(layout.label.bottom, kHostHeight); // the whole label in the picture taken below
    const kit::RectF picture = m_host->imgloading->absoluteRect();
    EXPECT_EQ(picture.left, static_cast<float>(layout.picture.left));
    EXPECT_EQ(picture.top, static_cast<float>(layout.picture.top));
    EXPECT_EQ(m_host->aiLoading->absoluteRect().top, static_cast<float>(layout.label.top));

    dispatcher().waitPumping(300);
    kit::win32::FormWindow::of(m_host->form()).paintNow();
    POINT origin{0, 0};
    ClientToScreen(m_host->handle(), &origin);
    Win::DibSurface shot(kHostWidth, kHostHeight);
    ASSERT_TRUE(shot.captureScreen(origin.x, origin.y));
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/designer-loading.png"));
    // The dark background around a lighter picture, and the white label below it.
    EXPECT_EQ(shot.pixel(4, 4) & 0xFFFFFF, 0x262A31u);
    const auto brightness = [&](int x, int y) {
        const std::uint32_t p = shot.pixel(x, y);
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    };
    const int centreX = (layout.picture.left + layout.picture.right) / 2;
    const int centreY = (layout.picture.top + layout.picture.bottom) / 2;
    EXPECT_GT(brightness(centreX, centreY), brightness(4, 4) + 60);
    int whiteInLabel = 0;
    for (int y = layout.label.top; y < layout.label.bottom; ++y)
        for (int x = layout.label.left; x < layout.label.right; ++x)
            whiteInLabel += brightness(x, y) > 600 ? 1 : 0;
    EXPECT_GT(whiteInLabel, 20);
}

TEST_F(RendererHostTest, ThePreviewRequestRunsAfterTheRendererWasAnsweredAndThePictureIsWritten) {
    ASSERT_EQ(m_host->LoadSorbane(m_quellon, m_data, m_project), ChildProgram::Started::Yes);
    ASSERT_TRUE(waitEmbedded(1));
    const DWORD pid = m_host->rendererProcessId();

    // The renderer's "makePreview" to its host returns before the designer acts on it.
    ASSERT_TRUE(SendFixtureControl("Quellon", pid, "ask-preview"));
    EXPECT_EQ(m_previewAsks, 0);
    ASSERT_TRUE(dispatcher().yieldUntil([&] { return m_previewAsks == 1; }, kWaitMs));

    ASSERT_EQ(m_host->send(std::string(DesignerCommands::kMakePreview)), DesignCore::Sent::Queued);
    const auto written = quellonEvents("preview_written", 1, pid);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_TRUE(written[0].value("ok", false));
    EXPECT_TRUE(FileIO::FileExists(m_project + "preview.jpg"));
}

TEST(MainWindowChannel, ReadsWithinTheByteCountAndActsOnlyAfterTheSenderWasAnswered) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    std::vector<std::string> shown;
    std::vector<std::string> previews;
    int makePreview = 0;
    DesignerWin::MainWindowChannel channel(program->dispatcher(),
                                           {[&](std::string text) { shown.push_back(std::move(text)); },
                                            [&] { ++makePreview; }, nullptr,
                                            [&](std::string id) { previews.push_back(std::move(id)); }});

    // UTF-8 payloads whose byte count ends before the buffer does: no terminator inside.
    const auto deliver = [&](std::string buffer, std::size_t count) {
        COPYDATASTRUCT data{8, static_cast<DWORD>(count), buffer.data()};
        EXPECT_EQ(channel.receive(reinterpret_cast<LPARAM>(&data)), TRUE);
    };
    deliver("showMsg:Saved and more bytes", 13);
    deliver("makePreview", 11);
    deliver("PreviewDownloaded:42|junk", 20);
    deliver("WorkshopQueryItemDetialCompleted", 32); // no handler given: nothing happens
    deliver("editTheme:C:\\T\\", 15);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(makePreview, 0);

    program->dispatcher().processPending();
    EXPECT_EQ(shown, std::vector<std::string>{"Saved"});
    EXPECT_EQ(makePreview, 1);
    EXPECT_EQ(previews, std::vector<std::string>{"42"});
}

// The engine's command reaches its running window, or starts the engine with the command quoted.
TEST(EngineCommand, ReachesTheRunningEngineOrStartsItWithTheQuotedCommand) {
    RecorderFolder folder;
    const std::string command = DesignerCommands::RunOnEngine(folder / "Projects\\Blue Sea\\");
    const std::string emptyFolder = folder / "NoEngine";
    FileIO::CreateDirectoryTree(emptyFolder);
    EXPECT_EQ(DesignerWin::SendToEngine(emptyFolder, command, true), DesignerWin::EngineReached::NotFound);

    {
        RecorderProcess engine(folder.place("Running\\Engine.exe", {{"ownClass", "TfrmLMVMain"}}));
        ASSERT_TRUE(engine.waitWindow());
        EXPECT_EQ(DesignerWin::SendToEngine(emptyFolder, command, true), DesignerWin::EngineReached::Sent);
        const auto got = engine.waitFor("copydata");
        ASSERT_TRUE(got);
        EXPECT_EQ(got->value("text", ""), command);
    }

    const std::string programFolder = folder / "Program";
    folder.place("Program\\Lumivo.exe");
    EXPECT_EQ(DesignerWin::SendToEngine(programFolder, command, false), DesignerWin::EngineReached::NotFound);
    EXPECT_EQ(DesignerWin::SendToEngine(programFolder, command, true), DesignerWin::EngineReached::Started);
    const auto started = folder.waitFor([](const Json& e) {
        return e.value("ev", "") == "start" && e.value("exe", "").find("Lumivo.exe") != std::string::npos;
    });
    ASSERT_TRUE(started);
    const std::string raw = started->value("raw", "");
    const std::string argument = DesignerCommands::EngineArgument(command);
    EXPECT_EQ(raw.substr(raw.size() - std::min(raw.size(), argument.size())), argument) << raw;
    // One argument, the folder's final "\" included, read as the engine reads it.
    const Json argv = started->value("argv_quoted", Json::array());
    ASSERT_EQ(argv.size(), 2u) << raw;
    EXPECT_EQ(argv[1], command);
}

// The web renderer stand-in as the web preview starts it: it reads the designer's command line,
// announces its window to the form and ends on "close".
TEST(WebRendererStandIn, AnnouncesItsWindowAndEndsOnClose) {
    const auto program = kit::win32::Program::create(kit::win32::Ole::Off);
    ASSERT_TRUE(program);
    TopWindow form;
    RecorderFolder folder;
    wchar_t source[MAX_PATH] = {};
    GetFullPathNameW(L"fixtures\\pelliton\\pelliton.exe", MAX_PATH, source, nullptr);
    const std::string exe = folder / "pelliton.exe";
    ASSERT_TRUE(CopyFileW(source, Win::toWide(exe).c_str(), FALSE));
    const std::string project = folder / "Blue Sea\\";
    FileIO::CreateDirectoryTree(project);
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "page.html", "<html></html>"));
    const std::string arguments = RendererArgs::ForWebPreview(
        {reinterpret_cast<std::uintptr_t>(form.handle()), project + "page.html", project, 400, 300});
    RecorderProcess web(exe, arguments);
    ASSERT_TRUE(web.started());

    const auto page = web.waitFor("page");
    ASSERT_TRUE(page);
    EXPECT_EQ(std::to_string(page->value("target", std::uintptr_t{0})), Number(form.handle()));
    EXPECT_TRUE(page->value("pageExists", false));
    EXPECT_TRUE(page->value("projectExists", false));
    EXPECT_EQ(page->value("width", 0), 400);
    EXPECT_EQ(page->value("height", 0), 300);

    // The hello reaches the form's window, naming the stand-in's own window.
    const auto window = web.waitFor("window");
    ASSERT_TRUE(window);
    ASSERT_TRUE(program->dispatcher().yieldUntil([&] { return !web.events("send").empty(); }, kWaitMs));
    const Json send = web.events("send").front();
    EXPECT_TRUE(send.value("delivered", false));
    const std::string hello = send.value("text", "");
    const auto announced = RendererArgs::AnnouncedWebWindow(hello.substr(hello.find(':') + 1));
    ASSERT_TRUE(announced);
    EXPECT_EQ(*announced, window->value("hwnd", std::uintptr_t{0}));

    ASSERT_TRUE(Win::KSystem::SendCopyDataMsgByHWNDWithin(reinterpret_cast<HWND>(*announced), "close", 5000));
    EXPECT_TRUE(web.waitExit());
}

} // namespace
