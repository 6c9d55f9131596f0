// The new-theme dialog's controls, its checks and messages, and the recent list.
#include "designer/FrmCreateTheme.h"

#include "designer/RecentProjects.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/GroupBox.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/NumberBox.h"
#include "shared/FileIO.h"
#include "shared/ThemeProject.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <utility>

namespace Tessary {

namespace {

using kit::Align;

// Layout sizes in form units: each field row is kRowHeight tall with a kLabelWidth label on its
// left, the button bar is kBarHeight tall along the bottom, and the recent group is kRecentWidth
// wide on the right.
constexpr float kRowHeight = 30;
constexpr float kLabelWidth = 110;
constexpr float kBarHeight = 44;
constexpr float kRecentWidth = 210;
constexpr kit::SizeF kButtonSize{100, 28};
constexpr kit::Insets kMargins = {8, 4, 8, 4};
// The boxes' limits; the lower ones keep a refused size from ever reaching the folder check.
constexpr int kMinSide = 100;
// Upper limits handed to SideBox, the first for the width box and the second for the height box.
constexpr int kMaxWidth = 9999999;
constexpr int kMaxHeight = 999999;

// Walks back from the end to just past the last path delimiter, so the folder keeps its trailing
// delimiter: a 20-character path whose last delimiter is at index 13 gives its first 14
// characters. A path with no delimiter gives an empty string.
std::string FolderOfFile(std::string_view file) {
    std::size_t end = file.size();
    while (end > 0 && !FileIO::IsPathDelimiter(file[end - 1]))
        --end;
    return std::string(file.substr(0, end));
}

// Whatever follows the folder part; a path that ends in a delimiter gives an empty name.
std::string FileNameOf(std::string_view file) {
    return std::string(file.substr(FolderOfFile(file).size()));
}

// An integer box filling the rest of the row, limited to kMinSide..max, so refused sizes are
// clamped by the box before btOKClick reads them.
kit::NumberBox& SideBox(kit::Layout& row, std::string_view name, int max) {
    auto& box = row.addPlaced<kit::NumberBox>({.name = std::string(name), .align = Align::Client});
    box.setValueType(kit::NumberKind::Integer);
    box.setMax(max);
    box.setMin(kMinSide);
    return box;
}

} // namespace

// The form owns the controls; these pointers are filled once by buildControls and stay valid as
// long as the form does.
struct TFrmCreateTheme::Impl {
    Impl(TFrmCreateTheme& self, kit::Dialogs& dialogs, CreateThemeSetting setting)
        : self(self), form(self.form()), dialogs(dialogs), setting(std::move(setting)) {}

    void buildControls();
    kit::Layout& fieldRow(kit::Control& parent, std::string_view name, kit::Label*& label);
    void formKeyDown(kit::KeyEvent& e);
    void fillRecent();
    void say(std::string_view text, kit::Control* focus);
    void refuse(const ThemeProject::Created& created);
    void accept(std::string folder);

    TFrmCreateTheme& self;
    kit::Form& form;
    kit::Dialogs& dialogs;
    const CreateThemeSetting setting;
    // One folder per row of lbxRecent, in the same order, because fillRecent fills both together;
    // RecentRowClick looks folders up by the row's index here.
    std::vector<std::string> recentFolders;

    kit::Label* lbName = nullptr;
    kit::Label* lbAuthor = nullptr;
    kit::Label* lbWidth = nullptr;
    kit::Label* lbHeight = nullptr;
    kit::Edit* edName = nullptr;
    kit::Edit* edAuthor = nullptr;
    kit::NumberBox* edWidth = nullptr;
    kit::NumberBox* edHeight = nullptr;
    kit::Button* btOK = nullptr;
    kit::Button* btCancel = nullptr;
    kit::Button* btOpen = nullptr;
    kit::GroupBox* grpRecent = nullptr;
    kit::ListBox* lbxRecent = nullptr;
    kit::Button* btClearAll = nullptr;
};

// Adds a top-aligned row holding a fixed-width label, which is returned through the label
// reference; the caller puts the editor into the row with client alignment so it takes the rest of
// the width.
kit::Layout& TFrmCreateTheme::Impl::fieldRow(kit::Control& parent, std::string_view name, kit::Label*& label) {
    auto& row = parent.addPlaced<kit::Layout>(
        {.name = "lay" + std::string(name), .align = Align::Top, .size = {0, kRowHeight}, .margins = kMargins});
    label = &row.addPlaced<kit::Label>({.name = "lb" + std::string(name), .align = Align::Left, .size = {kLabelWidth, 0}});
    return row;
}

void TFrmCreateTheme::Impl::buildControls() {
    form.setBounds({0, 0, kWidth, kHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    auto& bar = form.root().addPlaced<kit::Layout>(
        {.name = "barButtons", .align = Align::Bottom, .size = {0, kBarHeight}, .margins = {0, 4, 0, 4}});
    btCancel = &bar.addPlaced<kit::Button>(
        {.name = "btCancel", .align = Align::Right, .size = kButtonSize, .margins = kMargins});
    // Cancel ends the dialog through its modal result alone. OK has no modal result, so the dialog
    // ends with OK only when accept sets it after btOKClick's checks pass.
    btCancel->setModalResult(kit::ModalResult::Cancel);
    btCancel->setCancel(true);
    btOK = &bar.addPlaced<kit::Button>({.name = "btOK", .align = Align::Right, .size = kButtonSize, .margins = kMargins});
    btOK->setDefault(true);
    btOK->onClick = [this](kit::Control&) { self.btOKClick(); };
    btOpen = &bar.addPlaced<kit::Button>(
        {.name = "btOpen", .align = Align::Left, .size = {150, kButtonSize.height}, .margins = kMargins});
    btOpen->onClick = [this](kit::Control&) { self.btOpenClick(); };

    grpRecent = &form.root().addPlaced<kit::GroupBox>(
        {.name = "grpRecent", .align = Align::Right, .size = {kRecentWidth, 0}, .margins = kMargins});
    btClearAll = &grpRecent->addPlaced<kit::Button>(
        {.name = "btClearAll", .align = Align::Bottom, .size = kButtonSize, .margins = kMargins});
    btClearAll->onClick = [this](kit::Control&) { self.btClearAllClick(); };
    lbxRecent = &grpRecent->addPlaced<kit::ListBox>({.name = "lbxRecent", .align = Align::Client, .margins = {8, 20, 8, 4}});
    lbxRecent->setItemHeight(24);
    // The click arrives as an item, so its index is found by searching the list's items. An item
    // that is not found is ignored, and the index matches recentFolders because fillRecent adds
    // both in step.
    lbxRecent->onItemClick = [this](kit::ListBox& list, kit::ListBoxItem& item) {
        const auto items = list.items();
        const auto found = std::find(items.begin(), items.end(), &item);
        if (found != items.end())
            self.RecentRowClick(static_cast<int>(found - items.begin()));
    };

    auto& fields = form.root().addPlaced<kit::Layout>({.name = "layFields", .align = Align::Client, .margins = {0, 8, 0, 0}});
    edName = &fieldRow(fields, "Name", lbName).addPlaced<kit::Edit>({.name = "edName", .align = Align::Client});
    edAuthor = &fieldRow(fields, "Author", lbAuthor).addPlaced<kit::Edit>({.name = "edAuthor", .align = Align::Client});
    edWidth = &SideBox(fieldRow(fields, "Width", lbWidth), "edWidth", kMaxWidth);
    edHeight = &SideBox(fieldRow(fields, "Height", lbHeight), "edHeight", kMaxHeight);
    // Placeholder sizes, set without notification; FormShow replaces them with the setting's
    // screen size.
    edWidth->setIntValue(1920, kit::Notify::No);
    edHeight->setIntValue(1080, kit::Notify::No);

    form.onKeyDown = [this](kit::Form&, kit::KeyEvent& e) { formKeyDown(e); };
}

// Enter walks the fields down to OK, as a form filled from top to bottom.
void TFrmCreateTheme::Impl::formKeyDown(kit::KeyEvent& e) {
    // Only Enter is looked at. When focus is on none of the four steps' start controls, the key is
    // left unhandled.
    if (e.key != kit::kKeyEnter)
        return;
    const std::pair<kit::Control*, kit::Control*> steps[] = {
        {edName, edAuthor}, {edAuthor, edWidth}, {edWidth, edHeight}, {edHeight, btOK}};
    for (const auto& [from, to] : steps) {
        if (from->isFocused()) {
            to->setFocus();
            e.handled = true;
            return;
        }
    }
}

// Rebuilds the rows from the recent file each time it is called. Both lists are cleared first so
// they never drift apart, and the group is hidden when no project is listed.
void TFrmCreateTheme::Impl::fillRecent() {
    lbxRecent->beginUpdate();
    lbxRecent->clear();
    recentFolders.clear();
    for (RecentProjects::RecentProject& project : RecentProjects::ListRecentProjects(setting.recentFile)) {
        lbxRecent->addItem(project.title);
        recentFolders.push_back(std::move(project.folder));
    }
    lbxRecent->endUpdate();
    grpRecent->setVisible(!recentFolders.empty());
}

// A plain message under the dialog's caption. The given control then gets focus back, so the user
// lands on the field that was refused.
void TFrmCreateTheme::Impl::say(std::string_view text, kit::Control* focus) {
    kit::MessageRequest request;
    request.text = std::string(text);
    request.caption = form.caption();
    request.icon = kit::MessageIcon::None;
    request.owner = form.window().handle();
    dialogs.message(request);
    if (focus)
        focus->setFocus();
}

// The folder path is only used in the folder and file messages. For example, themesFolder "Themes"
// and name "Sea" give Themes, a delimiter, then Sea. The None case says nothing.
void TFrmCreateTheme::Impl::refuse(const ThemeProject::Created& created) {
    using ThemeProject::CreateError;
    const std::string folder = FileIO::WithTrailingDelimiter(setting.themesFolder) + created.name;
    switch (created.error) {
    case CreateError::None:
        break;
    case CreateError::EmptyName:
        return say(lang("Please input Wallpaper name"), edName);
    case CreateError::InvalidName:
        return say(lang("Please input a valid Wallpaper name"), edName);
    case CreateError::Exists:
        return say(lang("Wallpaper name already exists"), edName);
    case CreateError::BadWidth:
        return say(lang("Please input Width"), edWidth);
    case CreateError::BadHeight:
        return say(lang("Please input Height"), edHeight);
    case CreateError::CannotCreateFolder:
        return say(lang("Can not create folder") + ": " + folder, nullptr);
    case CreateError::CannotWrite:
        return say(lang("Can not create file") + ": " +
                       ThemeProject::ThemeFilePath(FileIO::WithTrailingDelimiter(folder)),
                   nullptr);
    }
}

// Stores the folder with its trailing delimiter and sets the OK result, which ends showModal with
// OK.
void TFrmCreateTheme::Impl::accept(std::string folder) {
    self.folderPath = FileIO::WithTrailingDelimiter(folder);
    form.setModalResult(kit::ModalResult::OK);
}

// The controls must exist before refreshLang sets their texts. IsIniting is true only while the
// proposed name and the empty author go in.
TFrmCreateTheme::TFrmCreateTheme(kit::FormServices& services, kit::Dialogs& dialogs, CreateThemeSetting setting)
    : TFrmToolWinBase(services, "TFrmCreateTheme"), m_impl(std::make_unique<Impl>(*this, dialogs, std::move(setting))) {
    m_impl->buildControls();
    refreshLang();
    IsIniting = true;
    m_impl->edName->setText(ThemeProject::ProposeThemeName(m_impl->setting.themesFolder, lang("New Wallpaper")),
                            kit::Notify::No);
    m_impl->edAuthor->setText("", kit::Notify::No);
    IsIniting = false;
}

TFrmCreateTheme::~TFrmCreateTheme() = default;

void TFrmCreateTheme::refreshLang() {
    m_form->setCaption(lang("New Wallpaper"));
    m_impl->btOK->setText(lang("OK"));
    m_impl->btCancel->setText(lang("Cancel"));
    m_impl->btOpen->setText(lang("Open Wallpaper") + "...");
    m_impl->lbName->setText(lang("Wallpaper Name"));
    m_impl->lbAuthor->setText(lang("Author"));
    m_impl->lbWidth->setText(lang("Width"));
    m_impl->lbHeight->setText(lang("Height"));
    m_impl->grpRecent->setText(lang("Open Recent"));
    m_impl->btClearAll->setText(lang("Clear All"));
}

// The name is selected so that typing replaces the proposal. The recent list is read from the file
// again at each showing.
void TFrmCreateTheme::FormShow() {
    m_impl->edWidth->setIntValue(m_impl->setting.screenWidth, kit::Notify::No);
    m_impl->edHeight->setIntValue(m_impl->setting.screenHeight, kit::Notify::No);
    IsShowing = true;
    m_impl->edName->setFocus();
    m_impl->edName->selectAll();
    m_impl->fillRecent();
}

kit::ModalResult TFrmCreateTheme::ShowModal() {
    FormShow();
    return m_form->showModal();
}

// The checks come before the folder is made, so a refusal never leaves an empty folder behind.
void TFrmCreateTheme::btOKClick() {
    // A size still being typed counts only once its box has taken it.
    if (m_impl->edWidth->isFocused() || m_impl->edHeight->isFocused())
        m_impl->btOK->setFocus();
    ThemeProject::NewTheme theme;
    theme.name = m_impl->edName->text();
    theme.author = m_impl->edAuthor->text();
    // The boxes hold integers limited to kMinSide..kMaxWidth or kMaxHeight, which fit in an int.
    theme.width = static_cast<int>(m_impl->edWidth->intValue());
    theme.height = static_cast<int>(m_impl->edHeight->intValue());
    const ThemeProject::Created created = ThemeProject::CreateTheme(m_impl->setting.themesFolder, theme);
    // CreateTheme both checks and creates, and reports the name it settled on. That name is put
    // back into the box, so after a refusal the user sees and edits the name that was checked.
    m_impl->edName->setText(created.name, kit::Notify::No);
    if (created.error != ThemeProject::CreateError::None)
        return m_impl->refuse(created);
    m_impl->accept(created.folder);
}

// Only a file whose name matches ThemeProject::kThemeFile (compared with kStrings::eq) is taken,
// and its folder is accepted. Cancelling the file dialog, or picking any other file, leaves this
// dialog open.
void TFrmCreateTheme::btOpenClick() {
    kit::FileRequest request;
    request.filters = {{"Theme", "*.json"}};
    request.initialFolder = m_impl->setting.themesFolder;
    request.fileName = std::string(ThemeProject::kThemeFile);
    request.owner = m_form->window().handle();
    const std::optional<std::string> chosen = m_impl->dialogs.openFile(request);
    if (chosen && kStrings::eq(FileNameOf(*chosen), ThemeProject::kThemeFile))
        m_impl->accept(FolderOfFile(*chosen));
}

// Refilling after the clear empties the rows and hides the group.
void TFrmCreateTheme::btClearAllClick() {
    RecentProjects::ClearRecentProjects(m_impl->setting.recentFile);
    m_impl->fillRecent();
}

// A row out of range is ignored, and so is a folder that no longer exists; the dialog then stays
// open.
void TFrmCreateTheme::RecentRowClick(int row) {
    if (row < 0 || row >= static_cast<int>(m_impl->recentFolders.size()))
        return;
    const std::string& folder = m_impl->recentFolders[static_cast<std::size_t>(row)];
    if (FileIO::DirectoryExists(folder))
        m_impl->accept(folder);
}

const std::vector<std::string>& TFrmCreateTheme::recentFolders() const {
    return m_impl->recentFolders;
}

// Read back from the list box itself, so the titles come in row order.
std::vector<std::string> TFrmCreateTheme::recentTitles() const {
    std::vector<std::string> titles;
    for (const kit::ListBoxItem* item : m_impl->lbxRecent->items())
        titles.push_back(item->text());
    return titles;
}

} // namespace Tessary
