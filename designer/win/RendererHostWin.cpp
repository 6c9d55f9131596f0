#include "designer/win/RendererHostWin.h"

#include "base/win/WideText.h"
#include "designer/DesignerCommands.h"
#include "designer/HostGeometry.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/Label.h"
#include "kit/win32/FormWindow.h"
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/PictureFile.h"
#include "shared/RendererArgs.h"
#include "shared/win/ChildJob.h"
#include "shared/win/CopyData.h"
#include "shared/win/KSystem.h"
#include "shared/win/MorvaneUnt.h"

#include <shellapi.h>
#include <thread>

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

kit::RectF ToRectF(const kit::Rect& r) {
    return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
            static_cast<float>(r.bottom)};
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

// Hears when a process ends, on a thread of its own that waits for the process or for the watch's
// end. Freed, it wakes that thread and joins it, so no call meets a freed watch. (Wine's thread
// pool may still run a registered wait's callback after UnregisterWaitEx has returned.)
class JobProcesses::ExitWatch {
public:
    // exited runs on the watch's thread.
    ExitWatch(HANDLE process, std::function<void()> exited)
        : m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_thread([this, process, exited = std::move(exited)] {
              const HANDLE handles[] = {m_stop.get(), process};
              if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
                  exited();
          }) {}
    ~ExitWatch() {
        SetEvent(m_stop.get());
        m_thread.join();
    }
    ExitWatch(const ExitWatch&) = delete;
    ExitWatch& operator=(const ExitWatch&) = delete;

private:
    Win::UniqueKernelHandle m_stop;
    std::thread m_thread; // after the event it waits on
};

JobProcesses::JobProcesses(kit::Dispatcher& dispatcher) : m_dispatcher(dispatcher) {}

JobProcesses::~JobProcesses() {
    m_liveness.end();
}

bool JobProcesses::programExists(const std::string& program) {
    return FileIO::FileExists(program);
}

std::uint32_t JobProcesses::start(const std::string& program, const std::string& parameters) {
    auto child = Win::ChildJob::RunExe(program, parameters, SW_SHOWNORMAL);
    if (!child)
        return 0;
    const std::uint32_t id = child->id;
    Started& started = m_started[id];
    started.watch.reset(); // an earlier program's under this id, before the handle it waits on goes
    started.process = std::move(child->process);
    started.watch =
        std::make_unique<ExitWatch>(started.process.get(), [this, id, alive = m_liveness.token()] {
            m_dispatcher.post(alive, [this, id] { ended(id); });
        });
    return id;
}

void JobProcesses::end(std::uint32_t processId) {
    const auto found = m_started.find(processId);
    if (found == m_started.end())
        return;
    const HANDLE process = found->second.process.get();
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, kEndWaitMs);
    }
    m_started.erase(found);
}

void JobProcesses::ended(std::uint32_t processId) {
    const auto found = m_started.find(processId);
    // Ended through end() meanwhile, or the id already names a later program of ours.
    if (found == m_started.end() || WaitForSingleObject(found->second.process.get(), 0) != WAIT_OBJECT_0)
        return;
    m_started.erase(found);
    if (onEnded)
        onEnded(processId);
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

void ReceiveCopyData(kit::Form& form, std::function<LRESULT(LPARAM)> receive) {
    kit::win32::FormWindow::of(form).onMessage =
        [receive = std::move(receive)](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (message != WM_COPYDATA)
                return false;
            result = receive(lParam);
            return true;
        };
}

// --- TFrmQuellonHost

TFrmQuellonHost::TFrmQuellonHost(kit::FormServices& services, HWND parent, const kit::ImageCodec* codec,
                                 const std::string& loadingPicture, HostEvents events)
    : m_form(services, kit::formWindowClass("TFrmQuellonHost")), m_events(std::move(events)),
      m_processes(services.dispatcher), m_renderer(m_processes, m_poster) {
    m_form.setKind(kit::FormKind::Borderless);
    m_form.setFill(kBackground);
    buildControls(codec, loadingPicture);
    ReceiveCopyData(m_form, [this](LPARAM lParam) { return receive(lParam); });
    m_processes.onEnded = [this](std::uint32_t processId) { rendererEnded(processId); };
    adoptInto(parent);
}

TFrmQuellonHost::~TFrmQuellonHost() {
    m_liveness.end();
    m_renderer.end();
}

void TFrmQuellonHost::buildControls(const kit::ImageCodec* codec, const std::string& loadingPicture) {
    imgloading = &m_form.root().addPlaced<kit::Image>({.name = "imgloading"});
    imgloading->setWrapMode(kit::ImageWrapMode::Fit);
    imgloading->setBitmap(PictureFile::LoadSharedPicture(codec, loadingPicture));
    aiLoading = &m_form.root().addPlaced<kit::Label>({.name = "aiLoading"});
    aiLoading->setColor(kit::MakeColor(255, 255, 255));
    aiLoading->textSettings().setHorzAlign(kit::TextAlign::Center);
    aiLoading->setText(KLang::lang("LOADING") + "...");
    m_form.root().onResized = [this](kit::Control&) { AdjustPos(); };
}

// A child window proper (without WS_CHILD the system keeps treating it as top-level), whose
// painting leaves the renderer's window alone.
void TFrmQuellonHost::adoptInto(HWND parent) {
    SetWindowLongPtrW(handle(), GWL_STYLE, WS_CHILD | WS_CLIPCHILDREN);
    SetParent(handle(), parent);
}

HWND TFrmQuellonHost::handle() {
    return ToHwnd(m_form.window().handle());
}

ChildProgram::Started TFrmQuellonHost::LoadSorbane(const std::string& program, std::string_view dataFolder,
                                                   std::string_view projectFolder) {
    showLoading(true);
    m_renderer.end();
    // Seen before the start, which may hold the main thread for a moment.
    kit::win32::FormWindow::of(m_form).paintNow();
    return m_renderer.restart(program, RendererArgs::ForDesigner({reinterpret_cast<std::uintptr_t>(handle()),
                                                                  dataFolder, projectFolder}));
}

DesignCore::Sent TFrmQuellonHost::send(std::string text) {
    return m_renderer.send(std::move(text));
}

void TFrmQuellonHost::AdjustPos() {
    if (const HWND renderer = rendererWindow()) {
        RECT client{};
        GetClientRect(handle(), &client);
        SetWindowPos(renderer, nullptr, 0, 0, client.right, client.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    }
    const kit::SizeF client = m_form.root().size();
    const HostGeometry::LoadingLayout layout =
        HostGeometry::ArrangeLoading(static_cast<int>(client.width), static_cast<int>(client.height));
    imgloading->setBounds(ToRectF(layout.picture));
    aiLoading->setBounds(ToRectF(layout.label));
}

HWND TFrmQuellonHost::rendererWindow() const {
    return ToHwnd(m_renderer.window());
}

void TFrmQuellonHost::showLoading(bool shown) {
    imgloading->setVisible(shown);
    aiLoading->setVisible(shown);
}

LRESULT TFrmQuellonHost::receive(LPARAM lParam) {
    const auto command = Win::CopyData::ReadCopyData(lParam);
    if (!command)
        return TRUE;
    switch (DesignerCommands::ForHost(*command)) {
    case DesignerCommands::HostCommand::CoreHandle:
        m_form.services().dispatcher.post(m_liveness.token(),
                                          [this, param = command->param] { embed(param); });
        break;
    case DesignerCommands::HostCommand::MakePreview:
        if (m_events.makePreview)
            m_form.services().dispatcher.post(m_liveness.token(), m_events.makePreview);
        break;
    case DesignerCommands::HostCommand::Ignored:
        break;
    }
    return TRUE;
}

void TFrmQuellonHost::embed(std::string_view coreHandleParam) {
    if (m_renderer.coreHandle(coreHandleParam) != ChildProgram::Announced::Taken)
        return;
    AdoptAsChild(rendererWindow(), handle());
    showLoading(false);
    AdjustPos();
    m_renderer.send(std::string(DesignerCommands::kUpdateScreenSize));
    if (m_events.embedded)
        m_events.embedded();
}

void TFrmQuellonHost::rendererEnded(std::uint32_t processId) {
    if (processId != m_renderer.processId())
        return;
    m_renderer.end(); // forgets its window: commands are dropped until the next start
    showLoading(true);
    if (m_events.ended)
        m_events.ended();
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
