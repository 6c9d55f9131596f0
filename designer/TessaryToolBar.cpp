/*
 * Builds the designer's tool bar and main menu and keeps the panel-layout choice shown the same
 * way in both. Each button and menu command forwards to a method of the form's TFrmTessary. The
 * layout list and the menu's radio items both use a PanelLayout's value as their position.
 * showLayout records the layout, sets the list without notification and checks the matching menu
 * item through checkLayoutItem. build must come before showLayout and setSteamVisible, which
 * dereference the list and the Steam button. Until FillMainMenu stores the menu, checkLayoutItem
 * does nothing.
 */
#include "designer/TessaryToolBar.h"

#include "designer/DesignerGlyphs.h"
#include "designer/TessaryForm.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Layout.h"
#include "shared/KLang.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace Tessary {

namespace {

using kit::Align;

constexpr float kToolBarHeight = 36;
constexpr kit::SizeF kToolButton{90, 28};
constexpr float kWideToolButton = 140; // "Open Wallpaper..." and the like

// Each text's position is the PanelLayout value it stands for, both in the list and in the View >
// Layout menu.
constexpr std::array<std::string_view, 3> kLayoutTexts = {
    "Placed on the Left and Right", "All Placed on the Left", "All Placed on the Right"};

std::string Lang(std::string_view text) {
    return KLang::lang(text);
}

} // namespace

TessaryToolBar::TessaryToolBar(TessaryForm& owner) : m_owner(owner) {}

void TessaryToolBar::build(kit::Control& root) {
    auto& bar = root.addPlaced<kit::Layout>(
        {.name = "barTools", .align = Align::Top, .size = {0, kToolBarHeight}, .margins = {4, 4, 4, 4}});
    TFrmTessary& self = m_owner.self;
    struct ToolButton {
        std::string_view name;
        std::string_view glyph;
        std::string_view text;
        std::function<void()> action;
    };
    const ToolButton buttons[] = {
        {"sbtNew", Glyph::kNew, "New Wallpaper...", [&self] { self.miNewClick(); }},
        {"sbtOpen", Glyph::kOpen, "Open Wallpaper...", [&self] { self.miOpenClick(); }},
        {"sbtSave", Glyph::kSave, "Save", [&self] { self.miSaveClick(); }},
        {"sbtRun", Glyph::kRun, "Run", [&self] { self.sbtRunClick(); }},
        {"sbtRefresh", Glyph::kRefresh, "Refresh", [&self] { self.sbtReloadQuellonClick(false); }},
        {"sbtReload", Glyph::kReload, "Reload", [&self] { self.sbtReloadClick(); }},
    };
    // Each button docks left after the previous one, so they appear in this array's order.
    for (const auto& [name, glyph, text, action] : buttons) {
        // The English text's length picks the width. "Open Wallpaper..." has 17 characters and
        // gets 140, while "Refresh" has 7 and gets 90.
        const float width = text.size() > 10 ? kWideToolButton : kToolButton.width;
        auto& button = bar.addPlaced<kit::Button>({.name = name,
                                                   .align = Align::Left,
                                                   .size = {width, kToolButton.height},
                                                   .margins = {0, 0, 4, 0}});
        button.setPictureAndText(glyph, Lang(text));
        // The handler keeps its own copy of the action, because the buttons array is gone once
        // build returns.
        button.onClick = [action](kit::Control&) { action(); };
    }
    // Called after the loop so the Preview and Steam buttons dock to the right of the six command
    // buttons.
    buildPublishButtons(bar);
    m_cbPanelLayout =
        &bar.addPlaced<kit::ComboBox>({.name = "cbPanelLayout", .align = Align::Right, .size = {200, 0}});
    for (std::string_view text : kLayoutTexts)
        m_cbPanelLayout->addItem(Lang(text));
    // An index of -1, meaning no item is chosen, is ignored. Any other index is cast straight to a
    // PanelLayout.
    m_cbPanelLayout->onChange = [this](kit::Control&) {
        if (m_cbPanelLayout->itemIndex() >= 0)
            m_owner.self.SetPanelLayout(static_cast<PanelLayout>(m_cbPanelLayout->itemIndex()));
    };
}

void TessaryToolBar::buildPublishButtons(kit::Control& bar) {
    TFrmTessary& self = m_owner.self;
    auto& refresh = bar.addPlaced<kit::Button>(
        {.name = "sbtRefreshPreview", .align = Align::Left, .size = kToolButton, .margins = {0, 0, 4, 0}});
    refresh.setPictureAndText(Glyph::kSnapshot, Lang("Preview"));
    refresh.onClick = [&self](kit::Control&) { self.sbtRefreshPreviewClick(); };
    // Shown once Steam runs.
    m_btSteam = &bar.addPlaced<kit::Button>({.name = "sbtSteam",
                                             .align = Align::Left,
                                             .size = {kWideToolButton + 40, kToolButton.height},
                                             .margins = {0, 0, 4, 0}});
    m_btSteam->setText(Lang("Submit to Steam Workshop"));
    m_btSteam->setVisible(false);
    m_btSteam->onClick = [&self](kit::Control&) { self.sbtSteamClick(); };
}

void TessaryToolBar::FillMainMenu(kit::Menu& menu) {
    using kit::MenuItem;
    TFrmTessary& self = m_owner.self;
    // Turns a MainMenuId into the menu's id type and translates the caption.
    const auto item = [](MainMenuId id, std::string_view caption, std::function<void()> action) {
        return MenuItem::command(static_cast<MenuItem::Id>(id), Lang(caption), std::move(action));
    };
    std::vector<MenuItem> layouts;
    for (std::size_t i = 0; i < kLayoutTexts.size(); ++i) {
        const auto style = static_cast<PanelLayout>(i);
        // Layout ids run consecutively from LayoutLeftAndRight; for example, i = 2 gets
        // LayoutLeftAndRight + 2. checkLayoutItem relies on the same numbering.
        MenuItem layout =
            item(static_cast<MainMenuId>(static_cast<MenuItem::Id>(MainMenuId::LayoutLeftAndRight) + i),
                 kLayoutTexts[i], [&self, style] { self.SetPanelLayout(style); });
        // Sharing radio group 1 means checking one layout item unchecks the others.
        layout.radioGroup = 1;
        layouts.push_back(std::move(layout));
    }
    // The menu is cleared first, so calling this again rebuilds it instead of appending a second
    // set.
    menu.clear();
    menu.add(MenuItem::popup(
        Lang("&File"), {item(MainMenuId::New, "New Wallpaper...", [&self] { self.miNewClick(); }),
                        item(MainMenuId::Open, "Open Wallpaper...", [&self] { self.miOpenClick(); }),
                        item(MainMenuId::Save, "Save", [&self] { self.miSaveClick(); }), MenuItem::line(),
                        item(MainMenuId::OpenProjectFolder, "Open Project Folder",
                             [&self] { self.miOpenProjectFolderClick(); }),
                        item(MainMenuId::ImportRainmeter, "Import from Rainmeter...",
                             [this] { m_owner.say(Lang("Coming soon..."), kit::MessageIcon::Information); }),
                        MenuItem::line(), item(MainMenuId::Exit, "Exit", [&self] { self.miExitClick(); })}));
    menu.add(MenuItem::popup(Lang("&View"), {MenuItem::popup(Lang("Layout"), std::move(layouts))}));
    const auto submit = [&self] {
        // Submit does nothing while no workshop handler is set.
        if (self.onSubmitToWorkshop)
            self.onSubmitToWorkshop();
    };
    menu.add(MenuItem::popup(
        Lang("&Publish"),
        {MenuItem::command(static_cast<MenuItem::Id>(MainMenuId::Submit), Lang("Submit") + "\tF8", submit)}));
    // The menu is remembered so later layout changes can move its check mark. The current layout
    // is checked right away.
    m_mainMenu = &menu;
    checkLayoutItem();
}

void TessaryToolBar::showLayout(PanelLayout style) {
    m_layout = style;
    // Notify::No keeps the list's onChange from calling SetPanelLayout again.
    m_cbPanelLayout->setItemIndex(static_cast<int>(style), kit::Notify::No);
    checkLayoutItem();
}

void TessaryToolBar::checkLayoutItem() {
    // The id is LayoutLeftAndRight plus the layout's value, the same numbering FillMainMenu gives
    // its items.
    if (m_mainMenu)
        m_mainMenu->setChecked(static_cast<kit::MenuItem::Id>(MainMenuId::LayoutLeftAndRight) +
                                   static_cast<kit::MenuItem::Id>(m_layout),
                               true);
}

void TessaryToolBar::setSteamVisible(bool visible) {
    m_btSteam->setVisible(visible);
}

} // namespace Tessary
