#include "designer/TessaryThemeFields.h"

#include "designer/DesignerCommands.h"
#include "designer/TessaryForm.h"
#include "designer/TessaryThemeTree.h"
#include "designer/props/KdCombobox.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Memo.h"
#include "kit/widgets/TabControl.h"
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/KRtti.h"
#include "shared/PictureFile.h"
#include "shared/kStrings.h"

#include <array>
#include <climits>
#include <optional>
#include <utility>

namespace Tessary {

namespace {

using kit::Align;
using ThemeProject::kBackground;
using ThemeProject::kInformation;

constexpr float kRowHeight = 30;
constexpr float kLabelWidth = 90;
constexpr float kPictureHeight = 160;
constexpr kit::Insets kRowMargins = {8, 2, 8, 2};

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

// The kit paints the entry's text as it paints the labels beside it; the platform's edit, whose
// anti-aliased text comes out thinner and greyer, shows only while the entry has the focus.
void PaintedUntilFocused(kit::TextEntry& entry) {
    entry.setViewOnDemand(true);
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

} // namespace

TessaryThemeFields::TessaryThemeFields(TessaryForm& owner, TessaryThemeTree& tree)
    : m_owner(owner), m_tree(tree) {}

kit::Layout& TessaryThemeFields::fieldRow(kit::Control& parent, std::string_view name,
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

kit::Edit& TessaryThemeFields::fieldEdit(kit::Control& parent, std::string_view name,
                                         std::string_view label) {
    auto& edit = fieldRow(parent, name, label)
                     .addPlaced<kit::Edit>({.name = "ed" + std::string(name), .align = Align::Client});
    PaintedUntilFocused(edit);
    return edit;
}

void TessaryThemeFields::buildInfoTab(kit::TabItem& tab) {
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
    memDescription->setWordWrap(true); // prose: it wraps rather than scrolls sideways
    PaintedUntilFocused(*memDescription);
}

void TessaryThemeFields::buildBackgroundTab(kit::TabItem& tab) {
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
    PaintedUntilFocused(*edSrc);
    edSrc->onChangeTracking = [this](kit::Control&) { srcChanged(); };
    lbBgSize = &tab.addPlaced<kit::Label>(
        {.name = "lbBgSize", .align = Align::Top, .size = {0, 20}, .margins = kRowMargins});
    imgBackground = &tab.addPlaced<kit::Image>(
        {.name = "imgBackground", .align = Align::Top, .size = {0, kPictureHeight}, .margins = kRowMargins});
    imgBackground->setWrapMode(kit::ImageWrapMode::Fit);
    imgBackground->onClick = [this](kit::Control&) { backgroundPictureClicked(); };
}

// The name writes through its own handler (the caption follows it); width and height are only shown.
void TessaryThemeFields::InitInfo() {
    showPreviewPicture();
    const auto bind = [this](kit::Control& control, bool writeBack, std::string_view def,
                             std::string_view member) {
        BindJsonToControl(kInformation, control, writeBack, def, member, "Text");
    };
    bind(*edName, false, FolderNameOf(m_owner.projectPath), "name");
    bind(*edWidth, false, ThemeProject::kDefaultWidth, "width");
    bind(*edHeight, false, ThemeProject::kDefaultHeight, "height");
    bind(*edVer, true, ThemeProject::kDefaultVer, "ver");
    bind(*edAuthor, true, "", "author");
    bind(*edLink, true, "", "link");
    bind(*edTag, true, "", "tag");
    bind(*memDescription, true, "", "description");
    bind(*cbGenre, true, "", "genre");
    m_owner.themeTitle = kStrings::Trim(edName->text());
}

// The kind and the file write through their own handlers, which also tell the renderer.
void TessaryThemeFields::InitBackground() {
    BindJsonToControl(kBackground, *cbKind, false, ThemeProject::kBackgroundKinds[0], "kind", "Text");
    BindJsonToControl(kBackground, *edSrc, false, "", "src", "Text");
    showImageKind(cbKind->itemIndex() == 0);
    lbBgSize->setText("");
    imgBackground->setBitmap(nullptr);
    if (!edSrc->text().empty())
        showBackground(ThemeProject::FullPath(m_owner.projectPath, edSrc->text()));
}

void TessaryThemeFields::showPreviewPicture() {
    imgPreview->setBitmap(PictureFile::LoadSharedPicture(m_owner.setting.codec,
                                                         ThemeProject::PreviewPicture(m_owner.projectPath)));
}

// The 2D VFX item and the size label belong to a picture background.
void TessaryThemeFields::showImageKind(bool image) {
    m_tree.setItemVisible(ThemeItem::Vfx2d, image);
    lbBgSize->setVisible(image);
}

void TessaryThemeFields::BindJsonToControl(std::string_view section, kit::Control& control, bool writeBack,
                                           std::string_view def, std::string_view member,
                                           std::string_view property) {
    const auto& theme = m_owner.theme;
    const ThemeProject::Json* node = theme ? KJson::FindMember(theme->tree(), section) : nullptr;
    const std::string value = node ? KJson::getJs(*node, member, def) : std::string(def);
    auto* combo = dynamic_cast<TKdCombobox*>(&control);
    const bool storesEnglish = combo && kStrings::eq(property, "Text");
    if (storesEnglish)
        combo->setSelectedEnText(value, kit::Notify::No);
    else
        KRtti::KSetPropValue(&control, property, kit::meta::Value{value}); // a property it lacks: ignored
    m_bindings[&control] = {std::string(section), std::string(member), storesEnglish};
    if (!writeBack)
        return;
    if (auto* edit = dynamic_cast<kit::Edit*>(&control)) {
        edit->onChangeTracking = edit->onChange = [this](kit::Control& c) { DoEditJsonChange(c); };
    } else if (auto* memo = dynamic_cast<kit::Memo*>(&control)) {
        // A memo is a text entry of many lines: it writes as an edit does.
        memo->onChangeTracking = memo->onChange = [this](kit::Control& c) { DoEditJsonChange(c); };
    } else if (combo) {
        combo->onChange = [this](kit::Control& c) { DoComboJsonChange(c); };
    }
}

void TessaryThemeFields::DoEditJsonChange(kit::Control& sender) {
    if (const auto* entry = dynamic_cast<const kit::TextEntry*>(&sender))
        writeBound(sender, entry->text());
}

// An English-marked list stores its item's English text; any other its item index, always written.
void TessaryThemeFields::DoComboJsonChange(kit::Control& sender) {
    const auto* combo = dynamic_cast<const TKdCombobox*>(&sender);
    const auto binding = m_bindings.find(&sender);
    if (!combo || binding == m_bindings.end() || !m_owner.isInitFinished || !m_owner.theme)
        return;
    if (binding->second.storesEnglish) {
        writeBound(sender, combo->selectedEnText());
    } else if (ThemeProject::Json* node =
                   ThemeProject::Section(m_owner.theme->tree(), binding->second.section)) {
        KJson::setJs(*node, binding->second.member, combo->itemIndex(), INT_MIN);
    }
}

void TessaryThemeFields::writeBound(const kit::Control& control, std::string_view text) {
    if (!m_owner.isInitFinished || !m_owner.theme)
        return;
    const auto binding = m_bindings.find(&control);
    if (binding != m_bindings.end())
        ThemeProject::WriteText(m_owner.theme->tree(), binding->second.section, binding->second.member, text);
}

void TessaryThemeFields::nameChanged() {
    if (!m_owner.isInitFinished)
        return;
    writeBound(*edName, edName->text());
    m_owner.themeTitle = kStrings::Trim(edName->text());
    m_owner.refreshCaption();
}

void TessaryThemeFields::kindChanged() {
    if (!m_owner.isInitFinished)
        return;
    DoComboJsonChange(*cbKind);
    m_owner.self.SendCmdToDesignCore(DesignerCommands::BackgroundKind(cbKind->itemIndex()));
    showImageKind(cbKind->itemIndex() == 0);
}

void TessaryThemeFields::srcChanged() {
    if (!m_owner.isInitFinished)
        return;
    lbBgSize->setText("");
    DoEditJsonChange(*edSrc);
    const std::string file = ThemeProject::FullPath(m_owner.projectPath, edSrc->text());
    if (!FileIO::FileExists(file))
        return;
    showBackground(file);
    m_owner.self.SendCmdToDesignCore(DesignerCommands::BackgroundSrc(file));
}

// The background file's still picture and its pixel size ("1920x1080").
void TessaryThemeFields::showBackground(const std::string& file) {
    kit::SharedBitmap picture = PictureFile::LoadSharedPicture(
        m_owner.setting.codec, ThemeProject::BackgroundStill(file, cbKind->selectedEnText()));
    lbBgSize->setText(picture ? std::to_string(picture->width()) + "x" + std::to_string(picture->height())
                              : "");
    imgBackground->setBitmap(std::move(picture));
}

// The kind list's choice; a kind it does not offer ("web") as the tree has it.
std::string TessaryThemeFields::backgroundKind() const {
    return cbKind->itemIndex() >= 0 ? cbKind->selectedEnText()
                                    : ThemeProject::InitBackground(m_owner.theme->tree()).kind;
}

// A chosen video or web page opens its preview, which takes the still picture the tab shows for
// it. Typing a name opens none: a preview at every keystroke would stop the typing.
void TessaryThemeFields::previewChosen(const std::string& file) {
    const std::string kind = backgroundKind();
    if (kStrings::eq(kind, "video"))
        m_owner.actions.DoVideoPreview(file);
    else if (kStrings::eq(kind, "web"))
        m_owner.actions.DoWebPreview(file);
}

// The file itself opens in the shell; with none named yet, the picture chooses one.
void TessaryThemeFields::backgroundPictureClicked() {
    if (!m_owner.isInitFinished)
        return;
    if (edSrc->text().empty())
        chooseBackgroundFile();
    else
        m_owner.actions.OpenFile(ThemeProject::FullPath(m_owner.projectPath, edSrc->text()));
}

// A file from elsewhere is copied into the project first, and a video or page previewed for its
// still; the field then takes the file's path relative to the project, and its change does the
// rest (the still shown, the renderer's command).
void TessaryThemeFields::chooseBackgroundFile() {
    if (!m_owner.isInitFinished || !m_owner.theme)
        return;
    kit::FileRequest request;
    request.initialFolder = m_owner.projectPath;
    request.filters = kit::FileFilter::parse(ThemeProject::BackgroundFilter(backgroundKind()));
    request.owner = m_owner.handle();
    const std::optional<std::string> chosen = m_owner.dialogs.openFile(request);
    if (!chosen)
        return;
    const std::optional<ThemeProject::ChosenBackground> background =
        ThemeProject::ChooseBackgroundFile(m_owner.projectPath, *chosen);
    if (!background) {
        m_owner.say(Lang("Can not copy file") + ": " + *chosen, kit::MessageIcon::Error);
        return;
    }
    previewChosen(background->file);
    if (edSrc->text() == background->src)
        srcChanged(); // the same name again: shown and sent again all the same
    else
        edSrc->setText(background->src);
}

// The picture is shown large by the shell's viewer; without one, one is made.
void TessaryThemeFields::previewBoxClicked() {
    if (m_owner.projectPath.empty())
        return;
    const std::string preview = m_owner.projectPath + std::string(ThemeProject::kPreviewFile);
    if (FileIO::FileExists(preview))
        m_owner.actions.OpenFile(preview);
    else
        m_owner.self.sbtRefreshPreviewClick();
}

} // namespace Tessary
