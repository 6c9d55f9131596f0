// The designer's web preview against the web renderer stand-in, started as the designer starts it
// from its program folder on a page, embedded in the preview's plweb, and plweb's capture stored
// as the page's still; run as the designer runs it, modal, until the keyboard's Enter reaches
// "Done".
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/WideText.h"
#include "designer/win/PreviewWindowWin.h"
#include "designer/win/WebPreviewWin.h"
#include "kit/ui/NativeHost.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Layout.h"
#include "kit/win32/Program.h"
#include "shared/FileIO.h"
#include "tests/shared/win/RecorderFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using RecorderFixture::Event;
using RecorderFixture::Json;
using RecorderFixture::RecorderFolder;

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

std::string Number(HWND window) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

// The designer's main window, which owns the preview.
class OwnerWindow {
public:
    OwnerWindow() {
        m_window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    }
    ~OwnerWindow() { DestroyWindow(m_window); }
    HWND handle() const { return m_window; }

private:
    HWND m_window = nullptr;
};

class WebPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program = kit::win32::Program::create(kit::win32::Ole::Off);
        ASSERT_TRUE(m_program);
        ASSERT_TRUE(m_owner.handle());
        m_project = m_folder / "Projects\\Web Page\\";
        m_page = m_project + "page.html";
        FileIO::CreateDirectoryTree(m_project);
        FileIO::WriteBytesAtomic(m_page, "<html></html>");
    }

    DesignerWin::PreviewPlace place() const {
        return {reinterpret_cast<std::uintptr_t>(m_owner.handle()), m_folder / "", m_project};
    }

    static bool processEnded(DWORD pid) {
        const Win::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
        return !process || WaitForSingleObject(process.get(), kWaitMs) == WAIT_OBJECT_0;
    }

    std::unique_ptr<kit::win32::Program> m_program;
    RecorderFolder m_folder;
    OwnerWindow m_owner;
    std::string m_project;
    std::string m_page;
};

TEST_F(WebPreviewTest, TheWebRendererShowsInPlwebAndDoneStoresThePagesStill) {
    PlacePelliton(m_folder, {{"color", {0, 160, 90}}, {"announceDelayMs", 300}});
    DesignerWin::TFrmWebPreview frm(*m_program, place(), m_page);
    wchar_t windowClass[64] = {};
    GetClassNameW(frm.handle(), windowClass, 64);
    EXPECT_EQ(Win::fromWide(windowClass), "FMTFrmWebPreview");
    ASSERT_EQ(frm.FormShow(), ChildProgram::Started::Yes);
    const DWORD pid = frm.rendererProcessId();

    // Below the 52-high top panel, plweb takes the rest of the work area; the busy indicator
    // turns in its middle until the renderer's window comes.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = work.right - work.left;
    const int height = work.bottom - work.top - 52;
    EXPECT_EQ(frm.plweb->size(), (kit::SizeF{static_cast<float>(width), static_cast<float>(height)}));
    EXPECT_TRUE(frm.aniBusy->isVisibleInTree());
    EXPECT_TRUE(frm.aniBusy->isSpinning());
    EXPECT_EQ(frm.aniBusy->absoluteRect().left + frm.aniBusy->width() / 2, width / 2.0f);
    EXPECT_FALSE(frm.hostWeb->isVisible());

    // The command line byte for byte, and how the stand-in reads it.
    const auto start = RecorderFixture::WaitForEvents({m_folder / "fixture-log"}, Event("start"), 1, kWaitMs);
    ASSERT_EQ(start.size(), 1u);
    const std::string raw = start[0].value("raw", "");
    const std::string expected = Number(frm.handle()) + " 0 0 1 \"" + m_page + "\" \"" + m_project + "\" " +
                                 std::to_string(width) + " " + std::to_string(height);
    ASSERT_GE(raw.size(), expected.size()) << raw;
    EXPECT_EQ(raw.substr(raw.size() - expected.size()), expected) << raw;
    const auto page = RecorderFixture::WaitForEvents({m_folder / "fixture-log"}, Event("page"), 1, kWaitMs);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_TRUE(page[0].value("pageExists", false));
    EXPECT_TRUE(page[0].value("projectExists", false));

    // "BgCoreHandle" puts the stand-in's window into plweb, filling it, in place of the busy
    // indicator; the form comes to the front with the keyboard on "Done".
    ASSERT_TRUE(m_program->dispatcher().yieldUntil([&] { return frm.PellitonHandle() != 0; }, kWaitMs));
    const HWND renderer = reinterpret_cast<HWND>(frm.PellitonHandle());
    DWORD owner = 0;
    GetWindowThreadProcessId(renderer, &owner);
    EXPECT_EQ(owner, pid);
    EXPECT_EQ(GetAncestor(renderer, GA_PARENT), frm.plwebWindow());
    EXPECT_TRUE(GetWindowLongPtrW(renderer, GWL_STYLE) & WS_CHILD);
    m_program->dispatcher().waitPumping(200); // the form places plweb's window after a paint
    RECT rect{};
    GetWindowRect(renderer, &rect);
    EXPECT_EQ(rect.left, work.left);
    EXPECT_EQ(rect.top, work.top + 52);
    EXPECT_EQ(rect.right - rect.left, width);
    EXPECT_EQ(rect.bottom - rect.top, height);
    EXPECT_FALSE(frm.aniBusy->isVisible());
    EXPECT_FALSE(frm.aniBusy->isSpinning());
    EXPECT_EQ(frm.form().focused(), frm.top.btDone);
    EXPECT_EQ(GetForegroundWindow(), frm.handle());

    // "Done": plweb's screen area becomes the page's still, and the web renderer ends. (Wine
    // does not put another process's child window on the screen, so the pixels are not checked.)
    frm.top.btDone->activate();
    EXPECT_TRUE(processEnded(pid));
    EXPECT_EQ(frm.savedFn, m_project + "page.html.jpg");
    const auto bytes = FileIO::ReadBytes(frm.savedFn);
    ASSERT_TRUE(bytes);
    const auto still = m_program->codec().decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(still.bitmap) << still.error;
    EXPECT_EQ(still.bitmap->width(), width);
    EXPECT_EQ(still.bitmap->height(), height);
}

// Without the web renderer the preview stays empty, its indicator turning; "Done" still stores
// the empty panel.
TEST_F(WebPreviewTest, WithoutTheWebRendererDoneStoresTheEmptyPanel) {
    DesignerWin::TFrmWebPreview frm(*m_program, place(), m_page);
    EXPECT_EQ(frm.FormShow(), ChildProgram::Started::NoProgram);
    EXPECT_TRUE(frm.aniBusy->isSpinning());
    frm.top.btDone->activate();
    EXPECT_EQ(frm.savedFn, m_project + "page.html.jpg");
    EXPECT_TRUE(FileIO::FileExists(frm.savedFn));
}

// The preview as the designer runs it: modal to its owner until Enter, once the web renderer's
// window is in the preview, reaches "Done" (from a timer of the modal loop). A preview still open
// well after that, or a renderer that never came, is closed, so the test ends either way.
struct ModalKeys {
    static constexpr int kTickMs = 100;
    static inline DWORD rendererPid = 0;
    static inline int ticks = 0;
    static inline int enterTick = 0;

    static HWND RendererIn(HWND preview) {
        HWND found = nullptr;
        EnumChildWindows(
            preview,
            [](HWND w, LPARAM p) -> BOOL {
                wchar_t name[32] = {};
                GetClassNameW(w, name, 32);
                if (std::wstring_view(name) != L"TFrmWeb")
                    return TRUE;
                *reinterpret_cast<HWND*>(p) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
        ++ticks;
        const HWND preview = FindWindowW(L"FMTFrmWebPreview", nullptr);
        if (enterTick != 0 || ticks * kTickMs > kWaitMs) {
            if (preview && (ticks - enterTick) * kTickMs < 3000 && ticks * kTickMs <= kWaitMs)
                return;
            KillTimer(nullptr, id);
            if (preview)
                PostMessageW(preview, WM_CLOSE, 0, 0);
            return;
        }
        const HWND renderer = preview ? RendererIn(preview) : nullptr;
        if (!renderer)
            return;
        GetWindowThreadProcessId(renderer, &rendererPid);
        enterTick = ticks;
        PostMessageW(preview, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageW(preview, WM_KEYUP, VK_RETURN, 0xC0000001);
    }
};

TEST_F(WebPreviewTest, ThePreviewRunsModalUntilEnterReachesDone) {
    PlacePelliton(m_folder, {{"announceDelayMs", 100}});
    SetTimer(nullptr, 0, ModalKeys::kTickMs, &ModalKeys::tick);
    EXPECT_TRUE(DesignerWin::RunWebPreview(*m_program, place(), m_page));
    ASSERT_NE(ModalKeys::rendererPid, 0u) << "the web renderer never showed in the preview";
    EXPECT_TRUE(processEnded(ModalKeys::rendererPid));
    EXPECT_TRUE(FileIO::FileExists(m_project + "page.html.jpg"));
    EXPECT_TRUE(IsWindowEnabled(m_owner.handle())); // the owner works again after the modal run
    EXPECT_FALSE(FindWindowW(L"FMTFrmWebPreview", nullptr));
}

} // namespace
