/*
 * Builds each effect group's page of instance panels and carries out adding, enabling and removing
 * instances. Each change edits the theme tree, updates the shown panels and sends the matching
 * command through the context's send, so tree, panels and renderer stay in step. Pages start
 * unbuilt after load and are filled on the first showPage; rebuild clears the scroll box and adds
 * one expander per instance key, holding the property rows and the visibility, remove and
 * add-property buttons. Pending delayed updates are flushed before adding or removing, and
 * deferred rebuilds go through the dispatcher under m_life's token.
 */
#include "designer/EffectInstances.h"

#include "designer/DesignerCommands.h"
#include "designer/DesignerGlyphs.h"
#include "designer/props/FmAssetItem.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Expander.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ScrollBox.h"
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <utility>

namespace Tessary {

namespace {

using kit::Align;
using ThemeProject::EffectGroup;

constexpr float kBarHeight = 32;
constexpr kit::SizeF kAddButton{200, 26};
constexpr kit::SizeF kHeaderButton{30, 21};
constexpr float kHeaderButtonGap = 2;
constexpr float kVisibilityOpacity = 0.75f;

// One entry per group, looked up by group value in EffectTabOf; each pattern's "%s" takes the
// translated name.
constexpr std::array<EffectTab, 6> kTabs = {{
    {EffectGroup::Vfx2d, "2D VFX", "Add %s Effect"},
    {EffectGroup::Particles, "Floating Particles", "Add %s Effect"},
    {EffectGroup::Filters, "Filter", "Select %s Effect"},
    {EffectGroup::Visualizer, "Visualizer", "Add %s Effect"},
    {EffectGroup::MouseTrack, "Mouse Track", "Select %s Effect"},
    {EffectGroup::MouseDown, "Mouse Down", "Select %s Effect"},
}};

std::string Lang(std::string_view text) {
    return KLang::lang(text);
}

std::size_t IndexOf(EffectGroup group) {
    // Precondition: the group's value is below 6, the size of m_pages.
    return static_cast<std::size_t>(group);
}

std::string GroupText(EffectGroup group) {
    return std::string(ThemeProject::GroupName(group));
}

// The file name of the asset's main file ("src" of its item.json, relative to its folder).
std::string MainFileName(const std::string& copyFolder) {
    // An item.json that does not load, or lacks "src", gives an empty name, so the main file path
    // becomes the copy folder alone.
    const KJson::Document item = KJson::Document::load(FileIO::WithTrailingDelimiter(copyFolder) +
                                                       std::string(ThemeProject::kItemFile));
    std::string src = item.loaded() ? KJson::getJs(item.tree(), "src", "") : std::string();
    // Example: src "media/fire.png" gives "fire.png"; both slash kinds count.
    const std::size_t slash = src.find_last_of("\\/");
    return slash == std::string::npos ? src : src.substr(slash + 1);
}

// The visibility button shows the instance's state as its picture and keeps it as its tag.
void ShowEnabled(kit::Button& visibility, bool enabled) {
    visibility.setPictureOrText(enabled ? Glyph::kVisible : Glyph::kHidden, enabled ? kEnabledText : kDisabledText);
    // The tag, not the picture, is what the click reads to choose the next state.
    visibility.setTag(enabled ? 1 : 0);
}

} // namespace

const std::array<EffectTab, 6>& EffectTabs() {
    return kTabs;
}

const EffectTab& EffectTabOf(EffectGroup group) {
    // Precondition: group is one of kTabs' six groups, since the result of find_if is dereferenced
    // without a check.
    return *std::find_if(kTabs.begin(), kTabs.end(),
                         [group](const EffectTab& tab) { return tab.group == group; });
}

std::string PickerCaption(const EffectTab& tab) {
    // Example: pattern "Add %s Effect" and name "2D VFX" give "Add 2D VFX Effect" when no
    // translation changes them.
    return kStrings::FormatS(Lang(tab.pattern), {Lang(tab.name)});
}

EffectInstances::EffectInstances(Context context) : m_context(std::move(context)) {}

EffectInstances::~EffectInstances() {
    m_life.end();
}

EffectInstances::Page& EffectInstances::page(EffectGroup group) {
    return m_pages[IndexOf(group)];
}

void EffectInstances::buildPage(EffectGroup group, kit::Control& tab) {
    const std::string name = GroupText(group);
    auto& bar = tab.addPlaced<kit::Layout>(
        {.name = "layAdd" + name, .align = Align::Top, .size = {0, kBarHeight}, .margins = {4, 4, 4, 0}});
    auto& add = bar.addPlaced<kit::Button>({.name = "btAdd" + name,
                                            .align = Align::Left,
                                            .size = kAddButton,
                                            .text = PickerCaption(EffectTabOf(group))});
    // The click only opens the picker; the instance is added later, when the pick arrives at
    // addAsset.
    add.onClick = [this, group](kit::Control&) { addClick(group); };
    // The box is kept in the page so later rebuilds and lookups find it; until buildPage runs,
    // those return early.
    page(group).box = &tab.addPlaced<kit::ScrollBox>(
        {.name = "sb" + name, .align = Align::Client, .margins = {4, 4, 4, 4}});
}

void EffectInstances::load(ThemeProject::Json& tree, const std::string& project) {
    m_tree = &tree;
    m_project = project;
    for (const EffectTab& tab : kTabs) {
        Page& p = page(tab.group);
        // Collapse states belong to the previous project's keys, so they go with its panels; built
        // false makes the next showPage read the new tree.
        p.collapsed.clear();
        p.built = false;
        if (p.box) // the panels of the tree before go now
            while (!p.box->content().children().empty())
                p.box->content().remove(*p.box->content().children().back());
    }
}

void EffectInstances::showPage(EffectGroup group) {
    if (!page(group).built)
        rebuild(group);
}

void EffectInstances::rebuild(EffectGroup group) {
    Page& p = page(group);
    if (!p.box)
        return;
    kit::Control& content = p.box->content();
    content.beginUpdate();
    while (!content.children().empty())
        content.remove(*content.children().back());
    // Added at the end one after the other, newest first: the newest instance is on top.
    if (m_tree)
        for (const std::string& key : ThemeProject::InstanceKeys(*m_tree, group))
            addPanel(group, key);
    content.endUpdate();
    // With no tree loaded the page stays unbuilt, so showPage tries again after the next load.
    p.built = m_tree != nullptr;
    p.box->clampViewport();
    if (m_context.services.actions)
        m_context.services.actions->AttachNativeViews(m_context.form);
}

// Removal happens inside a panel's own click: its rebuild waits until that click has returned.
void EffectInstances::rebuildLater(EffectGroup group) {
    // The m_life token ties the posted rebuild to this object; the lambda holds only this and the
    // group.
    m_context.form.services().dispatcher.post(m_life.token(), [this, group] { rebuild(group); });
}

// The group's panels are about to be made again, after its instances change: a row's pending
// "update" goes now, to the instance as it still is, instead of dying with the row.
void EffectInstances::flushDelayedUpdates(EffectGroup group) {
    const Page& p = page(group);
    if (!p.box)
        return;
    for (kit::Control* panel : p.box->content().children())
        if (auto* rows = dynamic_cast<TFmAssetItem*>(panel->findDescendant("fm" + panel->tagString())))
            rows->FlushDelayedUpdates();
}

void EffectInstances::addPanel(EffectGroup group, const std::string& key) {
    // A key with no instance in the tree adds nothing.
    const ThemeProject::Json* instance = ThemeProject::FindInstance(*m_tree, group, key);
    if (!instance)
        return;
    const ThemeProject::InstancePanel shown = ThemeProject::InitAssetItem(*instance, key);
    Page& p = page(group);
    auto& panel = p.box->content().addPlaced<kit::Expander>(
        {.name = "exp" + key, .align = Align::Top, .margins = {0, 0, 0, 4}});
    panel.setText(Lang(shown.name));
    // The key in the tag is how panel, panelKeys and flushDelayedUpdates find this panel again.
    panel.setTagString(key);

    TFmAssetItem* rows = nullptr;
    if (m_context.props) {
        rows = &panel.content().addPlaced<TFmAssetItem>(
            {.name = "fm" + key, .align = Align::Top}, *m_context.props, m_project, key, [this, group, key] {
                // The rows look their instance up through this function each time rather than
                // holding the JSON, which a group edit can move.
                return m_tree ? ThemeProject::FindInstance(*m_tree, group, key) : nullptr;
            });
        // A property added later brings its row's edit boxes.
        rows->onHeightChanged = [this, &panel](TFmAssetItem& item) {
            panel.setExpanded(true); // the row just added shows
            // Example: rows grown to 150 give a panel 192 high, with kPanelExtraHeight 42.
            panel.setHeight(item.height() + kPanelExtraHeight);
            if (m_context.services.actions)
                m_context.services.actions->AttachNativeViews(m_context.form);
        };
    }
    panel.setHeight((rows ? rows->height() : 0) + kPanelExtraHeight);
    panel.content().setEnabled(shown.enabled);

    kit::Control& slot = panel.headerSlot();
    // Room for the three header buttons: 3 × (30 + 2) = 96.
    slot.setWidth(3 * (kHeaderButton.width + kHeaderButtonGap));
    auto& visibility = slot.addPlaced<kit::Button>({.name = "btEnabled",
                                                    .align = Align::Left,
                                                    .size = kHeaderButton,
                                                    .margins = {0, 2, kHeaderButtonGap, 2}});
    ShowEnabled(visibility, shown.enabled);
    visibility.setOpacity(kVisibilityOpacity);
    visibility.setHint(Lang("Enabled"));
    visibility.onClick = [this, group, key, &visibility](kit::Control&) {
        // Tag 0 means hidden, so a click on a hidden instance enables it and a click on a shown
        // one disables it.
        setEnabled(group, key, visibility.tag() == 0);
    };
    auto& remove = slot.addPlaced<kit::Button>({.name = "btRemove",
                                                .align = Align::Left,
                                                .size = kHeaderButton,
                                                .margins = {0, 2, kHeaderButtonGap, 2}});
    remove.setPictureOrText(Glyph::kRemove, "X");
    remove.setHint(Lang("Remove"));
    remove.onClick = [this, group, key](kit::Control&) { removeClick(group, key); };
    auto& addProperty = slot.addPlaced<kit::Button>({.name = "btAddProperty",
                                                     .align = Align::Left,
                                                     .size = kHeaderButton,
                                                     .margins = {0, 2, kHeaderButtonGap, 2}});
    addProperty.setPictureOrText(Glyph::kAdd, "+");
    addProperty.setHint(Lang("Add Property"));
    // Disabled when there are no rows, since its click calls rows directly.
    addProperty.setEnabled(rows != nullptr);
    addProperty.onClick = [rows, &addProperty](kit::Control&) {
        rows->ShowAddPropertyMenu(addProperty.localToScreen({0, addProperty.height()}));
    };

    // count() first keeps the lookup from inserting a key; only keys recorded as collapsed start
    // closed.
    if (p.collapsed.count(key) && p.collapsed[key])
        panel.setExpanded(false);
    panel.onExpandedChanged = [this, group, key, &panel](kit::Control&) {
        // Recorded per key so the state survives rebuilds; removeClick erases it with the
        // instance.
        page(group).collapsed[key] = !panel.isExpanded();
    };
}

void EffectInstances::addClick(EffectGroup group) {
    if (m_tree && m_context.services.picker)
        m_context.services.picker->OpenAssetPicker(
            {std::string(ThemeProject::AssetKind(group)), m_context.form.window().handle()});
}

AddResult EffectInstances::addAsset(std::string_view assetKind, const std::string& assetFolder) {
    if (!m_tree)
        return AddResult::Refused;
    // The item.json check comes before any copy, so a folder without it leaves nothing behind in
    // the project.
    if (!FileIO::FileExists(FileIO::WithTrailingDelimiter(assetFolder) +
                            std::string(ThemeProject::kItemFile))) {
        say(Lang("The folder holds no effect (item.json is missing)") + ":\n" + assetFolder,
            kit::MessageIcon::Error);
        return AddResult::NoItemFile;
    }
    const std::optional<std::string> copy = ThemeProject::CopyAssetIntoProject(m_project, assetFolder);
    if (!copy) {
        say(Lang("The effect could not be copied into the project") + ":\n" + assetFolder,
            kit::MessageIcon::Error);
        return AddResult::CopyFailed;
    }
    // Rows of the group about to be rebuilt send their pending updates first; a kind with no group
    // skips this.
    if (const std::optional<EffectGroup> group = ThemeProject::GroupOfKind(assetKind))
        flushDelayedUpdates(*group);
    const ThemeProject::AddedInstance added =
        ThemeProject::CreateAssetItem(*m_tree, m_project, assetKind, *copy, *copy + MainFileName(*copy));
    if (added.error != ThemeProject::AddError::None) {
        FileIO::RemoveTree(*copy); // made just now, for this instance alone
        say(Lang("The effect could not be added") + ":\n" + assetFolder, kit::MessageIcon::Error);
        return AddResult::Refused;
    }
    if (ThemeProject::IsSingleInstance(added.group)) {
        // The instance it replaced goes first, so the renderer never removes the new one.
        m_context.send(DesignerCommands::Remove(added.key));
        deleteCopyFolder(added.replaced);
    }
    rebuild(added.group);
    // loadEffect goes only when the new key is found in the tree, after the Remove, so the
    // renderer sees the old instance go before the new one loads.
    if (const ThemeProject::Json* instance = ThemeProject::FindInstance(*m_tree, added.group, added.key))
        m_context.send(DesignerCommands::LoadEffect(added.key, *instance));
    return AddResult::Added;
}

void EffectInstances::setEnabled(EffectGroup group, const std::string& key, bool enabled) {
    ThemeProject::Json* instance = m_tree ? ThemeProject::FindInstance(*m_tree, group, key) : nullptr;
    if (!instance)
        return;
    // The tree changes first; the panel, when built, and the renderer then follow it.
    ThemeProject::SetInstanceEnabled(*instance, enabled);
    if (kit::Expander* shown = panel(group, key)) {
        shown->content().setEnabled(enabled);
        if (auto* button = static_cast<kit::Button*>(shown->headerSlot().findChild("btEnabled")))
            ShowEnabled(*button, enabled);
    }
    m_context.send(DesignerCommands::Enabled(key, enabled));
}

bool EffectInstances::removeClick(EffectGroup group, const std::string& key) {
    // An unknown key returns before the question is asked.
    if (!m_tree || !ThemeProject::FindInstance(*m_tree, group, key))
        return false;
    kit::MessageRequest question;
    question.text = kStrings::FormatS(Lang("Remove \"%s\"?"), {key});
    question.caption = m_context.form.caption();
    question.icon = kit::MessageIcon::Question;
    question.buttons = kit::MessageButtons::OKCancel;
    question.owner = m_context.form.window().handle();
    if (m_context.dialogs.message(question) != kit::ModalResult::OK)
        return false;
    // Order: pending updates, then Remove, then the tree edit, so the updates reach the instance
    // while the renderer still has it.
    flushDelayedUpdates(group);
    m_context.send(DesignerCommands::Remove(key));
    const ThemeProject::Removal removal = ThemeProject::RemoveInstance(*m_tree, m_project, group, key);
    page(group).collapsed.erase(key);
    // Deferred because this runs inside the panel's own remove click, and the rebuild would
    // destroy that panel.
    rebuildLater(group);
    // The folder goes last, in the background, and only when RemoveInstance's verdict is Delete.
    deleteCopyFolder(removal);
    // True only if the tree lost the instance, though Remove was already sent.
    return removal.removed;
}

void EffectInstances::deleteCopyFolder(const ThemeProject::Removal& removal) {
    if (removal.verdict == ThemeProject::FolderVerdict::Delete && m_context.services.actions)
        m_context.services.actions->RemoveFolderInBackground(removal.folderToDelete);
}

void EffectInstances::say(const std::string& text, kit::MessageIcon icon) {
    kit::MessageRequest request;
    request.text = text;
    request.caption = m_context.form.caption();
    request.icon = icon;
    request.owner = m_context.form.window().handle();
    m_context.dialogs.message(request);
}

std::vector<std::string> EffectInstances::panelKeys(EffectGroup group) const {
    std::vector<std::string> keys;
    const Page& p = m_pages[IndexOf(group)];
    // Tags hold the keys, so the order is the content's child order, newest on top.
    if (p.box)
        for (const kit::Control* child : p.box->content().children())
            keys.push_back(child->tagString());
    return keys;
}

kit::Expander* EffectInstances::panel(EffectGroup group, const std::string& key) const {
    const Page& p = m_pages[IndexOf(group)];
    if (!p.box)
        return nullptr;
    for (kit::Control* child : p.box->content().children())
        if (child->tagString() == key)
            return static_cast<kit::Expander*>(child);
    return nullptr;
}

} // namespace Tessary
