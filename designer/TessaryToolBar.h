// The designer's tool bar and main menu: the project's commands (New, Open, Save, Run, Refresh,
// Reload), the preview and Workshop buttons, and the panel layout's choice, which the bar's list
// and the menu's View > Layout show alike.
#pragma once

#include "designer/FrmTessary.h"

namespace kit {
class Button;
class ComboBox;
class Control;
class Menu;
} // namespace kit

namespace Tessary {

class TessaryForm;

class TessaryToolBar {
public:
    explicit TessaryToolBar(TessaryForm& owner);
    TessaryToolBar(const TessaryToolBar&) = delete;
    TessaryToolBar& operator=(const TessaryToolBar&) = delete;

    // The bar, on top of the root.
    void build(kit::Control& root);
    // See TFrmTessary::FillMainMenu.
    void FillMainMenu(kit::Menu& menu);
    // The layout the list and the menu show as chosen; neither runs its action for it.
    void showLayout(PanelLayout style);
    void setSteamVisible(bool visible);

private:
    void buildPublishButtons(kit::Control& bar);
    void checkLayoutItem();

    TessaryForm& m_owner;
    PanelLayout m_layout = PanelLayout::AllLeft;
    kit::ComboBox* m_cbPanelLayout = nullptr; // the controls: not owned, in the form's tree
    kit::Button* m_btSteam = nullptr;
    kit::Menu* m_mainMenu = nullptr; // not owned
};

} // namespace Tessary
