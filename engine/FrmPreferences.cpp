/*
 * Builds the preferences window on the kit: TFrmPreferences owns the form and an Impl that keeps
 * pointers to controls owned by the form's tree. The constructor builds the controls, translates
 * their texts, then fills them from the uCfg options while isIniting is raised, so the change
 * handlers ignore those settings. Choosing a language switches it at once through KLang and the
 * host. btApplyClick copies the controls back into uCfg, has the host apply them, writes the Root
 * keys and saves. Closing posts onClosed through the dispatcher rather than calling it in place.
 */
#include "engine/FrmPreferences.h"

#include "shared/KLang.h"
#include "shared/TextCase.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Switch.h"
#include "kit/widgets/TabControl.h"
#include "shared/uCfg.h"

#include <sstream>
#include <utility>
#include <vector>

namespace Lumivo {

namespace {

using kit::Align;

constexpr int kFormWidth = 620;
constexpr int kFormHeight = 400;
constexpr float kRowHeight = 38;
constexpr float kChoiceWidth = 200;
constexpr float kBarHeight = 48;
constexpr float kButtonWidth = 90;

// Written with a default no value takes, so the key is always written.
constexpr int kAlwaysWritten = 1234568;

// Handed to KLang::GetLangSl; Lines splits the returned text into the combo's items, one per line,
// and an item's index is the value TranslucentTaskbarStyle stores and TaskbarStyle names.
constexpr std::string_view kTaskbarStyles = "Disable,Translucent,Aero Blur";

// The lines of a translated list of choices.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline drops the newline but not a carriage return, so each line of CRLF text would
        // keep one; "Disable" followed by CR LF and "Translucent" gives the items "Disable" and
        // "Translucent". Empty lines are kept as items, so indices stay aligned, and empty text
        // gives no items.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// Holds the window's state behind TFrmPreferences; self, form and host are references, so the Impl
// must not outlive any of them.
struct TFrmPreferences::Impl {
    Impl(TFrmPreferences& self, kit::Form& form, PreferencesHost& host) : self(self), form(form), host(host) {}

    // A row of the tab: its label (its text is the translation key) and the control at the right.
    template <class T> T& row(std::string_view name, std::string_view key, float width);
    void buildControls();
    void fillFromOptions();
    void InitLangList();
    void cbbLangChange();
    void swDebugModeSwitch();
    void closed();

    TFrmPreferences& self;
    kit::Form& form;
    PreferencesHost& host;
    // Raised while the code itself sets controls or switches the language, so cbbLangChange and
    // swDebugModeSwitch ignore those changes and one language switch cannot start another.
    bool isIniting = false;
    // The controls: not owned (the form's tree owns them).
    kit::Control* page = nullptr;
    kit::TabItem* tabCommon = nullptr;
    std::vector<std::pair<kit::Label*, std::string>> labels; // with their translation keys
    kit::ComboBox* cbbLang = nullptr;
    kit::Switch* chkAutoStart = nullptr;
    kit::ComboBox* cbbMonitor = nullptr;
    kit::Switch* swStopWhenFullscreeApp = nullptr;
    kit::Switch* swDblClickDesktopShowHideIcons = nullptr;
    kit::Switch* swDblAdd = nullptr;
    kit::ComboBox* combTransTb = nullptr;
    kit::Switch* swDebugMode = nullptr;
    kit::Button* btApply = nullptr;
    kit::Button* btOK = nullptr;
    kit::Button* btCancel = nullptr;
};

// Each row is a Layout aligned to the top of page, so rows stack in the order they are made; the
// control takes its width at the right and the label, aligned Client, fills what is left. page
// must be set before the first call.
template <class T> T& TFrmPreferences::Impl::row(std::string_view name, std::string_view key, float width) {
    auto& line = page->addPlaced<kit::Layout>(
        {.name = std::string(name) + "Row", .align = Align::Top, .size = {0, kRowHeight}});
    T& control =
        line.addPlaced<T>({.name = name, .align = Align::Right, .size = {width, 0}, .margins = {8, 8, 8, 8}});
    auto& label = line.addPlaced<kit::Label>(
        {.name = std::string(name) + "Label", .align = Align::Client, .margins = {8, 0, 8, 0}});
    labels.emplace_back(&label, std::string(key));
    return control;
}

void TFrmPreferences::Impl::buildControls() {
    form.setKind(kit::FormKind::Tool);
    form.setBounds({0, 0, kFormWidth, kFormHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    auto& bar = form.root().addPlaced<kit::Layout>(
        {.name = "barButtons", .align = Align::Bottom, .size = {0, kBarHeight}});
    // On the right, the edge of the controls above: the tabs' margin and their own.
    bar.padding().setInsets({8, 8, 16, 8});
    const auto button = [&bar](std::string_view name) -> kit::Button& {
        return bar.addPlaced<kit::Button>(
            {.name = name, .align = Align::Right, .size = {kButtonWidth, 0}, .margins = {8, 0, 0, 0}});
    };
    btCancel = &button("btCancel");
    btCancel->setCancel(true);
    btCancel->onClick = [this](kit::Control&) { self.btCancelClick(); };
    btOK = &button("btOK");
    btOK->setDefault(true);
    btOK->onClick = [this](kit::Control&) { self.btOKClick(); };
    btApply = &button("btApply");
    btApply->onClick = [this](kit::Control&) { self.btApplyClick(); };

    auto& tabs = form.root().addPlaced<kit::TabControl>(
        {.name = "tcMain", .align = Align::Client, .margins = {8, 8, 8, 0}});
    tabCommon = &tabs.addTab("Common");
    page = tabCommon;
    cbbLang = &row<kit::ComboBox>("cbbLang", "Language", kChoiceWidth);
    cbbLang->onChange = [this](kit::Control&) { cbbLangChange(); };
    chkAutoStart = &row<kit::Switch>("chkAutoStart", "Auto Run When Computer Starts", 56);
    cbbMonitor = &row<kit::ComboBox>("cbbMonitor", "Monitor", kChoiceWidth);
    swStopWhenFullscreeApp = &row<kit::Switch>("swStopWhenFullscreeApp",
                                               "Auto Pause While Playing Games Or There Is a Full Screen App", 56);
    swDblClickDesktopShowHideIcons =
        &row<kit::Switch>("swDblClickDesktopShowHideIcons", "Double Click Desktop To Show/Hide Icons", 56);
    swDblAdd = &row<kit::Switch>("swDblAdd", "Double Click Desktop to Add Random Sprite", 56);
    combTransTb = &row<kit::ComboBox>("combTransTb", "Translucent Taskbar Style(for Win10)", kChoiceWidth);
    swDebugMode = &row<kit::Switch>("swDebugMode", "Debug Mode", 56);
    swDebugMode->onSwitch = [this](kit::Switch&) { swDebugModeSwitch(); };
    // Rows of options the engine does not offer: kept, never shown.
    for (kit::Control* hidden : {static_cast<kit::Control*>(cbbMonitor), static_cast<kit::Control*>(
                                     swDblClickDesktopShowHideIcons),
                                 static_cast<kit::Control*>(swDebugMode)})
        hidden->parent()->setVisible(false);
}

void TFrmPreferences::Impl::fillFromOptions() {
    isIniting = true;
    InitLangList();
    chkAutoStart->setChecked(uCfg::isAutoRun, kit::Notify::No);
    swStopWhenFullscreeApp->setChecked(uCfg::isPauseWhenFullscreeApp, kit::Notify::No);
    swDblClickDesktopShowHideIcons->setChecked(uCfg::isDblClickDesktopShowHideIcons, kit::Notify::No);
    swDblAdd->setChecked(uCfg::isDblClickDeskAddRandSpt, kit::Notify::No);
    swDebugMode->setChecked(uCfg::G_IsDebugMode, kit::Notify::No);
    // The stored style is used only when it indexes an existing item: with three items, 2 selects
    // the third, while 3 or -1 leaves the selection as RefreshLang restored it. The items exist
    // because the constructor calls RefreshLang before this.
    const int style = uCfg::TranslucentTaskbarStyle;
    if (style >= 0 && style < static_cast<int>(combTransTb->items().size()))
        combTransTb->setItemIndex(style, kit::Notify::No);
    swDblAdd->parent()->setVisible(false);
    isIniting = false;
}

// The installed languages by their display names, the one in use chosen.
void TFrmPreferences::Impl::InitLangList() {
    KLang::InitLangSl();
    std::vector<std::string> names;
    int chosen = -1;
    const std::string current = TextCase::AsciiLower(KLang::LangName);
    // An entry is read as code=display name: the code is compared with LangName regardless of
    // ASCII case and the part after '=' is shown; an entry without '=' serves as both. names keeps
    // langSl's order, which cbbLangChange relies on, and with no match chosen stays -1, so nothing
    // is selected.
    for (const std::string& entry : KLang::langSl) {
        const auto equals = entry.find('=');
        if (TextCase::AsciiLower(entry.substr(0, equals)) == current)
            chosen = static_cast<int>(names.size());
        names.push_back(equals == std::string::npos ? entry : entry.substr(equals + 1));
    }
    cbbLang->setItems(std::move(names));
    cbbLang->setItemIndex(chosen, kit::Notify::No);
}

// Switches the language at once; it is stored only by "Apply".
void TFrmPreferences::Impl::cbbLangChange() {
    const int index = cbbLang->itemIndex();
    // The index is bounded by langSl, whose order the items mirror; a change made while isIniting
    // is raised, including the one from InitLangList, is ignored.
    if (isIniting || index < 0 || index >= static_cast<int>(KLang::langSl.size()))
        return;
    isIniting = true;
    try {
        const std::string& entry = KLang::langSl[static_cast<std::size_t>(index)];
        // The code is the part before '='; without one, find gives npos and the whole entry is
        // taken. The file read next is LangPath, then the code, then ".txt": code en reads
        // LangPath + "en.txt".
        KLang::LangName = entry.substr(0, entry.find('='));
        KLang::InitLangIni(KLang::LangPath + KLang::LangName + ".txt");
        // The window's own texts are translated first, then the host translates the engine's other
        // windows.
        self.RefreshLang();
        host.RefreshAllLang();
    } catch (...) {
        // A language that cannot be switched to leaves the texts as they were.
    }
    isIniting = false;
}

void TFrmPreferences::Impl::swDebugModeSwitch() {
    if (!isIniting)
        uCfg::G_IsDebugMode = swDebugMode->isChecked();
}

void TFrmPreferences::Impl::closed() {
    // Posting defers onClosed until the close query has returned, so the handler may free this
    // form without destroying it in the middle of the call.
    form.services().dispatcher.post(form.token(), [this] {
        if (self.onClosed)
            self.onClosed(self);
    });
}

// m_form is declared before m_impl, so the form exists when Impl binds to it. The three calls must
// keep this order: RefreshLang uses the controls that buildControls made, and fillFromOptions
// needs the task-bar items that RefreshLang fills.
TFrmPreferences::TFrmPreferences(kit::FormServices& services, PreferencesHost& host)
    : m_form(std::make_unique<kit::Form>(services, "FMTFrmPreferences")),
      m_impl(std::make_unique<Impl>(*this, *m_form, host)), m_oldLangName(KLang::LangName) {
    m_impl->buildControls();
    RefreshLang();
    m_impl->fillFromOptions();
    m_form->onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent&) { m_impl->closed(); };
}

TFrmPreferences::~TFrmPreferences() = default;

void TFrmPreferences::RefreshLang() {
    Impl& d = *m_impl;
    m_form->setCaption(KLang::lang("Preferences"));
    d.tabCommon->setText(KLang::lang("Common"));
    for (const auto& [label, key] : d.labels)
        label->setText(KLang::lang(key));
    d.btApply->setText(KLang::lang("Apply"));
    d.btOK->setText(KLang::lang("OK"));
    d.btCancel->setText(KLang::lang("Cancel"));
    // Its items are made again: the choice is kept.
    const int style = d.combTransTb->itemIndex();
    d.combTransTb->setItems(Lines(KLang::GetLangSl(kTaskbarStyles)));
    d.combTransTb->setItemIndex(style, kit::Notify::No);
}

void TFrmPreferences::btApplyClick() {
    Impl& d = *m_impl;
    // Read before the controls overwrite it, so the look is reset only on a move into Disable: 1
    // to 0 calls ResetTaskbarLook, 0 to 0 does not.
    const int previousStyle = uCfg::TranslucentTaskbarStyle;
    uCfg::isPauseWhenFullscreeApp = d.swStopWhenFullscreeApp->isChecked();
    uCfg::isDblClickDesktopShowHideIcons = d.swDblClickDesktopShowHideIcons->isChecked();
    uCfg::isDblClickDeskAddRandSpt = d.swDblAdd->isChecked();
    if (d.combTransTb->itemIndex() >= 0)
        uCfg::TranslucentTaskbarStyle = d.combTransTb->itemIndex();
    uCfg::isAutoRun = d.chkAutoStart->isChecked();

    d.host.SetAutoRun(uCfg::isAutoRun);
    d.host.ApplyTaskbarStyle(uCfg::TranslucentTaskbarStyle);
    constexpr int kDisable = static_cast<int>(TaskbarStyle::Disable);
    if (uCfg::TranslucentTaskbarStyle == kDisable && previousStyle != kDisable)
        d.host.ResetTaskbarLook();

    d.host.WriteRootBool("AutoRun", uCfg::isAutoRun);
    // LangName was changed by cbbLangChange and is stored only here; an empty name equals the
    // default and removes the key.
    d.host.WriteRootText("LangName", KLang::LangName, "");
    d.host.WriteRootBool("isPauseWhenFullscreeApp", uCfg::isPauseWhenFullscreeApp);
    d.host.WriteRootBool("ThemeGlobleMute", uCfg::ThemeGlobleMute);
    d.host.WriteRootInt("ThemeGlobleVolume", uCfg::ThemeGlobleVolume, kAlwaysWritten);
    d.host.WriteRootBool("isDblClickDesktopShowHideIcons", uCfg::isDblClickDesktopShowHideIcons);
    d.host.WriteRootBool("isDblClickDeskAddRandSpt", uCfg::isDblClickDeskAddRandSpt);
    d.host.WriteRootInt("TranslucentTaskbarStyle", uCfg::TranslucentTaskbarStyle, kAlwaysWritten);
    d.host.WriteRootBool("IsDebugMode", uCfg::G_IsDebugMode);
    d.host.SaveSettings();

    d.host.SetPauseWhenFullscreen(uCfg::isPauseWhenFullscreeApp);
}

void TFrmPreferences::btOKClick() {
    btApplyClick();
    m_form->close();
}

void TFrmPreferences::btCancelClick() {
    // A language picked meanwhile has already been switched to and is not undone here; oldLangName
    // still gives the code the window opened with.
    m_form->close();
}

} // namespace Lumivo
