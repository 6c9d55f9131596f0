// The designer's main window: the panels composed on one form, the loading of a project into them,
// and what ties them together (the layout, the keys, the question at close, the message box of
// "showMsg" and the commands to the renderer).
#include "designer/FrmTessary.h"

#include "designer/DesignerCommands.h"
#include "designer/DesignerStart.h"
#include "designer/RecentProjects.h"
#include "designer/TessaryDesignArea.h"
#include "designer/TessaryEffectPages.h"
#include "designer/TessaryForm.h"
#include "designer/TessaryPublishing.h"
#include "designer/TessaryThemeFields.h"
#include "designer/TessaryThemeTree.h"
#include "designer/TessaryToolBar.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/TabControl.h"
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"

#include <utility>
#include <vector>

namespace Tessary {

namespace {

constexpr int kKeyF4 = kit::keys::kF4;
constexpr int kKeyF5 = 0x74;
constexpr int kKeyF8 = 0x77;
constexpr int kKeyS = 'S';

constexpr std::string_view kSettingsSection = "Root";
constexpr std::string_view kPanelLayoutKey = "PanelLayoutStyle";
constexpr int kDefaultPanelLayout = static_cast<int>(PanelLayout::AllLeft);

constexpr char kSiteURL[] = "https://www.lumivo.app";
constexpr char kSiteURLCn[] = "https://www.lumivo.cn";

// "showMsg" texts that came while a box was open: the next box shows this many, then their count.
constexpr std::size_t kMaxMessagesInBox = 20;

std::string Lang(std::string_view text) {
    return KLang::lang(text);
}

std::string FolderOfFile(std::string_view file) {
    std::size_t end = file.size();
    while (end > 0 && !FileIO::IsPathDelimiter(file[end - 1]))
        --end;
    return std::string(file.substr(0, end));
}

std::string RecentListKeptText(const RecentProjects::Added& added) {
    return Lang("The list of recent projects could not be read. It was kept as") + ":\n" + added.keptAs +
           "\n" + added.reason;
}

std::string LoadErrorText(const ThemeProject::LoadedTheme& theme) {
    std::string text = Lang("The theme file can not be read, and will not be saved over") + ":\n" +
                       ThemeProject::ThemeFilePath(theme.folder);
    if (!theme.error.empty())
        text += "\n" + theme.error;
    return text;
}

} // namespace

struct TFrmTessary::Impl {
    Impl(TFrmTessary& self, kit::FormServices& services, kit::Dialogs& dialogs, DesignCoreChannel& designCore,
         DesignerActions& actions, TessarySetting setting)
        : window(self, services, dialogs, designCore, actions, std::move(setting)), toolBar(window),
          tree(window), fields(window, tree), effectPages(window), designArea(window),
          publishing(window, fields) {}

    void buildControls();
    // The steps of loading a project into the window, in their order.
    void InitFonts() {} // the kit's controls take their fonts when they are made
    void InitLang() {}  // the texts are translated when the controls are made
    void queueMessage(std::string text);
    void showQueuedMessages();
    void formKeyDown(kit::KeyEvent& e);
    void askToSave(kit::CloseQueryEvent& e);
    void closeQuery(kit::CloseQueryEvent& e);
    // Run, Refresh and Reload work on the saved project. A theme.json that may not be saved is
    // neither written nor used.
    bool saveBeforeUse() { return window.self.miSaveClick(); }

    TessaryForm window;
    PanelLayout layout = PanelLayout::AllLeft;

    // "showMsg" texts waiting for the box, and how many more came than it shows.
    std::vector<std::string> queuedMessages;
    std::size_t messagesLeftOut = 0;
    bool messageBoxDue = false; // a box is open or about to open: it takes the texts queued

    TessaryToolBar toolBar;
    TessaryThemeTree tree;
    TessaryThemeFields fields;
    TessaryEffectPages effectPages;
    TessaryDesignArea designArea;
    TessaryPublishing publishing;
};

// The panels in their docking order: the bar on top, the tree and property panels with their
// splitters, then the design area in what they leave.
void TFrmTessary::Impl::buildControls() {
    kit::Form& form = window.form;
    form.setFill(kit::MakeColor(240, 240, 240));
    toolBar.build(form.root());
    tree.build(form.root());
    fields.buildInfoTab(tree.tab(ThemeItem::Information));
    fields.buildBackgroundTab(tree.tab(ThemeItem::Background));
    effectPages.build(tree);
    designArea.build(form.root());
    form.onKeyDown = [this](kit::Form&, kit::KeyEvent& e) { formKeyDown(e); };
    form.onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent& e) { closeQuery(e); };
}

// Another program may send many messages at once: they wait for one box, which opens once the
// sender has been answered (never inside its send).
void TFrmTessary::Impl::queueMessage(std::string text) {
    if (queuedMessages.size() < kMaxMessagesInBox)
        queuedMessages.push_back(std::move(text));
    else
        ++messagesLeftOut;
    if (messageBoxDue)
        return;
    messageBoxDue = true;
    window.form.services().dispatcher.post(window.form.token(), [this] { showQueuedMessages(); });
}

// The box's modal loop takes further messages into the queue, and the next box shows them all.
void TFrmTessary::Impl::showQueuedMessages() {
    while (!queuedMessages.empty()) {
        std::string text;
        for (const std::string& message : queuedMessages)
            text.append(text.empty() ? "" : "\n").append(message);
        if (messagesLeftOut > 0)
            text.append("\n").append(
                kStrings::FormatS(Lang("... and %s more"), {std::to_string(messagesLeftOut)}));
        queuedMessages.clear();
        messagesLeftOut = 0;
        window.say(text, kit::MessageIcon::Information);
    }
    messageBoxDue = false;
}

void TFrmTessary::Impl::formKeyDown(kit::KeyEvent& e) {
    TFrmTessary& self = window.self;
    const bool ctrl = e.shift.contains(kit::ShiftKey::Ctrl);
    const bool alt = e.shift.contains(kit::ShiftKey::Alt);
    if (e.key == kKeyF5) {
        self.sbtReloadQuellonClick(ctrl);
    } else if (ctrl && e.key == kKeyS) {
        self.miSaveClick();
    } else if (e.key == kKeyF4 && !alt) { // Alt+F4 closes the window
        self.sbtRefreshPreviewClick();
    } else if (e.key == kKeyF8 && !(ctrl && alt)) {
        if (self.onSubmitToWorkshop)
            self.onSubmitToWorkshop();
    } else {
        return;
    }
    e.handled = true;
}

// The question is only asked about a tree that may be written; a theme.json that could not be
// read is left as it is.
void TFrmTessary::Impl::askToSave(kit::CloseQueryEvent& e) {
    if (!window.theme || !window.theme->mayBeSaved())
        return;
    kit::MessageRequest request;
    request.text = kStrings::FormatS(Lang("Save changes to theme \"%s\"?"), {window.themeTitle});
    request.caption = window.form.caption();
    request.icon = kit::MessageIcon::Question;
    request.buttons = kit::MessageButtons::YesNoCancel;
    request.owner = window.handle();
    switch (window.dialogs.message(request)) {
    case kit::ModalResult::Yes:
        e.canClose = window.self.miSaveClick(); // a failed save keeps the window and the edits
        break;
    case kit::ModalResult::No:
        break;
    default:
        e.canClose = false;
        break;
    }
}

// The window is the program's one: once it may close, the program is ending.
void TFrmTessary::Impl::closeQuery(kit::CloseQueryEvent& e) {
    askToSave(e);
    if (e.canClose)
        uCfg::isAppExiting = true;
}

TFrmTessary::TFrmTessary(kit::FormServices& services, kit::Dialogs& dialogs, DesignCoreChannel& designCore,
                         DesignerActions& actions, TessarySetting setting)
    : m_impl(std::make_unique<Impl>(*this, services, dialogs, designCore, actions, std::move(setting))) {
    m_impl->buildControls();
    SetPanelLayout(static_cast<PanelLayout>(
        KSettingIni::getsetting(kSettingsSection, kPanelLayoutKey, kDefaultPanelLayout)));
    m_impl->window.refreshCaption();
    onSubmitToWorkshop = [this] { sbtSteamClick(); };
    onUploadToGallery = [this] { sbtUploadClick(); };
}

TFrmTessary::~TFrmTessary() = default;

kit::Form& TFrmTessary::form() {
    return m_impl->window.form;
}
kit::NativeHandle TFrmTessary::MainHWND() const {
    return m_impl->window.handle();
}
std::uintptr_t TFrmTessary::DesignCoreHandle() const {
    return m_impl->window.designCore.DesignCoreHandle();
}
const std::string& TFrmTessary::ProjectPath() const {
    return m_impl->window.projectPath;
}
const std::string& TFrmTessary::ThemeTitle() const {
    return m_impl->window.themeTitle;
}
bool TFrmTessary::IsInitFinished() const {
    return m_impl->window.isInitFinished;
}
const ThemeProject::LoadedTheme* TFrmTessary::theme() const {
    return m_impl->window.theme ? &*m_impl->window.theme : nullptr;
}
bool TFrmTessary::mayBeSaved() const {
    return m_impl->window.theme && m_impl->window.theme->mayBeSaved();
}
PanelLayout TFrmTessary::panelLayout() const {
    return m_impl->layout;
}

void TFrmTessary::LoadTheme(std::string_view projectFolder) {
    Impl& d = *m_impl;
    TessaryForm& w = d.window;
    if (!FileIO::DirectoryExists(projectFolder))
        return;
    w.isInitFinished = false;
    w.projectPath = FileIO::WithTrailingDelimiter(projectFolder);
    KPath::curRootPath = w.projectPath;
    const RecentProjects::Added recent =
        w.setting.recentFile.empty() ? RecentProjects::Added{}
                                     : RecentProjects::AddRecentProject(w.setting.recentFile, w.projectPath);
    w.theme = ThemeProject::LoadTheme(w.projectPath);
    d.tree.InitTreeViewItems();
    d.InitFonts();
    d.fields.InitInfo();
    d.fields.InitBackground();
    d.effectPages.load();
    d.InitLang();
    SelectItem(ThemeItem::Information);
    w.isInitFinished = true;
    d.designArea.showLoaded();
    w.refreshCaption();
    d.tree.tab(ThemeItem::Information).setText(Lang("Wallpaper"));
    if (!w.theme->mayBeSaved())
        w.say(LoadErrorText(*w.theme), kit::MessageIcon::Error);
    if (!recent.keptAs.empty())
        w.say(RecentListKeptText(recent), kit::MessageIcon::Warning);
}

bool TFrmTessary::miSaveClick() {
    TessaryForm& w = m_impl->window;
    if (!w.theme)
        return false;
    if (!w.theme->mayBeSaved()) {
        w.say(LoadErrorText(*w.theme), kit::MessageIcon::Error);
        return false;
    }
    if (!ThemeProject::SaveTheme(*w.theme)) {
        w.say(Lang("Can not create file") + ": " + ThemeProject::ThemeFilePath(w.projectPath),
              kit::MessageIcon::Error);
        return false;
    }
    return true;
}

void TFrmTessary::sbtRunClick() {
    Impl& d = *m_impl;
    if (!d.saveBeforeUse())
        return;
    d.window.actions.SendCmdToMainApp(DesignerCommands::RunOnEngine(d.window.projectPath), true);
    d.window.actions.ShowDesktop();
}

void TFrmTessary::sbtReloadQuellonClick(bool ctrlHeld) {
    Impl& d = *m_impl;
    if (!d.saveBeforeUse())
        return;
    if (ctrlHeld)
        d.window.actions.RestartRenderer();
    else
        SendCmdToDesignCore(std::string(DesignerCommands::kReload));
}

void TFrmTessary::sbtReloadClick() {
    Impl& d = *m_impl;
    if (d.saveBeforeUse())
        d.window.actions.RestartRenderer();
}

void TFrmTessary::miNewClick() {
    m_impl->window.actions.StartDesigner("");
}

void TFrmTessary::miOpenClick() {
    TessaryForm& w = m_impl->window;
    kit::FileRequest request;
    request.title = Lang("Open Wallpaper...");
    request.initialFolder = w.setting.themesFolder;
    request.filters = {{"File", "*.json"}};
    request.owner = w.handle();
    const std::optional<std::string> chosen = w.dialogs.openFile(request);
    if (!chosen)
        return;
    const std::string folder = FolderOfFile(*chosen);
    if (!kStrings::eq(chosen->substr(folder.size()), ThemeProject::kThemeFile))
        return;
    w.actions.StartDesigner(DesignerStart::EditArgument(folder));
}

void TFrmTessary::miOpenProjectFolderClick() {
    TessaryForm& w = m_impl->window;
    if (!w.projectPath.empty())
        w.actions.OpenFolder(w.projectPath);
}

void TFrmTessary::miExitClick() {
    m_impl->window.form.close();
}

void TFrmTessary::FillMainMenu(kit::Menu& menu) {
    m_impl->toolBar.FillMainMenu(menu);
}

void TFrmTessary::SetPanelLayout(PanelLayout style) {
    Impl& d = *m_impl;
    if (style < PanelLayout::LeftAndRight || style > PanelLayout::AllRight)
        style = static_cast<PanelLayout>(kDefaultPanelLayout);
    d.layout = style;
    KSettingIni::setsetting(kSettingsSection, kPanelLayoutKey, static_cast<int>(style), kDefaultPanelLayout,
                            true);
    d.tree.placeSides(style);
    d.designArea.placeFor(style);
    d.toolBar.showLayout(style);
    d.window.form.root().realign();
    d.window.actions.AdjustDeisgnFm();
}

void TFrmTessary::SelectItem(ThemeItem item) {
    Impl& d = *m_impl;
    if (static_cast<std::size_t>(item) >= TessaryThemeTree::kItemCount)
        return;
    d.tree.select(item);
    d.effectPages.showPageOf(item);
}

ThemeItem TFrmTessary::selectedItem() const {
    return m_impl->tree.selectedItem();
}

bool TFrmTessary::isItemVisible(ThemeItem item) const {
    return m_impl->tree.isItemVisible(item);
}

void TFrmTessary::DoMainWindowCommand(const CommandText::Command& command) {
    switch (DesignerCommands::ForMainWindow(command)) {
    case DesignerCommands::MainWindowCommand::ShowMsg:
        m_impl->queueMessage(command.param);
        break;
    case DesignerCommands::MainWindowCommand::MakePreview:
        sbtRefreshPreviewClick();
        break;
    default:
        break; // the asset pickers' Workshop replies have no picker open here
    }
}

void TFrmTessary::BindJsonToControl(std::string_view section, kit::Control& control, bool writeBack,
                                    std::string_view def, std::string_view member,
                                    std::string_view property) {
    m_impl->fields.BindJsonToControl(section, control, writeBack, def, member, property);
}

void TFrmTessary::DoEditJsonChange(kit::Control& sender) {
    m_impl->fields.DoEditJsonChange(sender);
}

void TFrmTessary::DoMemoJsonChange(kit::Control& sender) {
    DoEditJsonChange(sender); // a memo is a text entry of many lines
}

void TFrmTessary::DoComboJsonChange(kit::Control& sender) {
    m_impl->fields.DoComboJsonChange(sender);
}

std::string TFrmTessary::curMouseTrackFolderPath() const {
    return m_impl->effectPages.copyFolderOf(ThemeProject::EffectGroup::MouseTrack);
}

std::string TFrmTessary::curMouseDownFolderPath() const {
    return m_impl->effectPages.copyFolderOf(ThemeProject::EffectGroup::MouseDown);
}

std::string TFrmTessary::GetSiteURL() {
    return KLang::isChineseLang() ? kSiteURLCn : kSiteURL;
}

void TFrmTessary::SendCmdToDesignCore(std::string text) {
    if (!m_impl->window.isInitFinished)
        return;
    m_impl->window.designCore.send(std::move(text));
}

kit::RectF TFrmTessary::designRect() const {
    return m_impl->designArea.rect();
}

void TFrmTessary::setDesignAreaReady(bool ready) {
    m_impl->designArea.setReady(ready);
}

EffectInstances& TFrmTessary::effects() {
    return m_impl->effectPages.effects();
}

void TFrmTessary::sbtRefreshPreviewClick() {
    m_impl->publishing.refreshPreview();
}

void TFrmTessary::sbtSteamClick() {
    m_impl->publishing.publish(true);
}

void TFrmTessary::sbtUploadClick() {
    m_impl->publishing.publish(false);
}

void TFrmTessary::DoSteamInited(bool inited) {
    m_impl->toolBar.setSteamVisible(inited);
}

} // namespace Tessary
