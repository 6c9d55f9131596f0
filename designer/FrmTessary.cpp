// The designer's main window: its controls, the binding of the information and background
// fields to the theme tree, and the actions of its tool bar and keys.
#include "designer/FrmTessary.h"

#include "designer/DesignerCommands.h"
#include "designer/DesignerStart.h"
#include "designer/EffectInstances.h"
#include "designer/PreviewPicture.h"
#include "designer/RecentProjects.h"
#include "designer/props/KdCombobox.h"
#include "designer/props/PropServices.h"
#include "kit/gfx/Canvas.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Memo.h"
#include "kit/widgets/Panel.h"
#include "kit/widgets/Splitter.h"
#include "kit/widgets/TabControl.h"
#include "kit/widgets/TreeNode.h"
#include "kit/widgets/TreeView.h"
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/KRtti.h"
#include "shared/KSettingIni.h"
#include "shared/PictureFile.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <utility>

namespace Tessary {

namespace {

using kit::Align;
using ThemeProject::kBackground;
using ThemeProject::kInformation;

constexpr float kToolBarHeight = 36;
constexpr float kTreeWidth = 220;
constexpr float kPropsWidth = 340;
constexpr float kRowHeight = 30;
constexpr float kLabelWidth = 90;
constexpr float kCentreMargin = 6;
constexpr float kPanelMinWidth = 120; // what a splitter leaves a panel, and the design area
constexpr float kPictureHeight = 160;
constexpr kit::SizeF kToolButton{90, 28};
constexpr float kWideToolButton = 140; // "Open Wallpaper..." and the like
constexpr kit::Insets kRowMargins = {8, 2, 8, 2};
constexpr int kKeyF4 = kit::keys::kF4;
constexpr int kKeyF5 = 0x74;
constexpr int kKeyF8 = 0x77;
constexpr int kKeyF9 = 0x78;
constexpr int kKeyS = 'S';

constexpr std::string_view kSettingsSection = "Root";
constexpr std::string_view kPanelLayoutKey = "PanelLayoutStyle";
constexpr int kDefaultPanelLayout = static_cast<int>(PanelLayout::AllLeft);

struct ItemText {
    ThemeItem item;
    std::string_view text;
    std::string_view object; // the path of the item's object in the theme tree
};
constexpr std::array<ItemText, 9> kItems = {
    {{ThemeItem::Information, "Information", "information"},
     {ThemeItem::Background, "Background", "background"},
     {ThemeItem::VisualEffects, "Visual Effects", "effects"},
     {ThemeItem::Vfx2d, "2D VFX", "effects.2dvfx"},
     {ThemeItem::Particles, "Floating Particles", "effects.particles"},
     {ThemeItem::Filter, "Filter", "effects.filters"},
     {ThemeItem::MouseTrack, "Mouse Track", "effects.mouseTrack"},
     {ThemeItem::MouseDown, "Mouse Down", "effects.mouseDown"},
     {ThemeItem::Visualizer, "Visualizer", "effects.visualizer"}}};

// The tree items of the effect groups.
constexpr std::array<std::pair<ThemeItem, ThemeProject::EffectGroup>, 6> kEffectItems = {{
    {ThemeItem::Vfx2d, ThemeProject::EffectGroup::Vfx2d},
    {ThemeItem::Particles, ThemeProject::EffectGroup::Particles},
    {ThemeItem::Filter, ThemeProject::EffectGroup::Filters},
    {ThemeItem::MouseTrack, ThemeProject::EffectGroup::MouseTrack},
    {ThemeItem::MouseDown, ThemeProject::EffectGroup::MouseDown},
    {ThemeItem::Visualizer, ThemeProject::EffectGroup::Visualizer},
}};

constexpr std::array<std::string_view, 3> kLayoutTexts = {
    "Placed on the Left and Right", "All Placed on the Left", "All Placed on the Right"};

constexpr char kSiteURL[] = "https://www.lumivo.app";
constexpr char kSiteURLCn[] = "https://www.lumivo.cn";

// "showMsg" texts that came while a box was open: the next box shows this many, then their count.
constexpr std::size_t kMaxMessagesInBox = 20;

std::string Lang(std::string_view text) {
    return KLang::lang(text);
}

// A list's English items as one comma-separated text, the way TKdCombobox::langSl takes them.
template <std::size_t N> std::string EnglishList(const std::array<std::string_view, N>& items) {
    std::string list;
    for (std::string_view item : items)
        list.append(list.empty() ? "" : ",").append(item);
    return list;
}

std::string FolderNameOf(std::string_view folder) {
    std::string_view rest = folder;
    while (!rest.empty() && FileIO::IsPathDelimiter(rest.back()))
        rest.remove_suffix(1);
    std::size_t start = rest.size();
    while (start > 0 && !FileIO::IsPathDelimiter(rest[start - 1]))
        --start;
    return std::string(rest.substr(start));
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

// The design area's grid behind the renderer: lines every kGridSpacing from the centre outwards,
// the two centre lines 2 wide in the full grey, the others 1 wide and dimmed to 40 %.
void PaintDesignGrid(kit::Canvas& canvas, const kit::RectF& area) {
    constexpr float kGridSpacing = 10;
    constexpr float kDimmed = 0.4f;
    const kit::AlphaColor grey = kit::MakeColor(80, 80, 80);
    kit::Stroke minor;
    minor.brush.color = grey;
    kit::Stroke centre = minor;
    centre.thickness = 2;
    const float cx = (area.left + area.right) / 2;
    const float cy = (area.top + area.bottom) / 2;
    for (float d = kGridSpacing; cx - d >= area.left || cy - d >= area.top; d += kGridSpacing) {
        for (const float x : {cx - d, cx + d})
            if (x >= area.left && x <= area.right)
                canvas.drawLine({x, area.top}, {x, area.bottom}, minor, kDimmed);
        for (const float y : {cy - d, cy + d})
            if (y >= area.top && y <= area.bottom)
                canvas.drawLine({area.left, y}, {area.right, y}, minor, kDimmed);
    }
    canvas.drawLine({cx, area.top}, {cx, area.bottom}, centre, 1);
    canvas.drawLine({area.left, cy}, {area.right, cy}, centre, 1);
}

} // namespace

struct TFrmTessary::Impl {
    Impl(TFrmTessary& self, kit::FormServices& services, kit::Dialogs& dialogs, DesignCoreChannel& designCore,
         DesignerActions& actions, TessarySetting setting)
        : self(self), form(services, kit::formWindowClass(kFormClassName)), dialogs(dialogs),
          designCore(designCore), actions(actions), setting(std::move(setting)) {}

    void buildControls();
    void buildToolBar();
    void buildTree();
    void buildInfoTab(kit::TabItem& tab);
    void buildBackgroundTab(kit::TabItem& tab);
    kit::Layout& fieldRow(kit::Control& parent, std::string_view name, std::string_view label);
    kit::Edit& fieldEdit(kit::Control& parent, std::string_view name, std::string_view label);
    // The steps of loading a project into the window, in their order.
    void InitTreeViewItems();
    void InitFonts() {} // the kit's controls take their fonts when they are made
    void InitInfo();
    void InitBackground();
    void InitLang() {} // the texts are translated when the controls are made
    void showPreviewPicture();
    void nameChanged();
    void kindChanged();
    void srcChanged();
    std::string backgroundKind() const;
    void previewChosen(const std::string& file);
    void backgroundPictureClicked();
    void chooseBackgroundFile();
    void showBackground(const std::string& file);
    // What a bound control's edit writes: its member, with an empty default.
    void writeBound(const kit::Control& control, std::string_view text);
    std::string copyFolderOf(ThemeProject::EffectGroup group) const;
    void refreshCaption();
    void say(std::string_view text, kit::MessageIcon icon);
    void queueMessage(std::string text);
    void showQueuedMessages();
    void formKeyDown(kit::KeyEvent& e);
    void treeKeyDown(kit::KeyEvent& e);
    void previewBoxClicked();
    void askToSave(kit::CloseQueryEvent& e);
    void closeQuery(kit::CloseQueryEvent& e);
    void checkLayoutItem();
    bool saveBeforeUse();
    void buildEffectPages();
    BackgroundState backgroundState() const;
    void buildPublishButtons(kit::Control& bar);
    void previewDone(PreviewResult result);
    // Submission and upload work on a saved project with a preview picture.
    void publish(bool toWorkshop);
    void publishSaved(bool toWorkshop);

    TFrmTessary& self;
    kit::Form form;
    kit::Dialogs& dialogs;
    DesignCoreChannel& designCore; // not owned
    DesignerActions& actions;
    const TessarySetting setting;

    std::optional<ThemeProject::LoadedTheme> theme;
    std::string projectPath;
    std::string themeTitle;
    bool isInitFinished = false;
    PanelLayout layout = PanelLayout::AllLeft;

    // The member of the theme tree each bound control shows (its section by name, so that no
    // pointer into the tree outlives a change of it).
    struct JsonBinding {
        std::string section;
        std::string member;
        bool storesEnglish = false; // a TKdCombobox bound on its text
    };
    std::map<const kit::Control*, JsonBinding> bindings;

    // "showMsg" texts waiting for the box, and how many more came than it shows.
    std::vector<std::string> queuedMessages;
    std::size_t messagesLeftOut = 0;
    bool messageBoxDue = false; // a box is open or about to open: it takes the texts queued

    kit::Panel* pnlTree = nullptr;
    kit::Panel* pnlProps = nullptr;
    kit::Splitter* splTree = nullptr;  // beside the tree panel, on its inner side
    kit::Splitter* splProps = nullptr; // beside the property panel, likewise
    kit::Layout* layDesign = nullptr;
    kit::Label* lbLoading = nullptr;
    kit::ComboBox* cbPanelLayout = nullptr;
    kit::Menu* mainMenu = nullptr; // not owned
    kit::TreeView* tvTheme = nullptr;
    std::array<kit::TreeNode*, kItems.size()> nodes{};
    kit::TabControl* tcProps = nullptr;
    std::array<kit::TabItem*, kItems.size()> tabs{};

    kit::Edit* edName = nullptr;
    kit::Edit* edWidth = nullptr;
    kit::Edit* edHeight = nullptr;
    kit::Edit* edVer = nullptr;
    kit::Edit* edAuthor = nullptr;
    kit::Edit* edLink = nullptr;
    kit::Edit* edTag = nullptr;
    kit::Memo* memDescription = nullptr;
    // Shown in the user's language; the tree keeps the English item.
    TKdCombobox* cbGenre = nullptr;
    TKdCombobox* cbKind = nullptr;
    kit::Edit* edSrc = nullptr;
    kit::Label* lbBgSize = nullptr;
    kit::Image* imgBackground = nullptr;
    kit::Image* imgPreview = nullptr;
    kit::Button* btSteam = nullptr;

    // The property rows' commands join the form's own, in one order.
    struct RowCommands final : PropCommandSink {
        explicit RowCommands(TFrmTessary& form) : form(form) {}
        void SendCmdToDesignCore(std::string text) override { form.SendCmdToDesignCore(std::move(text)); }
        TFrmTessary& form;
    } rowCommands{self};
    std::unique_ptr<PropShell> propShell;
    std::optional<PropServices> props; // when the program gives the rows' platform side
    std::unique_ptr<EffectInstances> effects;
    std::unique_ptr<PreviewRefresh> preview; // none without a timer service
};

kit::Layout& TFrmTessary::Impl::fieldRow(kit::Control& parent, std::string_view name,
                                         std::string_view label) {
    auto& row = parent.addPlaced<kit::Layout>({.name = "lay" + std::string(name),
                                               .align = Align::Top,
                                               .size = {0, kRowHeight},
                                               .margins = kRowMargins});
    row.addPlaced<kit::Label>({.name = "lb" + std::string(name),
                               .align = Align::Left,
                               .size = {kLabelWidth, 0},
                               .text = Lang(label)});
    return row;
}

kit::Edit& TFrmTessary::Impl::fieldEdit(kit::Control& parent, std::string_view name, std::string_view label) {
    return fieldRow(parent, name, label)
        .addPlaced<kit::Edit>({.name = "ed" + std::string(name), .align = Align::Client});
}

void TFrmTessary::Impl::buildToolBar() {
    auto& bar = form.root().addPlaced<kit::Layout>(
        {.name = "barTools", .align = Align::Top, .size = {0, kToolBarHeight}, .margins = {4, 4, 4, 4}});
    struct ToolButton {
        std::string_view name;
        std::string_view text;
        std::function<void()> action;
    };
    const ToolButton buttons[] = {
        {"sbtNew", "New Wallpaper...", [this] { self.miNewClick(); }},
        {"sbtOpen", "Open Wallpaper...", [this] { self.miOpenClick(); }},
        {"sbtSave", "Save", [this] { self.miSaveClick(); }},
        {"sbtRun", "Run", [this] { self.sbtRunClick(); }},
        {"sbtRefresh", "Refresh", [this] { self.sbtReloadQuellonClick(false); }},
        {"sbtReload", "Reload", [this] { self.sbtReloadClick(); }},
    };
    for (const auto& [name, text, action] : buttons) {
        const float width = text.size() > 10 ? kWideToolButton : kToolButton.width;
        auto& button = bar.addPlaced<kit::Button>({.name = name,
                                                   .align = Align::Left,
                                                   .size = {width, kToolButton.height},
                                                   .margins = {0, 0, 4, 0}});
        button.setText(Lang(text));
        button.onClick = [action](kit::Control&) { action(); };
    }
    buildPublishButtons(bar);
    cbPanelLayout =
        &bar.addPlaced<kit::ComboBox>({.name = "cbPanelLayout", .align = Align::Right, .size = {200, 0}});
    for (std::string_view text : kLayoutTexts)
        cbPanelLayout->addItem(Lang(text));
    cbPanelLayout->onChange = [this](kit::Control&) {
        if (cbPanelLayout->itemIndex() >= 0)
            self.SetPanelLayout(static_cast<PanelLayout>(cbPanelLayout->itemIndex()));
    };
}

void TFrmTessary::Impl::buildTree() {
    pnlTree = &form.root().addPlaced<kit::Panel>(
        {.name = "pnlTree", .align = Align::Left, .size = {kTreeWidth, 0}});
    tvTheme = &pnlTree->addPlaced<kit::TreeView>(
        {.name = "tvTheme", .align = Align::Client, .margins = {4, 4, 4, 4}});
    kit::TreeNode* effects = nullptr;
    for (const ItemText& item : kItems) {
        const bool underEffects = item.item > ThemeItem::VisualEffects;
        kit::TreeNode& node =
            underEffects ? effects->addNode(Lang(item.text)) : tvTheme->addNode(Lang(item.text));
        node.setTag(static_cast<int>(item.item));
        nodes[static_cast<std::size_t>(item.item)] = &node;
        if (item.item == ThemeItem::VisualEffects)
            effects = &node;
    }
    effects->setExpanded(true);
    nodes[static_cast<std::size_t>(ThemeItem::Visualizer)]->setVisible(false);
    tvTheme->onChange = [this](kit::TreeView&) {
        if (kit::TreeNode* node = tvTheme->selected())
            self.SelectItem(static_cast<ThemeItem>(node->tag()));
    };
    tvTheme->onKeyDown = [this](kit::Control&, kit::KeyEvent& e) { treeKeyDown(e); };
}

void TFrmTessary::Impl::buildInfoTab(kit::TabItem& tab) {
    edName = &fieldEdit(tab, "Name", "Name");
    edName->onChangeTracking = [this](kit::Control&) { nameChanged(); };
    edWidth = &fieldEdit(tab, "Width", "Width");
    edWidth->setReadOnly(true);
    edHeight = &fieldEdit(tab, "Height", "Height");
    edHeight->setReadOnly(true);
    edVer = &fieldEdit(tab, "Ver", "Version");
    edAuthor = &fieldEdit(tab, "Author", "Author");
    edLink = &fieldEdit(tab, "Link", "Link");
    edTag = &fieldEdit(tab, "Tag", "Tag");
    cbGenre =
        &fieldRow(tab, "Genre", "Genre").addPlaced<TKdCombobox>({.name = "cbGenre", .align = Align::Client});
    cbGenre->langSl(EnglishList(ThemeProject::kGenres));
    imgPreview = &tab.addPlaced<kit::Image>(
        {.name = "imgPreview", .align = Align::Bottom, .size = {0, kPictureHeight}, .margins = kRowMargins});
    imgPreview->setWrapMode(kit::ImageWrapMode::Fit);
    imgPreview->onClick = [this](kit::Control&) { previewBoxClicked(); };
    tab.addPlaced<kit::Label>({.name = "lbDescription",
                               .align = Align::Top,
                               .size = {0, 20},
                               .margins = kRowMargins,
                               .text = Lang("Description")});
    memDescription =
        &tab.addPlaced<kit::Memo>({.name = "memDescription", .align = Align::Client, .margins = kRowMargins});
}

void TFrmTessary::Impl::buildBackgroundTab(kit::TabItem& tab) {
    cbKind =
        &fieldRow(tab, "Kind", "Kind").addPlaced<TKdCombobox>({.name = "cbKind", .align = Align::Client});
    cbKind->langSl(EnglishList(ThemeProject::kBackgroundKinds));
    cbKind->onChange = [this](kit::Control&) { kindChanged(); };
    kit::Layout& srcRow = fieldRow(tab, "Src", "File");
    auto& choose = srcRow.addPlaced<kit::Button>(
        {.name = "sbtChooseBg", .align = Align::Right, .size = {kRowHeight, 0}, .margins = {4, 0, 0, 0}});
    choose.setText("...");
    choose.onClick = [this](kit::Control&) { chooseBackgroundFile(); };
    edSrc = &srcRow.addPlaced<kit::Edit>({.name = "edSrc", .align = Align::Client});
    edSrc->onChangeTracking = [this](kit::Control&) { srcChanged(); };
    lbBgSize = &tab.addPlaced<kit::Label>(
        {.name = "lbBgSize", .align = Align::Top, .size = {0, 20}, .margins = kRowMargins});
    imgBackground = &tab.addPlaced<kit::Image>(
        {.name = "imgBackground", .align = Align::Top, .size = {0, kPictureHeight}, .margins = kRowMargins});
    imgBackground->setWrapMode(kit::ImageWrapMode::Fit);
    imgBackground->onClick = [this](kit::Control&) { backgroundPictureClicked(); };
}

// The background file's still picture and its pixel size ("1920x1080").
void TFrmTessary::Impl::showBackground(const std::string& file) {
    kit::SharedBitmap picture = PictureFile::LoadSharedPicture(
        setting.codec, ThemeProject::BackgroundStill(file, cbKind->selectedEnText()));
    lbBgSize->setText(picture ? std::to_string(picture->width()) + "x" + std::to_string(picture->height())
                              : "");
    imgBackground->setBitmap(std::move(picture));
}

void TFrmTessary::Impl::buildControls() {
    form.setFill(kit::MakeColor(240, 240, 240));
    buildToolBar();
    buildTree();
    splTree = &form.root().addPlaced<kit::Splitter>({.name = "splTree", .align = Align::Left});
    pnlProps = &form.root().addPlaced<kit::Panel>(
        {.name = "pnlProps", .align = Align::Left, .size = {kPropsWidth, 0}});
    splProps = &form.root().addPlaced<kit::Splitter>({.name = "splProps", .align = Align::Left});
    for (kit::Splitter* splitter : {splTree, splProps})
        splitter->setMinSize(kPanelMinWidth);
    tcProps = &pnlProps->addPlaced<kit::TabControl>(
        {.name = "tcProps", .align = Align::Client, .margins = {4, 4, 4, 4}});
    for (const ItemText& item : kItems) {
        kit::TabItem& tab = tcProps->addTab(Lang(item.text));
        tab.setTag(static_cast<int>(item.item));
        tab.setTabVisible(false); // one tab at a time: the selected item's
        tabs[static_cast<std::size_t>(item.item)] = &tab;
    }
    buildInfoTab(*tabs[static_cast<std::size_t>(ThemeItem::Information)]);
    buildBackgroundTab(*tabs[static_cast<std::size_t>(ThemeItem::Background)]);
    buildEffectPages();
    layDesign = &form.root().addPlaced<kit::Layout>({.name = "layDesign", .align = Align::Client});
    layDesign->setVisible(false);
    // A splitter's drag or the window's resize: the renderer host follows once the layout is done.
    layDesign->onResized = [this](kit::Control&) {
        form.services().dispatcher.post(form.token(), [this] { actions.AdjustDeisgnFm(); });
    };
    layDesign->onPaint = [](kit::Control& area, kit::Canvas& canvas, const kit::RectF&) {
        PaintDesignGrid(canvas, area.localRect());
    };
    lbLoading = &form.root().addPlaced<kit::Label>(
        {.name = "lbLoading", .align = Align::Center, .size = {200, 30}, .text = Lang("Loading...")});
    form.onKeyDown = [this](kit::Form&, kit::KeyEvent& e) { formKeyDown(e); };
    form.onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent& e) { closeQuery(e); };
}

void TFrmTessary::Impl::writeBound(const kit::Control& control, std::string_view text) {
    if (!isInitFinished || !theme)
        return;
    const auto binding = bindings.find(&control);
    if (binding != bindings.end())
        ThemeProject::WriteText(theme->tree(), binding->second.section, binding->second.member, text);
}

void TFrmTessary::Impl::refreshCaption() {
    form.setCaption(Lang("Tessary") + " - " + themeTitle);
}

void TFrmTessary::Impl::nameChanged() {
    if (!isInitFinished)
        return;
    writeBound(*edName, edName->text());
    themeTitle = kStrings::Trim(edName->text());
    refreshCaption();
}

void TFrmTessary::Impl::kindChanged() {
    if (!isInitFinished)
        return;
    self.DoComboJsonChange(*cbKind);
    self.SendCmdToDesignCore(DesignerCommands::BackgroundKind(cbKind->itemIndex()));
    const bool image = cbKind->itemIndex() == 0;
    nodes[static_cast<std::size_t>(ThemeItem::Vfx2d)]->setVisible(image);
    lbBgSize->setVisible(image);
}

void TFrmTessary::Impl::srcChanged() {
    if (!isInitFinished)
        return;
    lbBgSize->setText("");
    self.DoEditJsonChange(*edSrc);
    const std::string file = ThemeProject::FullPath(projectPath, edSrc->text());
    if (!FileIO::FileExists(file))
        return;
    showBackground(file);
    self.SendCmdToDesignCore(DesignerCommands::BackgroundSrc(file));
}

// The kind list's choice; a kind it does not offer ("web") as the tree has it.
std::string TFrmTessary::Impl::backgroundKind() const {
    return cbKind->itemIndex() >= 0 ? cbKind->selectedEnText()
                                    : ThemeProject::InitBackground(theme->tree()).kind;
}

// A chosen video or web page opens its preview, which takes the still picture the tab shows for
// it. Typing a name opens none: a preview at every keystroke would stop the typing.
void TFrmTessary::Impl::previewChosen(const std::string& file) {
    const std::string kind = backgroundKind();
    if (kStrings::eq(kind, "video"))
        actions.DoVideoPreview(file);
    else if (kStrings::eq(kind, "web"))
        actions.DoWebPreview(file);
}

// The file itself opens in the shell; with none named yet, the picture chooses one.
void TFrmTessary::Impl::backgroundPictureClicked() {
    if (!isInitFinished)
        return;
    if (edSrc->text().empty())
        chooseBackgroundFile();
    else
        actions.OpenFile(ThemeProject::FullPath(projectPath, edSrc->text()));
}

// A file from elsewhere is copied into the project first, and a video or page previewed for its
// still; the field then takes the file's path relative to the project, and its change does the
// rest (the still shown, the renderer's command).
void TFrmTessary::Impl::chooseBackgroundFile() {
    if (!isInitFinished || !theme)
        return;
    kit::FileRequest request;
    request.initialFolder = projectPath;
    request.filters = kit::FileFilter::parse(ThemeProject::BackgroundFilter(backgroundKind()));
    request.owner = form.window().handle();
    const std::optional<std::string> chosen = dialogs.openFile(request);
    if (!chosen)
        return;
    const std::optional<ThemeProject::ChosenBackground> background =
        ThemeProject::ChooseBackgroundFile(projectPath, *chosen);
    if (!background) {
        say(Lang("Can not copy file") + ": " + *chosen, kit::MessageIcon::Error);
        return;
    }
    previewChosen(background->file);
    if (edSrc->text() == background->src)
        srcChanged(); // the same name again: shown and sent again all the same
    else
        edSrc->setText(background->src);
}

void TFrmTessary::Impl::showPreviewPicture() {
    imgPreview->setBitmap(
        PictureFile::LoadSharedPicture(setting.codec, ThemeProject::PreviewPicture(projectPath)));
}

// Each fixed item remembers the path of its object in the theme tree (its tag text).
void TFrmTessary::Impl::InitTreeViewItems() {
    for (const ItemText& item : kItems)
        nodes[static_cast<std::size_t>(item.item)]->setTagString(std::string(item.object));
}

// The name writes through its own handler (the caption follows it); width and height are only shown.
void TFrmTessary::Impl::InitInfo() {
    showPreviewPicture();
    const auto bind = [this](kit::Control& control, bool writeBack, std::string_view def,
                             std::string_view member) {
        self.BindJsonToControl(kInformation, control, writeBack, def, member, "Text");
    };
    bind(*edName, false, FolderNameOf(projectPath), "name");
    bind(*edWidth, false, ThemeProject::kDefaultWidth, "width");
    bind(*edHeight, false, ThemeProject::kDefaultHeight, "height");
    bind(*edVer, true, ThemeProject::kDefaultVer, "ver");
    bind(*edAuthor, true, "", "author");
    bind(*edLink, true, "", "link");
    bind(*edTag, true, "", "tag");
    bind(*memDescription, true, "", "description");
    bind(*cbGenre, true, "", "genre");
    themeTitle = kStrings::Trim(edName->text());
}

// The kind and the file write through their own handlers, which also tell the renderer.
void TFrmTessary::Impl::InitBackground() {
    self.BindJsonToControl(kBackground, *cbKind, false, ThemeProject::kBackgroundKinds[0], "kind", "Text");
    self.BindJsonToControl(kBackground, *edSrc, false, "", "src", "Text");
    const bool image = cbKind->itemIndex() == 0;
    nodes[static_cast<std::size_t>(ThemeItem::Vfx2d)]->setVisible(image);
    lbBgSize->setVisible(image);
    lbBgSize->setText("");
    imgBackground->setBitmap(nullptr);
    if (!edSrc->text().empty())
        showBackground(ThemeProject::FullPath(projectPath, edSrc->text()));
}

void TFrmTessary::Impl::say(std::string_view text, kit::MessageIcon icon) {
    kit::MessageRequest request;
    request.text = std::string(text);
    request.caption = form.caption();
    request.icon = icon;
    request.owner = form.window().handle();
    dialogs.message(request);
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
    form.services().dispatcher.post(form.token(), [this] { showQueuedMessages(); });
}

// The box's modal loop takes further messages into the queue, and the next box shows them all.
void TFrmTessary::Impl::showQueuedMessages() {
    while (!queuedMessages.empty()) {
        std::string text;
        for (const std::string& message : queuedMessages)
            text.append(text.empty() ? "" : "\n").append(message);
        if (messagesLeftOut > 0)
            text += "\n" + kStrings::FormatS(Lang("... and %s more"), {std::to_string(messagesLeftOut)});
        queuedMessages.clear();
        messagesLeftOut = 0;
        say(text, kit::MessageIcon::Information);
    }
    messageBoxDue = false;
}

std::string TFrmTessary::Impl::copyFolderOf(ThemeProject::EffectGroup group) const {
    const ThemeProject::Json* instance = theme ? ThemeProject::GroupObject(theme->tree(), group) : nullptr;
    const std::string path = instance ? KJson::getJs(*instance, "path", "") : std::string();
    return path.empty() ? std::string()
                        : FileIO::WithTrailingDelimiter(ThemeProject::FullPath(projectPath, path));
}

void TFrmTessary::Impl::formKeyDown(kit::KeyEvent& e) {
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

// The gallery upload has no button: its key works only where the theme tree has the focus.
void TFrmTessary::Impl::treeKeyDown(kit::KeyEvent& e) {
    const bool ctrlAlt = e.shift.contains(kit::ShiftKey::Ctrl) && e.shift.contains(kit::ShiftKey::Alt);
    if (e.key != kKeyF9 || !ctrlAlt)
        return;
    e.handled = true;
    if (self.onUploadToGallery)
        self.onUploadToGallery();
}

// The picture is shown large by the shell's viewer; without one, one is made.
void TFrmTessary::Impl::previewBoxClicked() {
    if (projectPath.empty())
        return;
    const std::string preview = projectPath + std::string(ThemeProject::kPreviewFile);
    if (FileIO::FileExists(preview))
        actions.OpenFile(preview);
    else
        self.sbtRefreshPreviewClick();
}

// The question is only asked about a tree that may be written; a theme.json that could not be
// read is left as it is.
void TFrmTessary::Impl::askToSave(kit::CloseQueryEvent& e) {
    if (!theme || !theme->mayBeSaved())
        return;
    kit::MessageRequest request;
    request.text = kStrings::FormatS(Lang("Save changes to theme \"%s\"?"), {themeTitle});
    request.caption = form.caption();
    request.icon = kit::MessageIcon::Question;
    request.buttons = kit::MessageButtons::YesNoCancel;
    request.owner = form.window().handle();
    switch (dialogs.message(request)) {
    case kit::ModalResult::Yes:
        e.canClose = self.miSaveClick(); // a failed save keeps the window and the edits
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

// Run, Refresh and Reload work on the saved project. A theme.json that may not be saved is
// neither written nor used.
bool TFrmTessary::Impl::saveBeforeUse() {
    return self.miSaveClick();
}

TFrmTessary::TFrmTessary(kit::FormServices& services, kit::Dialogs& dialogs, DesignCoreChannel& designCore,
                         DesignerActions& actions, TessarySetting setting)
    : m_impl(std::make_unique<Impl>(*this, services, dialogs, designCore, actions, std::move(setting))) {
    m_impl->buildControls();
    SetPanelLayout(static_cast<PanelLayout>(
        KSettingIni::getsetting(kSettingsSection, kPanelLayoutKey, kDefaultPanelLayout)));
    m_impl->refreshCaption();
    onSubmitToWorkshop = [this] { sbtSteamClick(); };
    onUploadToGallery = [this] { sbtUploadClick(); };
}

TFrmTessary::~TFrmTessary() = default;

kit::Form& TFrmTessary::form() {
    return m_impl->form;
}
kit::NativeHandle TFrmTessary::MainHWND() const {
    return m_impl->form.window().handle();
}
std::uintptr_t TFrmTessary::DesignCoreHandle() const {
    return m_impl->designCore.DesignCoreHandle();
}
const std::string& TFrmTessary::ProjectPath() const {
    return m_impl->projectPath;
}
const std::string& TFrmTessary::ThemeTitle() const {
    return m_impl->themeTitle;
}
bool TFrmTessary::IsInitFinished() const {
    return m_impl->isInitFinished;
}
const ThemeProject::LoadedTheme* TFrmTessary::theme() const {
    return m_impl->theme ? &*m_impl->theme : nullptr;
}
bool TFrmTessary::mayBeSaved() const {
    return m_impl->theme && m_impl->theme->mayBeSaved();
}
PanelLayout TFrmTessary::panelLayout() const {
    return m_impl->layout;
}

void TFrmTessary::LoadTheme(std::string_view projectFolder) {
    Impl& d = *m_impl;
    if (!FileIO::DirectoryExists(projectFolder))
        return;
    d.isInitFinished = false;
    d.projectPath = FileIO::WithTrailingDelimiter(projectFolder);
    KPath::curRootPath = d.projectPath;
    const RecentProjects::Added recent =
        d.setting.recentFile.empty() ? RecentProjects::Added{}
                                     : RecentProjects::AddRecentProject(d.setting.recentFile, d.projectPath);
    d.theme = ThemeProject::LoadTheme(d.projectPath);
    d.InitTreeViewItems();
    d.InitFonts();
    d.InitInfo();
    d.InitBackground();
    d.effects->load(d.theme->tree(), d.projectPath);
    d.InitLang();
    SelectItem(ThemeItem::Information);
    d.isInitFinished = true;
    d.layDesign->setVisible(true);
    d.lbLoading->setVisible(false);
    d.refreshCaption();
    d.tabs[static_cast<std::size_t>(ThemeItem::Information)]->setText(Lang("Wallpaper"));
    if (!d.theme->mayBeSaved())
        d.say(LoadErrorText(*d.theme), kit::MessageIcon::Error);
    if (!recent.keptAs.empty())
        d.say(RecentListKeptText(recent), kit::MessageIcon::Warning);
}

bool TFrmTessary::miSaveClick() {
    Impl& d = *m_impl;
    if (!d.theme)
        return false;
    if (!d.theme->mayBeSaved()) {
        d.say(LoadErrorText(*d.theme), kit::MessageIcon::Error);
        return false;
    }
    if (!ThemeProject::SaveTheme(*d.theme)) {
        d.say(Lang("Can not create file") + ": " + ThemeProject::ThemeFilePath(d.projectPath),
              kit::MessageIcon::Error);
        return false;
    }
    return true;
}

void TFrmTessary::sbtRunClick() {
    Impl& d = *m_impl;
    if (!d.saveBeforeUse())
        return;
    d.actions.SendCmdToMainApp(DesignerCommands::RunOnEngine(d.projectPath), true);
    d.actions.ShowDesktop();
}

void TFrmTessary::sbtReloadQuellonClick(bool ctrlHeld) {
    Impl& d = *m_impl;
    if (!d.saveBeforeUse())
        return;
    if (ctrlHeld)
        d.actions.RestartRenderer();
    else
        SendCmdToDesignCore(std::string(DesignerCommands::kReload));
}

void TFrmTessary::sbtReloadClick() {
    Impl& d = *m_impl;
    if (d.saveBeforeUse())
        d.actions.RestartRenderer();
}

void TFrmTessary::miNewClick() {
    m_impl->actions.StartDesigner("");
}

void TFrmTessary::miOpenClick() {
    Impl& d = *m_impl;
    kit::FileRequest request;
    request.title = Lang("Open Wallpaper...");
    request.initialFolder = d.setting.themesFolder;
    request.filters = {{"File", "*.json"}};
    request.owner = d.form.window().handle();
    const std::optional<std::string> chosen = d.dialogs.openFile(request);
    if (!chosen)
        return;
    const std::string folder = FolderOfFile(*chosen);
    if (!kStrings::eq(chosen->substr(folder.size()), ThemeProject::kThemeFile))
        return;
    d.actions.StartDesigner(DesignerStart::EditArgument(folder));
}

void TFrmTessary::miOpenProjectFolderClick() {
    if (!m_impl->projectPath.empty())
        m_impl->actions.OpenFolder(m_impl->projectPath);
}

void TFrmTessary::miExitClick() {
    m_impl->form.close();
}

void TFrmTessary::FillMainMenu(kit::Menu& menu) {
    using kit::MenuItem;
    const auto item = [](MainMenuId id, std::string_view caption, std::function<void()> action) {
        return MenuItem::command(static_cast<MenuItem::Id>(id), Lang(caption), std::move(action));
    };
    std::vector<MenuItem> layouts;
    for (std::size_t i = 0; i < kLayoutTexts.size(); ++i) {
        const auto style = static_cast<PanelLayout>(i);
        MenuItem layout =
            item(static_cast<MainMenuId>(static_cast<MenuItem::Id>(MainMenuId::LayoutLeftAndRight) + i),
                 kLayoutTexts[i], [this, style] { SetPanelLayout(style); });
        layout.radioGroup = 1;
        layouts.push_back(std::move(layout));
    }
    menu.clear();
    menu.add(MenuItem::popup(
        Lang("&File"),
        {item(MainMenuId::New, "New Wallpaper...", [this] { miNewClick(); }),
         item(MainMenuId::Open, "Open Wallpaper...", [this] { miOpenClick(); }),
         item(MainMenuId::Save, "Save", [this] { miSaveClick(); }), MenuItem::line(),
         item(MainMenuId::OpenProjectFolder, "Open Project Folder", [this] { miOpenProjectFolderClick(); }),
         item(MainMenuId::ImportRainmeter, "Import from Rainmeter...",
              [this] { m_impl->say(Lang("Coming soon..."), kit::MessageIcon::Information); }),
         MenuItem::line(), item(MainMenuId::Exit, "Exit", [this] { miExitClick(); })}));
    menu.add(MenuItem::popup(Lang("&View"), {MenuItem::popup(Lang("Layout"), std::move(layouts))}));
    const auto submit = [this] {
        if (onSubmitToWorkshop)
            onSubmitToWorkshop();
    };
    menu.add(MenuItem::popup(
        Lang("&Publish"),
        {MenuItem::command(static_cast<MenuItem::Id>(MainMenuId::Submit), Lang("Submit") + "\tF8", submit)}));
    m_impl->mainMenu = &menu;
    m_impl->checkLayoutItem();
}

void TFrmTessary::Impl::checkLayoutItem() {
    if (mainMenu)
        mainMenu->setChecked(static_cast<kit::MenuItem::Id>(MainMenuId::LayoutLeftAndRight) +
                                 static_cast<kit::MenuItem::Id>(layout),
                             true);
}

void TFrmTessary::SetPanelLayout(PanelLayout style) {
    Impl& d = *m_impl;
    if (static_cast<int>(style) < 0 || static_cast<std::size_t>(style) >= kLayoutTexts.size())
        style = static_cast<PanelLayout>(kDefaultPanelLayout);
    d.layout = style;
    KSettingIni::setsetting(kSettingsSection, kPanelLayoutKey, static_cast<int>(style), kDefaultPanelLayout,
                            true);
    const Align treeSide = style == PanelLayout::AllRight ? Align::Right : Align::Left;
    const Align propsSide = style == PanelLayout::AllLeft ? Align::Left : Align::Right;
    // A splitter follows its panel in the child order, so it docks on the panel's inner side.
    d.pnlTree->setAlign(treeSide);
    d.splTree->setAlign(treeSide);
    d.pnlProps->setAlign(propsSide);
    d.splProps->setAlign(propsSide);
    d.layDesign->margins().setInsets({style == PanelLayout::AllRight ? kCentreMargin : 0, 0,
                                      style == PanelLayout::AllLeft ? kCentreMargin : 0, 0});
    d.cbPanelLayout->setItemIndex(static_cast<int>(style), kit::Notify::No);
    d.checkLayoutItem();
    d.form.root().realign();
    d.actions.AdjustDeisgnFm();
}

void TFrmTessary::SelectItem(ThemeItem item) {
    Impl& d = *m_impl;
    const auto index = static_cast<std::size_t>(item);
    if (index >= d.tabs.size())
        return;
    kit::TabItem& tab = *d.tabs[index];
    for (kit::TabItem* other : d.tabs)
        other->setTabVisible(other == &tab);
    d.tcProps->setActiveTab(tab);
    for (const auto& [effectItem, group] : kEffectItems)
        if (effectItem == item)
            d.effects->showPage(group);
    if (d.tvTheme->selected() != d.nodes[index])
        d.tvTheme->setSelected(d.nodes[index], kit::Notify::No);
}

ThemeItem TFrmTessary::selectedItem() const {
    const kit::TabItem* tab = m_impl->tcProps->activeTab();
    return tab ? static_cast<ThemeItem>(tab->tag()) : ThemeItem::Information;
}

bool TFrmTessary::isItemVisible(ThemeItem item) const {
    return m_impl->nodes[static_cast<std::size_t>(item)]->isVisible();
}

void TFrmTessary::DoMainWindowCommand(const CommandText::Command& command) {
    Impl& d = *m_impl;
    switch (DesignerCommands::ForMainWindow(command)) {
    case DesignerCommands::MainWindowCommand::ShowMsg:
        d.queueMessage(command.param);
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
    Impl& d = *m_impl;
    const ThemeProject::Json* node = d.theme ? KJson::FindMember(d.theme->tree(), section) : nullptr;
    const std::string value = node ? KJson::getJs(*node, member, def) : std::string(def);
    auto* combo = dynamic_cast<TKdCombobox*>(&control);
    const bool storesEnglish = combo && kStrings::eq(property, "Text");
    if (storesEnglish)
        combo->setSelectedEnText(value, kit::Notify::No);
    else
        KRtti::KSetPropValue(&control, property, kit::meta::Value{value}); // a property it lacks: ignored
    d.bindings[&control] = {std::string(section), std::string(member), storesEnglish};
    if (!writeBack)
        return;
    if (auto* edit = dynamic_cast<kit::Edit*>(&control)) {
        edit->onChangeTracking = edit->onChange = [this](kit::Control& c) { DoEditJsonChange(c); };
    } else if (auto* memo = dynamic_cast<kit::Memo*>(&control)) {
        memo->onChangeTracking = memo->onChange = [this](kit::Control& c) { DoMemoJsonChange(c); };
    } else if (combo) {
        combo->onChange = [this](kit::Control& c) { DoComboJsonChange(c); };
    }
}

void TFrmTessary::DoEditJsonChange(kit::Control& sender) {
    if (const auto* entry = dynamic_cast<const kit::TextEntry*>(&sender))
        m_impl->writeBound(sender, entry->text());
}

void TFrmTessary::DoMemoJsonChange(kit::Control& sender) {
    DoEditJsonChange(sender); // a memo is a text entry of many lines
}

// An English-marked list stores its item's English text; any other its item index, always written.
void TFrmTessary::DoComboJsonChange(kit::Control& sender) {
    Impl& d = *m_impl;
    const auto* combo = dynamic_cast<const TKdCombobox*>(&sender);
    const auto binding = d.bindings.find(&sender);
    if (!combo || binding == d.bindings.end() || !d.isInitFinished || !d.theme)
        return;
    if (binding->second.storesEnglish) {
        d.writeBound(sender, combo->selectedEnText());
    } else if (ThemeProject::Json* node = ThemeProject::Section(d.theme->tree(), binding->second.section)) {
        KJson::setJs(*node, binding->second.member, combo->itemIndex(), INT_MIN);
    }
}

std::string TFrmTessary::curMouseTrackFolderPath() const {
    return m_impl->copyFolderOf(ThemeProject::EffectGroup::MouseTrack);
}

std::string TFrmTessary::curMouseDownFolderPath() const {
    return m_impl->copyFolderOf(ThemeProject::EffectGroup::MouseDown);
}

std::string TFrmTessary::GetSiteURL() {
    return KLang::isChineseLang() ? kSiteURLCn : kSiteURL;
}

void TFrmTessary::SendCmdToDesignCore(std::string text) {
    if (!m_impl->isInitFinished)
        return;
    m_impl->designCore.send(std::move(text));
}

kit::RectF TFrmTessary::designRect() const {
    const kit::Control& area = *m_impl->layDesign;
    const kit::PointF topLeft = area.localToAbsolute({0, 0});
    return {topLeft.x, topLeft.y, topLeft.x + area.width(), topLeft.y + area.height()};
}

void TFrmTessary::setDesignAreaReady(bool ready) {
    m_impl->layDesign->setEnabled(ready);
}

// --- Effect pages, the preview picture and publishing

void TFrmTessary::Impl::buildEffectPages() {
    if (setting.effects.makePropShell && setting.effects.timers) {
        propShell = setting.effects.makePropShell(form);
        props.emplace(PropServices{rowCommands, *propShell, dialogs, setting.codec, *setting.effects.timers,
                                   form.services().dispatcher, [this] { return backgroundState(); }});
    }
    effects = std::make_unique<EffectInstances>(EffectInstances::Context{
        form, dialogs, setting.effects,
        [this](std::string text) { self.SendCmdToDesignCore(std::move(text)); }, props ? &*props : nullptr});
    for (const auto& [item, group] : kEffectItems)
        effects->buildPage(group, *tabs[static_cast<std::size_t>(item)]);
    if (setting.effects.timers)
        preview = std::make_unique<PreviewRefresh>(*setting.effects.timers, setting.effects.actions);
}

// What a picture row cuts its picture from.
BackgroundState TFrmTessary::Impl::backgroundState() const {
    if (!theme)
        return {};
    const ThemeProject::Background background = ThemeProject::InitBackground(theme->tree());
    return {background.kindIndex == 0,
            background.src.empty() ? std::string() : ThemeProject::FullPath(projectPath, background.src)};
}

void TFrmTessary::Impl::buildPublishButtons(kit::Control& bar) {
    auto& refresh = bar.addPlaced<kit::Button>(
        {.name = "sbtRefreshPreview", .align = Align::Left, .size = kToolButton, .margins = {0, 0, 4, 0}});
    refresh.setText(Lang("Preview"));
    refresh.onClick = [this](kit::Control&) { self.sbtRefreshPreviewClick(); };
    // Shown once Steam runs.
    btSteam = &bar.addPlaced<kit::Button>({.name = "sbtSteam",
                                           .align = Align::Left,
                                           .size = {kWideToolButton + 40, kToolButton.height},
                                           .margins = {0, 0, 4, 0}});
    btSteam->setText(Lang("Submit to Steam Workshop"));
    btSteam->setVisible(false);
    btSteam->onClick = [this](kit::Control&) { self.sbtSteamClick(); };
}

void TFrmTessary::Impl::previewDone(PreviewResult result) {
    if (result == PreviewResult::Made) {
        showPreviewPicture();
        return;
    }
    say(result == PreviewResult::NoFrame ? Lang("The renderer made no preview picture in time.")
                                         : Lang("The preview picture could not be read or scaled."),
        kit::MessageIcon::Warning);
}

void TFrmTessary::Impl::publish(bool toWorkshop) {
    if (!theme)
        return;
    if (!theme->mayBeSaved()) {
        saveBeforeUse(); // tells why nothing goes out
        return;
    }
    const bool hasPreview = FileIO::FileExists(projectPath + std::string(ThemeProject::kPreviewFile));
    if (hasPreview || !preview)
        return publishSaved(toWorkshop);
    const kit::AliveToken alive = form.token();
    preview->start(
        projectPath, [this](std::string text) { self.SendCmdToDesignCore(std::move(text)); },
        setting.effects.previewTimeoutMs,
        [this, alive, toWorkshop](PreviewResult result) {
            if (!alive.isAlive())
                return;
            previewDone(result);
            if (result == PreviewResult::Made)
                publishSaved(toWorkshop);
        });
}

void TFrmTessary::Impl::publishSaved(bool toWorkshop) {
    if (!saveBeforeUse())
        return;
    if (!FileIO::DirectoryExists(projectPath)) {
        say(Lang("Can not found folder ") + projectPath, kit::MessageIcon::Error);
        return;
    }
    if (!setting.effects.actions)
        return;
    if (toWorkshop)
        setting.effects.actions->SubmitToWorkshop(projectPath);
    else
        setting.effects.actions->UploadToGallery(themeTitle, projectPath);
}

EffectInstances& TFrmTessary::effects() {
    return *m_impl->effects;
}

void TFrmTessary::sbtRefreshPreviewClick() {
    Impl& d = *m_impl;
    if (!d.theme || !d.isInitFinished)
        return;
    if (!d.preview) {
        SendCmdToDesignCore(std::string(DesignerCommands::kMakePreview));
        return;
    }
    if (d.preview->isRunning())
        return; // the refresh under way shows its picture, or says once why there is none
    const kit::AliveToken alive = d.form.token();
    d.preview->start(
        d.projectPath, [this](std::string text) { SendCmdToDesignCore(std::move(text)); },
        d.setting.effects.previewTimeoutMs,
        [&d, alive](PreviewResult result) {
            if (alive.isAlive())
                d.previewDone(result);
        });
}

void TFrmTessary::sbtSteamClick() {
    m_impl->publish(true);
}

void TFrmTessary::sbtUploadClick() {
    m_impl->publish(false);
}

void TFrmTessary::DoSteamInited(bool inited) {
    m_impl->btSteam->setVisible(inited);
}

} // namespace Tessary
