// The designer's main window made real: the form, the host window of the embedded renderer inside
// it, the main window's WM_COPYDATA end, and the actions the form asks for (the engine, other
// designer processes, the renderer's restarts).
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/FrmTessary.h"
#include "designer/win/RendererHostWin.h"
#include "kit/win32/MenuBar.h"
#include "kit/win32/Program.h"

#include <memory>
#include <string>

namespace DesignerWin {

class TessaryShell final : public Tessary::DesignerActions, public Tessary::DesignCoreChannel {
public:
    // Nothing when the host window cannot be made.
    static std::unique_ptr<TessaryShell> create(kit::win32::Program& program,
                                                const Tessary::TessarySetting& setting);
    ~TessaryShell() override;

    Tessary::TFrmTessary& form() { return *m_form; }
    // Loads the project and starts the renderer on it; the window is shown maximised first.
    void open(const std::string& projectFolder);

    // DesignCoreChannel.
    DesignCore::Sent send(std::string text) override;
    // DesignerActions.
    void SendCmdToMainApp(const std::string& text, bool mayStart) override;
    void ShowDesktop() override;
    void StartDesigner(const std::string& argument) override;
    void RestartRenderer() override;
    void PlaceRendererHost() override;
    void OpenFolder(const std::string& folder) override;
    void OpenFile(const std::string& file) override;
    void PreviewBackground(Tessary::BackgroundPreview kind, const std::string& file) override;

private:
    explicit TessaryShell(kit::win32::Program& program);
    bool makeHostWindow();

    kit::win32::Program& m_program;
    std::unique_ptr<Tessary::TFrmTessary> m_form;
    // Declared after the form: it leaves the form's window before that window ends.
    std::unique_ptr<kit::win32::MenuBar> m_menuBar;
    HWND m_hostWindow = nullptr; // a child of the form's window, destroyed with it
    kit::Rect m_hostBounds;      // the form's client pixels, as last placed
    std::unique_ptr<RendererHost> m_host;
    std::unique_ptr<MainWindowChannel> m_channel;
};

} // namespace DesignerWin
