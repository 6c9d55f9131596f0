#include "designer/win/RendererHostWin.h"

#include "base/win/WideText.h"
#include "designer/DesignerCommands.h"
#include "designer/HostGeometry.h"
#include "shared/FileIO.h"
#include "shared/RendererArgs.h"
#include "shared/win/ChildJob.h"
#include "shared/win/CopyData.h"
#include "shared/win/KSystem.h"
#include "shared/win/MorvaneUnt.h"

#include <shellapi.h>

namespace DesignerWin {

namespace {

// How long an ended renderer may take to go, so a restarted one never meets the old window.
constexpr DWORD kEndWaitMs = 3000;

// The engine's main window class (FindWindow compares classes without regard to case).
constexpr wchar_t kEngineWindowClass[] = L"TFrmLMVMain";
constexpr std::string_view kEnginePrograms[] = {"Lumivo.exe", "Vantrell.exe"};

HWND ToHwnd(std::uintptr_t window) {
    return reinterpret_cast<HWND>(window);
}

// The shell's "open" of program with parameters, shown normally, in the program's folder; the
// process handle when it started (null also when the shell handed it to a running instance).
// Only for programs that must outlive the designer.
Win::UniqueKernelHandle OpenWithShell(const std::string& program, std::string_view parameters) {
    const std::wstring file = Win::toWide(program);
    const std::wstring args = Win::toWide(parameters);
    const std::wstring folder = Win::toWide(program.substr(0, program.find_last_of("\\/") + 1));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = args.empty() ? nullptr : args.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        return Win::UniqueKernelHandle();
    return Win::UniqueKernelHandle(info.hProcess);
}

} // namespace

void AdoptAsChild(HWND window, HWND parent) {
    // A child window proper: without WS_CHILD the system keeps treating it as top-level.
    SetWindowLongPtrW(window, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    SetParent(window, parent);
}

// --- JobProcesses

bool JobProcesses::programExists(const std::string& program) {
    return FileIO::FileExists(program);
}

std::uint32_t JobProcesses::start(const std::string& program, const std::string& parameters) {
    auto child = Win::ChildJob::RunExe(program, parameters, SW_SHOWNORMAL);
    if (!child)
        return 0;
    m_started[child->id] = std::move(child->process);
    return child->id;
}

void JobProcesses::end(std::uint32_t processId) {
    const auto found = m_started.find(processId);
    if (found == m_started.end())
        return;
    const HANDLE process = found->second.get();
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, kEndWaitMs);
    }
    m_started.erase(found);
}

std::uint32_t JobProcesses::processOfWindow(std::uintptr_t window) {
    DWORD id = 0;
    if (window != 0 && IsWindow(ToHwnd(window)))
        GetWindowThreadProcessId(ToHwnd(window), &id);
    return id;
}

// --- CopyDataPoster

void CopyDataPoster::post(std::uintptr_t window, std::string text) {
    m_worker.post([window, text = std::move(text)] {
        Win::KSystem::SendCopyDataMsgByHWNDWithin(ToHwnd(window), text, kSendTimeoutMs);
    });
}

// --- RendererHost

RendererHost::RendererHost(HWND host, kit::Dispatcher& dispatcher, HostEvents events)
    : m_host(host), m_dispatcher(dispatcher), m_events(std::move(events)), m_renderer(m_processes, m_poster) {
}

RendererHost::~RendererHost() {
    m_liveness.end();
    m_renderer.end();
}

ChildProgram::Started RendererHost::start(const std::string& program, std::string_view dataFolder,
                                          std::string_view projectFolder) {
    const std::string parameters =
        RendererArgs::ForDesigner({reinterpret_cast<std::uintptr_t>(m_host), dataFolder, projectFolder});
    return m_renderer.restart(program, parameters);
}

DesignCore::Sent RendererHost::send(std::string text) {
    return m_renderer.send(std::move(text));
}

LRESULT RendererHost::receive(LPARAM lParam) {
    const auto command = Win::CopyData::ReadCopyData(lParam);
    if (!command)
        return TRUE;
    switch (DesignerCommands::ForHost(*command)) {
    case DesignerCommands::HostCommand::CoreHandle:
        m_dispatcher.post(m_liveness.token(), [this, param = command->param] { embed(param); });
        break;
    case DesignerCommands::HostCommand::MakePreview:
        if (m_events.makePreview)
            m_dispatcher.post(m_liveness.token(), m_events.makePreview);
        break;
    case DesignerCommands::HostCommand::Ignored:
        break;
    }
    return TRUE;
}

void RendererHost::embed(std::string_view coreHandleParam) {
    if (m_renderer.coreHandle(coreHandleParam) != ChildProgram::Announced::Taken)
        return;
    AdoptAsChild(rendererWindow(), m_host);
    fitRenderer();
    m_renderer.send(std::string(DesignerCommands::kUpdateScreenSize));
    if (m_events.embedded)
        m_events.embedded();
}

void RendererHost::fitRenderer() {
    const HWND window = rendererWindow();
    if (!window)
        return;
    RECT client{};
    GetClientRect(m_host, &client);
    const kit::Rect place = HostGeometry::ArrangeHost(client.right, client.bottom).renderer;
    SetWindowPos(window, nullptr, place.left, place.top, place.width(), place.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

HWND RendererHost::rendererWindow() const {
    return ToHwnd(m_renderer.window());
}

// --- MainWindowChannel

LRESULT MainWindowChannel::receive(LPARAM lParam) {
    const auto command = Win::CopyData::ReadCopyData(lParam);
    if (!command)
        return TRUE;
    const kit::AliveToken alive = m_liveness.token();
    const MainWindowEvents& on = m_events;
    switch (DesignerCommands::ForMainWindow(*command)) {
    case DesignerCommands::MainWindowCommand::ShowMsg:
        if (on.showMsg)
            m_dispatcher.post(alive, [&on, text = command->param] { on.showMsg(text); });
        break;
    case DesignerCommands::MainWindowCommand::MakePreview:
        if (on.makePreview)
            m_dispatcher.post(alive, on.makePreview);
        break;
    case DesignerCommands::MainWindowCommand::WorkshopTitles:
        if (on.workshopTitles)
            m_dispatcher.post(alive, on.workshopTitles);
        break;
    case DesignerCommands::MainWindowCommand::PreviewDownloaded:
        if (on.previewDownloaded)
            m_dispatcher.post(alive, [&on, id = command->param] { on.previewDownloaded(id); });
        break;
    case DesignerCommands::MainWindowCommand::Ignored:
        break;
    }
    return TRUE;
}

// --- The engine

HWND FindEngineWindow() {
    if (const HWND window = FindWindowW(kEngineWindowClass, nullptr))
        return window;
    return MorvaneUnt::FindDesktopChildWindow(Win::fromWide(kEngineWindowClass));
}

EngineReached SendToEngine(std::string_view programFolder, std::string_view command, bool mayStart) {
    if (const HWND engine = FindEngineWindow()) {
        Win::KSystem::SendCopyDataMsgByHWND_Thread(engine, command);
        return EngineReached::Sent;
    }
    if (!mayStart)
        return EngineReached::NotFound;
    const std::string folder = FileIO::WithTrailingDelimiter(programFolder);
    for (const std::string_view name : kEnginePrograms) {
        const std::string program = folder + std::string(name);
        if (!FileIO::FileExists(program))
            continue;
        // The engine ends on its own; the designer keeps no hold on it.
        OpenWithShell(program, DesignerCommands::EngineArgument(command));
        return EngineReached::Started;
    }
    return EngineReached::NotFound;
}

} // namespace DesignerWin
