#include "designer/win/TessaryShellWin.h"

#include "designer/DesignerCommands.h"
#include "designer/HostGeometry.h"
#include "designer/win/PreviewWindowWin.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/MainLoop.h"
#include "kit/win32/NativeViews.h"
#include "shared/KPath.h"
#include "shared/uCfg.h"
#include "shared/win/KSystem.h"

#include <utility>

namespace DesignerWin {

namespace {

constexpr wchar_t kHostWindowClass[] = L"TessaryRendererHost";
const std::string kRendererProgram = "Quellon\\Quellon.exe"; // below the program folder

// The host's WM_COPYDATA goes to the RendererHost kept in the window's user data.
LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_COPYDATA)
        if (auto* host = reinterpret_cast<RendererHost*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            return host->receive(lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterHostClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = HostProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(80, 80, 80));
    wc.lpszClassName = kHostWindowClass;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

TessaryShell::TessaryShell(kit::win32::Program& program) : m_program(program) {}

std::unique_ptr<TessaryShell> TessaryShell::create(kit::win32::Program& program,
                                                   const Tessary::TessarySetting& setting) {
    std::unique_ptr<TessaryShell> shell(new TessaryShell(program));
    shell->m_form = std::make_unique<Tessary::TFrmTessary>(program.services(), program.dialogs(), *shell,
                                                           *shell, setting);
    kit::win32::attachNativeViews(shell->m_form->form());
    // Shown maximised; restored, the window covers the work area.
    RECT workArea{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0))
        shell->m_form->form().setBounds({workArea.left, workArea.top, workArea.right, workArea.bottom});
    if (!shell->makeHostWindow())
        return nullptr;
    TessaryShell* self = shell.get();
    kit::Form& form = shell->m_form->form();
    shell->m_channel = std::make_unique<MainWindowChannel>(
        program.dispatcher(),
        MainWindowEvents{[self](std::string text) {
                             self->m_form->DoMainWindowCommand({"showMsg", std::move(text)});
                         },
                         [self] {
                             self->m_form->DoMainWindowCommand({"makePreview", ""});
                         },
                         {},
                         {}});
    auto& window = kit::win32::FormWindow::of(form);
    shell->m_menuBar = std::make_unique<kit::win32::MenuBar>(reinterpret_cast<HWND>(form.window().handle()));
    shell->m_form->FillMainMenu(shell->m_menuBar->menu());
    window.onMessage = [self](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (self->m_menuBar && self->m_menuBar->handleMessage(message, wParam, lParam)) {
            result = 0;
            return true;
        }
        if (message == WM_COPYDATA) {
            result = self->m_channel->receive(lParam);
            return true;
        }
        return false;
    };
    // The last window of the process: once it may close, the program ends.
    auto question = std::move(form.onCloseQuery);
    form.onCloseQuery = [question = std::move(question)](kit::Form& f, kit::CloseQueryEvent& e) {
        if (question)
            question(f, e);
        if (e.canClose)
            kit::win32::quitMainLoop(0);
    };
    return shell;
}

bool TessaryShell::makeHostWindow() {
    if (!RegisterHostClass())
        return false;
    const HWND parent = reinterpret_cast<HWND>(m_form->form().window().handle());
    m_hostWindow = CreateWindowExW(0, kHostWindowClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 1, 1, parent,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_hostWindow)
        return false;
    HostEvents events;
    events.embedded = [this] {
        m_form->setDesignAreaReady(true);
        ShowWindow(m_hostWindow, SW_SHOWNA);
        PlaceRendererHost();
    };
    events.makePreview = [this] { m_form->DoMainWindowCommand({"makePreview", ""}); };
    m_host = std::make_unique<RendererHost>(m_hostWindow, m_program.dispatcher(), std::move(events));
    SetWindowLongPtrW(m_hostWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_host.get()));
    return true;
}

TessaryShell::~TessaryShell() {
    if (m_hostWindow)
        SetWindowLongPtrW(m_hostWindow, GWLP_USERDATA, 0);
    m_host.reset(); // ends the renderer
    if (m_hostWindow)
        DestroyWindow(m_hostWindow);
}

void TessaryShell::open(const std::string& projectFolder) {
    kit::Form& form = m_form->form();
    form.show();
    ShowWindow(reinterpret_cast<HWND>(form.window().handle()), SW_MAXIMIZE);
    m_form->setDesignAreaReady(false);
    m_program.dispatcher().processPending();
    if (projectFolder.empty())
        return;
    m_form->LoadTheme(projectFolder);
    RestartRenderer();
}

DesignCore::Sent TessaryShell::send(std::string text) {
    return m_host->send(std::move(text));
}

void TessaryShell::SendCmdToMainApp(const std::string& text, bool mayStart) {
    SendToEngine(KPath::AppPath, text, mayStart);
}

void TessaryShell::ShowDesktop() {
    Win::KSystem::ToggleDesktop();
}

void TessaryShell::StartDesigner(const std::string& argument) {
    Win::KSystem::RunExe(KPath::AppExeFilePath, argument, SW_SHOWNORMAL);
}

void TessaryShell::OpenFolder(const std::string& folder) {
    Win::KSystem::OpenPath(folder, SW_SHOWNORMAL);
}

void TessaryShell::OpenFile(const std::string& file) {
    Win::KSystem::OpenPath(file, SW_SHOWNORMAL);
}

void TessaryShell::RestartRenderer() {
    if (m_form->ProjectPath().empty())
        return;
    m_form->setDesignAreaReady(false);
    m_host->start(KPath::AppPath + kRendererProgram, uCfg::DataPath, m_form->ProjectPath());
}

void TessaryShell::PreviewBackground(Tessary::BackgroundPreview kind, const std::string& file) {
    const PreviewPlace place{m_form->form().window().handle(), KPath::AppPath, m_form->ProjectPath()};
    if (kind == Tessary::BackgroundPreview::Video)
        RunVideoPreview(place, file, m_program.codec());
    else
        RunWebPreview(place, file, m_program.dispatcher(), m_program.codec());
}

// The host at the screen's aspect, centred in the design area (dips, form coordinates), in the
// form's client pixels.
void TessaryShell::PlaceRendererHost() {
    if (!m_hostWindow || !m_form)
        return;
    const kit::RectF area = m_form->designRect();
    const kit::Rect design{static_cast<int>(area.left), static_cast<int>(area.top),
                           static_cast<int>(area.right), static_cast<int>(area.bottom)};
    const kit::Rect host = HostGeometry::ToPhysical(
        HostGeometry::HostBounds(design, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)),
        m_form->form().scale());
    if (host == m_hostBounds)
        return;
    m_hostBounds = host;
    MoveWindow(m_hostWindow, host.left, host.top, host.width(), host.height(), TRUE);
    if (m_host && m_host->rendererWindow()) {
        m_host->fitRenderer();
        m_host->send(std::string(DesignerCommands::kUpdateScreenSize));
    }
}

} // namespace DesignerWin
