// The designer's main window made real: the form, the host window of the embedded renderer inside
// it, the main window's WM_COPYDATA end, the actions the form asks for (the engine, other
// designer processes, the renderer's restarts, publishing), Steam and the workshop helper.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/EffectInstances.h"
#include "designer/FrmTessary.h"
#include "designer/win/AssetPickersWin.h"
#include "designer/win/EffectActionsWin.h"
#include "designer/win/RendererHostWin.h"
#include "kit/base/Liveness.h"
#include "kit/time/Timer.h"
#include "kit/win32/MenuBar.h"
#include "kit/win32/Program.h"
#include "shared/win/ChildJob.h"

#include <memory>
#include <optional>
#include <string>

namespace DesignerWin {

// Where the shell's outside services are; tests point them elsewhere.
struct ShellOptions {
    kit::Dialogs* dialogs = nullptr; // none: the system's
    std::string galleryUrl;          // empty: the program's own site (ServiceHosts)
};

class TessaryShell final : public Tessary::DesignerActions, public Tessary::DesignCoreChannel {
public:
    // Nothing when the host window cannot be made.
    // The setting's effect services left out are the shell's own: the assets folder's dialog,
    // the asset pickers, the rows' and the Windows actions and the program's timers.
    static std::unique_ptr<TessaryShell> create(kit::win32::Program& program,
                                                const Tessary::TessarySetting& setting,
                                                const ShellOptions& options = {});
    ~TessaryShell() override;

    Tessary::TFrmTessary& form() { return *m_form; }
    EffectActionsWin& effectActions() { return *m_effectActions; }
    AssetPickersWin& assetPickers() { return *m_pickers; }
    // Loads the project and starts the renderer on it; the window is shown maximised first. Then
    // Steam is started and the workshop helper with this window.
    void open(const std::string& projectFolder);
    // The workshop helper this designer started; 0 when none runs.
    DWORD workshopHelperId() const;

    // DesignCoreChannel.
    DesignCore::Sent send(std::string text) override;
    std::uintptr_t DesignCoreHandle() const override;
    // DesignerActions.
    void SendCmdToMainApp(const std::string& text, bool mayStart) override;
    void ShowDesktop() override;
    void StartDesigner(const std::string& argument) override;
    void RestartRenderer() override;
    void AdjustDeisgnFm() override;
    void OpenFolder(const std::string& folder) override;
    void OpenFile(const std::string& file) override;
    void DoVideoPreview(const std::string& file) override;
    void DoWebPreview(const std::string& file) override;

private:
    TessaryShell(kit::win32::Program& program, const ShellOptions& options);
    // The renderer host: a child window of the form's, over its design area.
    bool InitQuellonHost();
    void InitSteamHooks();
    void DoSteamInited();
    void StartWorkshopHelper();
    void EndWorkshopHelper();

    kit::win32::Program& m_program;
    kit::Dialogs& m_dialogs;
    std::unique_ptr<EffectActionsWin> m_effectActions; // outlives the form that uses it
    std::unique_ptr<AssetPickersWin> m_pickers; // outlives the form that opens them
    std::unique_ptr<Tessary::TFrmTessary> m_form;
    // Declared after the form: it leaves the form's window before that window ends.
    std::unique_ptr<kit::win32::MenuBar> m_menuBar;
    kit::Rect m_hostBounds; // the form's client pixels, as last placed
    std::unique_ptr<TFrmQuellonHost> m_host;
    std::unique_ptr<MainWindowChannel> m_channel;
    kit::Timer m_tmSteam; // Steam's callback pump, running exactly while Steam does
    bool m_steamStarted = false;
    // Started by this designer, and so the only one it ends; other programs keep theirs.
    std::optional<Win::ChildJob::Child> m_workshopHelper;
    kit::Liveness m_life;
};

} // namespace DesignerWin
