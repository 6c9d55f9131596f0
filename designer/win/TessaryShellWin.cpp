/*
 * Builds and runs the designer's main window on Windows. create makes the shell and fills each
 * effect service the setting leaves empty with the shell's own: pickers, actions, a property-shell
 * factory and timers. It then builds the form, the renderer host window, the WM_COPYDATA channel
 * and the menu bar, and routes the window's messages to them. open shows the form, then loads a
 * project and starts the renderer, Steam and the workshop helper in that order. The shell is also
 * the form's DesignerActions and DesignCoreChannel, passing sends and placement on to the host.
 * The destructor ends Steam, the helper and the host.
 */
#include "designer/win/TessaryShellWin.h"

#include "designer/DesignerCommands.h"
#include "designer/HostGeometry.h"
#include "designer/props/win/PropShellWin.h"
#include "designer/win/PreviewWindowWin.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/MainLoop.h"
#include "kit/win32/NativeViews.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/ServiceHosts.h"
#include "shared/uCfg.h"
#include "shared/win/KSteam.h"
#include "shared/win/KSystem.h"

#include <utility>

namespace DesignerWin {

namespace {

// Each name is joined by plain concatenation to a folder prefix: KPath::AppPath, uCfg::ResPath,
// uCfg::ResImagePath and uCfg::AppDataPath, in that order.
const std::string kRendererProgram = "Quellon\\Quellon.exe";      // below the program folder
const std::string kWorkshopHelper = "Tools\\Steam\\Tollmark.exe"; // below the Res folder
const std::string kLoadingPicture = "loading.png";                // in the Res\Images folder
const std::string kSettingsFile = "designer.ini";                 // in the user data folder
// Steam's callbacks are pumped once a second, but only while DoSteamInited has the timer enabled.
constexpr std::int64_t kSteamPumpMs = 1000;

} // namespace

// Members initialise in declaration order, so m_dialogs is settled before m_effectActions receives
// it. An empty galleryUrl falls back to the current service host's gallery.
TessaryShell::TessaryShell(kit::win32::Program& program, const ShellOptions& options)
    : m_program(program), m_dialogs(options.dialogs ? *options.dialogs : program.dialogs()),
      m_effectActions(std::make_unique<EffectActionsWin>(
          program.services(), m_dialogs,
          options.galleryUrl.empty() ? ServiceHosts::Current().gallery : options.galleryUrl,
          FileIO::WithTrailingDelimiter(KPath::TempPath))),
      m_tmSteam(program.timers()) {
    // The pickers share the dialogs, gallery and temp folder of the effect actions. They call back
    // into the shell to add an asset to the form, to start Steam on demand and to restart the
    // workshop helper.
    m_pickers = std::make_unique<AssetPickersWin>(AssetPickersDesigner{
        program.services(), program.timers(), m_dialogs,
        options.galleryUrl.empty() ? ServiceHosts::Current().gallery : options.galleryUrl,
        FileIO::WithTrailingDelimiter(KPath::TempPath), uCfg::AppDataPath + kSettingsFile,
        [this](const std::string& kind, const std::string& folder) {
            // m_form is still null while the constructor runs, because create assigns it later. An
            // add before then reports false instead of touching a missing form.
            return m_form && m_form->effects().addAsset(kind, folder) == Tessary::AddResult::Added;
        },
        [this] {
            // Steam is hooked and started only when it is not already initialised.
            if (!KSteam::Unit().IsSteamInited)
                InitSteamHooks();
        },
        [this] { StartWorkshopHelper(); }});
    m_tmSteam.setInterval(kSteamPumpMs);
    // The pump is only configured here; DoSteamInited switches it on or off to match whether Steam
    // runs.
    m_tmSteam.onTimer = [] { KSteam::SteamUpdateCallbacks(); };
}

std::unique_ptr<TessaryShell> TessaryShell::create(kit::win32::Program& program,
                                                   const Tessary::TessarySetting& setting,
                                                   const ShellOptions& options) {
    // The constructor is private, so make_unique cannot reach it and a plain new is used.
    std::unique_ptr<TessaryShell> shell(new TessaryShell(program, options));
    // Only this copy is filled in, so the caller's setting keeps its empty services.
    Tessary::TessarySetting own = setting;
    Tessary::EffectServices& effects = own.effects;
    // A service the caller supplies is kept; only the empty ones get the shell's own.
    if (!effects.picker)
        effects.picker = shell->m_pickers.get();
    if (!effects.actions)
        effects.actions = shell->m_effectActions.get();
    if (!effects.makePropShell)
        effects.makePropShell = [&program, dialogs = &shell->m_dialogs](kit::Form& form) {
            return std::make_unique<Tessary::PropShellWin>(
                form, Tessary::MaskPainterServices{*dialogs, program.codec(), program.timers()});
        };
    if (!effects.timers)
        effects.timers = &program.timers();
    // The shell is passed twice, once for each interface it implements, so the form can call back
    // into it for actions and for renderer messages.
    shell->m_form =
        std::make_unique<Tessary::TFrmTessary>(program.services(), shell->m_dialogs, *shell, *shell, own);
    kit::win32::attachNativeViews(shell->m_form->form());
    const HWND main = reinterpret_cast<HWND>(shell->m_form->form().window().handle());
    // The effect actions take the form's window as owner, so this step must follow the form's
    // creation.
    shell->m_effectActions->setOwner(main);
    // Shown maximised; restored, the window covers the work area.
    RECT workArea{};
    // If the work-area query fails, the form keeps the bounds it already had.
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0))
        shell->m_form->form().setBounds({workArea.left, workArea.top, workArea.right, workArea.bottom});
    // When the host window cannot be made, create returns nullptr and the unique_ptr destroys the
    // partly built shell, which runs the destructor.
    if (!shell->InitQuellonHost())
        return nullptr;
    // The lambdas below capture this raw pointer rather than the unique_ptr, which is returned to
    // the caller.
    TessaryShell* self = shell.get();
    kit::Form& form = shell->m_form->form();
    // Channel events map as follows: text becomes a "showMsg" command, a preview request becomes
    // "makePreview", and workshop titles and download notices go to the pickers.
    shell->m_channel = std::make_unique<MainWindowChannel>(
        program.dispatcher(),
        MainWindowEvents{[self](std::string text) {
                             self->m_form->DoMainWindowCommand({"showMsg", std::move(text)});
                         },
                         [self] {
                             self->m_form->DoMainWindowCommand({"makePreview", ""});
                         },
                         [self] { self->m_pickers->WorkshopTitles(); },
                         [self](const std::string& id) { self->m_pickers->PreviewDownloaded(id); }});
    auto& window = kit::win32::FormWindow::of(form);
    // The menu bar needs the form's window handle, so it comes after the form. FillMainMenu then
    // fills it.
    shell->m_menuBar = std::make_unique<kit::win32::MenuBar>(reinterpret_cast<HWND>(form.window().handle()));
    shell->m_form->FillMainMenu(shell->m_menuBar->menu());
    // Menu messages are offered first. WM_COPYDATA then goes to the channel, and its return
    // becomes the message result. Any other message returns false and gets default handling.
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

// The host is created as a child of the form's window and shows the loading picture. When the
// renderer embeds, the design area is marked ready and the host is placed. When the renderer ends,
// the area is marked not ready. Success means the host has a non-null window handle.
bool TessaryShell::InitQuellonHost() {
    const HWND parent = reinterpret_cast<HWND>(m_form->form().window().handle());
    HostEvents events;
    events.embedded = [this] {
        m_form->setDesignAreaReady(true);
        AdjustDeisgnFm();
    };
    events.ended = [this] { m_form->setDesignAreaReady(false); };
    events.makePreview = [this] { m_form->DoMainWindowCommand({"makePreview", ""}); };
    m_host = std::make_unique<TFrmQuellonHost>(m_program.services(), parent, &m_program.codec(),
                                               uCfg::ResImagePath + kLoadingPicture, std::move(events));
    return m_host->handle() != nullptr;
}

TessaryShell::~TessaryShell() {
    // Ending liveness first turns already registered Steam callbacks into no-ops for the rest of
    // the teardown.
    m_life.end();
    m_pickers.reset(); // owned windows go before their owner
    // The pump stops before SteamShutdown, so no callback pump runs after shutdown.
    m_tmSteam.stop();
    // The flag is set as soon as SteamInit is called, even if initialisation fails, so shutdown
    // follows every init attempt.
    if (m_steamStarted)
        KSteam::SteamShutdown();
    EndWorkshopHelper();
    m_host.reset(); // ends the renderer
}

// Even with an empty folder the window is shown maximised with the design area not ready. A
// project, the renderer, Steam and the helper follow only when a folder is given.
void TessaryShell::open(const std::string& projectFolder) {
    kit::Form& form = m_form->form();
    form.show();
    ShowWindow(reinterpret_cast<HWND>(form.window().handle()), SW_MAXIMIZE);
    m_form->setDesignAreaReady(false);
    // Work already queued on the dispatcher runs before the project loads.
    m_program.dispatcher().processPending();
    if (projectFolder.empty())
        return;
    m_form->LoadTheme(projectFolder);
    // The host is shown and placed before the renderer is started in it.
    m_host->form().show();
    AdjustDeisgnFm();
    RestartRenderer();
    InitSteamHooks();
    StartWorkshopHelper();
}

// Steam decides whether the Workshop button shows; its item events go to the asset pickers.
void TessaryShell::InitSteamHooks() {
    // Each callback checks the shell's liveness token, so a Steam event arriving after destruction
    // has begun does nothing.
    KSteam::State& unit = KSteam::Unit();
    const kit::AliveToken alive = m_life.token();
    unit.OnSteamInited = [this, alive] {
        if (alive.isAlive())
            DoSteamInited();
    };
    const auto itemsChanged = [this, alive](std::uint64_t) {
        if (alive.isAlive())
            m_pickers->SteamItemsChanged();
    };
    unit.OnSubscribedWorkshopItem = itemsChanged;
    unit.OnUnSubscribedWorkshopItem = itemsChanged;
    unit.OnWorkshopItemInstalled = itemsChanged;
    // This is set before SteamInit, so the destructor shuts Steam down even when initialisation
    // fails.
    m_steamStarted = true;
    KSteam::SteamInit(m_program.dispatcher());
}

void TessaryShell::DoSteamInited() {
    // The pump runs, and the form shows Steam features, only if Steam actually initialised.
    const bool running = KSteam::Unit().IsSteamInited;
    m_tmSteam.setEnabled(running);
    m_form->DoSteamInited(running);
    m_pickers->SteamInited();
}

// Hidden, with this window's handle, in the designer's job: it ends with the designer however
// that ends. A helper some other program started is left alone.
void TessaryShell::StartWorkshopHelper() {
    // Any helper this shell started earlier is ended first, so each shell has at most one. The
    // window handle is passed as a decimal string: handle 0x1A2B becomes "6699".
    EndWorkshopHelper();
    const HWND window = reinterpret_cast<HWND>(m_form->form().window().handle());
    m_workshopHelper = Win::ChildJob::RunExe(
        uCfg::ResPath + kWorkshopHelper, std::to_string(reinterpret_cast<std::uintptr_t>(window)), SW_HIDE);
}

// With no helper recorded, nothing happens. A helper that already exited is just forgotten. One
// still running (a zero wait times out) is terminated, with up to three seconds for it to exit.
void TessaryShell::EndWorkshopHelper() {
    if (!m_workshopHelper)
        return;
    const HANDLE process = m_workshopHelper->process.get();
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 3000);
    }
    m_workshopHelper.reset();
}

// The id is reported only while the process is still running. A helper that exited, or never
// started, gives 0.
DWORD TessaryShell::workshopHelperId() const {
    return m_workshopHelper && WaitForSingleObject(m_workshopHelper->process.get(), 0) == WAIT_TIMEOUT
               ? m_workshopHelper->id
               : 0;
}

DesignCore::Sent TessaryShell::send(std::string text) {
    return m_host->send(std::move(text));
}

std::uintptr_t TessaryShell::DesignCoreHandle() const {
    // The renderer's window as an integer, or 0 when there is none.
    return reinterpret_cast<std::uintptr_t>(m_host->rendererWindow());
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

// Without a loaded project nothing restarts. Otherwise the design area stays not ready until the
// host's embedded event fires again.
void TessaryShell::RestartRenderer() {
    if (m_form->ProjectPath().empty())
        return;
    m_form->setDesignAreaReady(false);
    m_host->LoadSorbane(KPath::AppPath + kRendererProgram, uCfg::AppDataPath, m_form->ProjectPath());
}

void TessaryShell::DoVideoPreview(const std::string& file) {
    RunVideoPreview(m_program, {m_form->MainHWND(), KPath::AppPath, m_form->ProjectPath()}, file);
}

void TessaryShell::DoWebPreview(const std::string& file) {
    RunWebPreview(m_program, {m_form->MainHWND(), KPath::AppPath, m_form->ProjectPath()}, file);
}

// The host at the screen's aspect, centred in the design area (dips, form coordinates), in the
// form's client pixels.
void TessaryShell::AdjustDeisgnFm() {
    // This is called from the host's embedded event and by the form, so it must tolerate either
    // object being missing.
    if (!m_host || !m_form)
        return;
    const kit::RectF area = m_form->designRect();
    // The dip rectangle is truncated to integers; for example, a left edge of 10.7 becomes 10.
    const kit::Rect design{static_cast<int>(area.left), static_cast<int>(area.top),
                           static_cast<int>(area.right), static_cast<int>(area.bottom)};
    const kit::Rect host = HostGeometry::ToPhysical(
        HostGeometry::HostBounds(design, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)),
        m_form->form().scale());
    // Unchanged bounds cause neither a move nor a screen-size message to the renderer, so repeated
    // calls cost nothing.
    if (host == m_hostBounds)
        return;
    m_hostBounds = host;
    // The host's own resize places the renderer and the loading picture in it.
    MoveWindow(m_host->handle(), host.left, host.top, host.width(), host.height(), TRUE);
    // The renderer is told about the new size only once its window exists.
    if (m_host->rendererWindow())
        m_host->send(std::string(DesignerCommands::kUpdateScreenSize));
}

} // namespace DesignerWin
