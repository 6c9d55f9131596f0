/*
 * Holds what the panels share. say shows a message box owned by the form's window under the form's
 * caption, and refreshCaption rebuilds the caption from themeTitle.
 */
#include "designer/TessaryForm.h"

#include "shared/KLang.h"

#include <utility>

namespace Tessary {

TessaryForm::TessaryForm(TFrmTessary& self, kit::FormServices& services, kit::Dialogs& dialogs,
                         DesignCoreChannel& designCore, DesignerActions& actions, TessarySetting setting)
    : self(self), form(services, kit::formWindowClass(TFrmTessary::kFormClassName)), dialogs(dialogs),
      designCore(designCore), actions(actions), setting(std::move(setting)) {}

void TessaryForm::say(std::string_view text, kit::MessageIcon icon) {
    kit::MessageRequest request;
    request.text = std::string(text);
    request.caption = form.caption();
    request.icon = icon;
    request.owner = handle();
    dialogs.message(request);
}

void TessaryForm::refreshCaption() {
    // A title "Ocean" gives the translated "Tessary" followed by " - Ocean"; an empty title leaves
    // the caption ending in " - ".
    form.setCaption(KLang::lang("Tessary") + " - " + themeTitle);
}

} // namespace Tessary
