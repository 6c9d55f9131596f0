// What the designer main window's panels share: the form, the services the program gives, the
// loaded project, and the box that tells the user. TFrmTessary composes the panels over it.
#pragma once

#include "designer/FrmTessary.h"
#include "shared/ThemeProject.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tessary {

class TessaryForm {
public:
    // Every argument outlives the form.
    TessaryForm(TFrmTessary& self, kit::FormServices& services, kit::Dialogs& dialogs,
                DesignCoreChannel& designCore, DesignerActions& actions, TessarySetting setting);
    TessaryForm(const TessaryForm&) = delete;
    TessaryForm& operator=(const TessaryForm&) = delete;

    // A message box over the form, with its caption.
    void say(std::string_view text, kit::MessageIcon icon);
    void refreshCaption();
    kit::NativeHandle handle() { return form.window().handle(); }

    TFrmTessary& self; // the window's actions, which the panels' controls run
    kit::Form form;
    kit::Dialogs& dialogs;
    DesignCoreChannel& designCore; // not owned
    DesignerActions& actions;
    const TessarySetting setting;

    std::optional<ThemeProject::LoadedTheme> theme;
    std::string projectPath;
    std::string themeTitle;
    bool isInitFinished = false;
};

} // namespace Tessary
