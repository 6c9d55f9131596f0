// The designer: edits one theme project per process, shown live by the renderer embedded in its
// main window. Its one argument names the project ("edittheme:" or "editSkin:" and a folder);
// without one the new-theme dialog asks for it.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/DesignerStart.h"
#include "designer/FrmCreateTheme.h"
#include "designer/RecentProjects.h"
#include "designer/win/TessaryShellWin.h"
#include "kit/win32/MainLoop.h"
#include "kit/win32/NativeViews.h"
#include "kit/win32/Program.h"
#include "kit/win32/ResourcePictures.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/ProgramClasses.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"
#include "shared/win/ChildJob.h"
#include "shared/win/Program.h"

#include <optional>
#include <string>

namespace {

// The project the designer opens: the argument's folder, or the one the new-theme dialog made
// or chose. Nothing when the user cancelled the dialog.
std::optional<std::string> ProjectToOpen(kit::win32::Program& program, const std::string& argument) {
    const DesignerStart::Decision decision =
        DesignerStart::Decide(DesignerStart::Parse(argument), uCfg::ThemesPath,
                              [](const std::string& folder) { return FileIO::DirectoryExists(folder); });
    switch (decision.action) {
    case DesignerStart::Action::LoadProject:
        return decision.projectFolder;
    case DesignerStart::Action::LoadNothing:
        return std::string();
    case DesignerStart::Action::AskNewTheme:
        break;
    }
    Tessary::TFrmCreateTheme dialog(program.services(), program.dialogs(),
                                    {uCfg::ThemesPath, RecentProjects::RecentFile(uCfg::DataPath),
                                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    kit::win32::attachNativeViews(dialog.form());
    if (dialog.ShowModal() != kit::ModalResult::OK)
        return std::nullopt;
    return FileIO::WithTrailingDelimiter(dialog.folderPath);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const auto arguments = Win::Program::Arguments();
    // The renderer ends with this process, however it ends.
    Win::ChildJob::Create();
    KPath::InitSysPath();
    uCfg::InitAppVar(uCfg::Program::Designer);
    ProgramClasses::RegisterSharedControls();

    // The kit made real, outliving what uses it (kit/Kit.h); OLE for the file dialogs.
    const auto program = kit::win32::Program::create(kit::win32::Ole::On);
    if (!program)
        return 1;
    uKdSimpleImage::SetProgramImageCodec(&program->codec());
    kit::win32::addResourcePictures(kit::Pictures::shared(), program->codec());

    const std::optional<std::string> project =
        ProjectToOpen(*program, arguments.empty() ? "" : arguments.front());
    if (!project)
        return 0;
    const auto shell = DesignerWin::TessaryShell::create(
        *program, {uCfg::ThemesPath, RecentProjects::RecentFile(uCfg::DataPath), &program->codec()});
    if (!shell)
        return 1;
    shell->open(*project);
    return kit::win32::runMainLoop();
}
