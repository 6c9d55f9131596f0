// The designer's web preview against the web renderer stand-in, started as the designer starts it
// from its program folder, embedded in a preview panel of the test's own, and the panel's capture
// stored as the page's still.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/WideText.h"
#include "designer/win/PreviewWindowWin.h"
#include "designer/win/WebPreviewWin.h"
#include "kit/win32/Program.h"
#include "shared/FileIO.h"
#include "shared/RendererArgs.h"
#include "tests/shared/win/RecorderFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using RecorderFixture::Event;
using RecorderFixture::Json;
using RecorderFixture::RecorderFolder;

constexpr int kTopPanelHeight = 52;
constexpr int kPanelWidth = 480;
constexpr int kPanelHeight = 270;
constexpr int kWaitMs = 10000;

// A copy of the built web renderer stand-in as "<folder>\pelliton.exe" with its sidecar.
std::string PlacePelliton(const RecorderFolder& folder, const Json& sidecar) {
    wchar_t source[MAX_PATH] = {};
    GetFullPathNameW(L"fixtures\\pelliton\\pelliton.exe", MAX_PATH, source, nullptr);
    const std::string exe = folder / "pelliton.exe";
    CopyFileW(source, Win::toWide(exe).c_str(), FALSE);
    FileIO::WriteBytesAtomic(folder / "pelliton.fixture.json", sidecar.dump());
    return exe;
}

// The preview form: a top-level window whose WM_COPYDATA goes to the WebPreviewHost in its user
// data, with the panel below its top panel.
class PreviewWindow {
public:
    PreviewWindow() {
        static const ATOM registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &PreviewWindow::procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = L"DesignerTestWebPreview";
            return RegisterClassW(&wc);
        }();
        (void)registered;
        m_window = CreateWindowExW(WS_EX_TOPMOST, L"DesignerTestWebPreview", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                   0, 0, kPanelWidth, kTopPanelHeight + kPanelHeight, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        m_panel = CreateWindowExW(0, L"DesignerTestWebPreview", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                  kTopPanelHeight, kPanelWidth, kPanelHeight, m_window, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    }
    ~PreviewWindow() { DestroyWindow(m_window); }
    HWND handle() const { return m_window; }
    HWND panel() const { return m_panel; }
    void route(DesignerWin::WebPreviewHost* host) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COPYDATA)
            if (auto* host =
                    reinterpret_cast<DesignerWin::WebPreviewHost*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
                return host->receive(lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
    HWND m_panel = nullptr;
};

class WebPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program = kit::win32::Program::create(kit::win32::Ole::Off);
        ASSERT_TRUE(m_program);
        ASSERT_TRUE(m_window.handle() && m_window.panel());
        m_project = m_folder / "Projects\\Web Page\\";
        m_page = m_project + "page.html";
        FileIO::CreateDirectoryTree(m_project);
        FileIO::WriteBytesAtomic(m_page, "<html></html>");
        m_host = std::make_unique<DesignerWin::WebPreviewHost>(m_window.handle(), m_window.panel(), 1.0,
                                                                m_program->dispatcher());
        m_window.route(m_host.get());
    }
    void TearDown() override {
        m_window.route(nullptr);
        m_host.reset();
    }

    bool waitEmbedded() {
        return m_program->dispatcher().yieldUntil([&] { return m_host->rendererWindow() != nullptr; }, kWaitMs);
    }

    static bool processEnded(DWORD pid) {
        const Win::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
        return !process || WaitForSingleObject(process.get(), kWaitMs) == WAIT_OBJECT_0;
    }

    std::unique_ptr<kit::win32::Program> m_program;
    RecorderFolder m_folder;
    PreviewWindow m_window;
    std::string m_project;
    std::string m_page;
    std::unique_ptr<DesignerWin::WebPreviewHost> m_host;
};

TEST_F(WebPreviewTest, StartsTheWebRendererEmbedsItInThePanelAndStoresThePagesStill) {
    PlacePelliton(m_folder, {{"color", {0, 160, 90}}, {"announceDelayMs", 200}});
    ASSERT_EQ(m_host->start(m_folder / "", m_page, m_project), ChildProgram::Started::Yes);

    // The command line exactly as the designer writes it, and how the stand-in reads it.
    const auto start = RecorderFixture::WaitForEvents({m_folder / "fixture-log"}, Event("start"), 1, kWaitMs);
    ASSERT_EQ(start.size(), 1u);
    const std::string raw = start[0].value("raw", "");
    const std::string expected = RendererArgs::ForWebPreview(
        {reinterpret_cast<std::uintptr_t>(m_window.handle()), m_page, m_project, kPanelWidth, kPanelHeight});
    EXPECT_EQ(raw.substr(raw.size() - std::min(raw.size(), expected.size())), expected) << raw;
    const auto page = RecorderFixture::WaitForEvents({m_folder / "fixture-log"}, Event("page"), 1, kWaitMs);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_TRUE(page[0].value("pageExists", false));
    EXPECT_TRUE(page[0].value("projectExists", false));

    // "BgCoreHandle" puts the stand-in's window into the panel, filling it.
    ASSERT_TRUE(waitEmbedded());
    const HWND renderer = m_host->rendererWindow();
    DWORD owner = 0;
    GetWindowThreadProcessId(renderer, &owner);
    const DWORD pid = owner;
    EXPECT_NE(pid, GetCurrentProcessId());
    EXPECT_EQ(GetAncestor(renderer, GA_PARENT), m_window.panel());
    EXPECT_TRUE(GetWindowLongPtrW(renderer, GWL_STYLE) & WS_CHILD);
    RECT rect{};
    GetWindowRect(renderer, &rect);
    MapWindowPoints(nullptr, m_window.panel(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right - rect.left, kPanelWidth);
    EXPECT_EQ(rect.bottom - rect.top, kPanelHeight);

    // "Done": the panel's screen area becomes the page's still, and the web renderer ends. (Wine
    // does not put another process's child window on the screen, so the pixels are not checked.)
    ASSERT_TRUE(m_host->done(m_program->codec()));
    EXPECT_TRUE(processEnded(pid));
    EXPECT_EQ(m_host->stillFile(), m_project + "page.html.jpg");
    const auto bytes = FileIO::ReadBytes(m_host->stillFile());
    ASSERT_TRUE(bytes);
    const auto still = m_program->codec().decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(still.bitmap) << still.error;
    EXPECT_EQ(still.bitmap->width(), kPanelWidth);
    EXPECT_EQ(still.bitmap->height(), kPanelHeight);
}

// The preview window as the designer opens it: the stand-in's window appears in its panel, and a
// click on "Done" (from a timer of the modal loop) stores the still and ends the web renderer.
struct ModalClicker {
    static inline DWORD rendererPid = 0;
    static inline int ticks = 0;

    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        const HWND preview = FindWindowW(L"LumivoBackgroundPreview", nullptr);
        const HWND panel = preview ? FindWindowExW(preview, nullptr, L"Static", nullptr) : nullptr;
        const HWND renderer = panel ? FindWindowExW(panel, nullptr, L"TFrmWeb", nullptr) : nullptr;
        const bool timedOut = ++ticks * 100 > kWaitMs;
        if (!renderer && !timedOut)
            return;
        KillTimer(nullptr, id);
        if (renderer)
            GetWindowThreadProcessId(renderer, &rendererPid);
        PostMessageW(GetDlgItem(preview, renderer ? 1 : 3), BM_CLICK, 0, 0); // "Done", else "Cancel"
    }
};

TEST_F(WebPreviewTest, ThePreviewWindowStoresThePagesStillOnDone) {
    m_window.route(nullptr);
    m_host.reset();
    PlacePelliton(m_folder, {{"announceDelayMs", 100}});
    SetTimer(nullptr, 0, 100, &ModalClicker::tick);
    const DesignerWin::PreviewPlace place{reinterpret_cast<std::uintptr_t>(m_window.handle()), m_folder / "",
                                          m_project};
    EXPECT_TRUE(DesignerWin::RunWebPreview(place, m_page, m_program->dispatcher(), m_program->codec()));
    ASSERT_NE(ModalClicker::rendererPid, 0u) << "the web renderer never showed in the preview";
    EXPECT_TRUE(processEnded(ModalClicker::rendererPid));
    EXPECT_TRUE(FileIO::FileExists(m_project + "page.html.jpg"));
    EXPECT_TRUE(IsWindowEnabled(m_window.handle())); // the owner works again after the modal run
    EXPECT_FALSE(FindWindowW(L"LumivoBackgroundPreview", nullptr));
}

} // namespace
