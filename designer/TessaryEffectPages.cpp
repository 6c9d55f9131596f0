/*
 * Ties the effect groups to the theme tree. build makes the property-row services only when the
 * program gives both a prop-shell factory and timers. It then creates the effect instances with a
 * sender back to the window and builds each group's page in its tree item's tab. load fills the
 * pages from the loaded theme, and showPageOf maps an item to its group. copyFolderOf and
 * backgroundState read the loaded tree and resolve paths against the project path. build must come
 * before load, showPageOf or effects().
 */
#include "designer/TessaryEffectPages.h"

#include "designer/EffectInstances.h"
#include "designer/TessaryForm.h"
#include "designer/TessaryThemeTree.h"
#include "kit/widgets/TabControl.h"
#include "shared/FileIO.h"

#include <array>
#include <utility>

namespace Tessary {

namespace {

// The tree items of the effect groups.
constexpr std::array<std::pair<ThemeItem, ThemeProject::EffectGroup>, 6> kEffectItems = {{
    {ThemeItem::Vfx2d, ThemeProject::EffectGroup::Vfx2d},
    {ThemeItem::Particles, ThemeProject::EffectGroup::Particles},
    {ThemeItem::Filter, ThemeProject::EffectGroup::Filters},
    {ThemeItem::MouseTrack, ThemeProject::EffectGroup::MouseTrack},
    {ThemeItem::MouseDown, ThemeProject::EffectGroup::MouseDown},
    {ThemeItem::Visualizer, ThemeProject::EffectGroup::Visualizer},
}};

} // namespace

// The row commands hold the window itself, so property rows send through the same
// SendCmdToDesignCore as the form.
TessaryEffectPages::TessaryEffectPages(TessaryForm& owner) : m_owner(owner), m_rowCommands(owner.self) {}

TessaryEffectPages::~TessaryEffectPages() = default;

void TessaryEffectPages::build(TessaryThemeTree& tree) {
    const EffectServices& services = m_owner.setting.effects;
    kit::Form& form = m_owner.form;
    // Without either service, m_props stays empty and the instances are given nullptr in its
    // place.
    if (services.makePropShell && services.timers) {
        m_propShell = services.makePropShell(form);
        // The background is passed as a callback, so each picture row reads it when it asks, not
        // at build time.
        m_props.emplace(PropServices{m_rowCommands, *m_propShell, m_owner.dialogs, m_owner.setting.codec,
                                     *services.timers, form.services().dispatcher,
                                     [this] { return backgroundState(); }});
    }
    TFrmTessary& self = m_owner.self;
    m_effects = std::make_unique<EffectInstances>(
        EffectInstances::Context{form, m_owner.dialogs, services,
                                 [&self](std::string text) { self.SendCmdToDesignCore(std::move(text)); },
                                 m_props ? &*m_props : nullptr});
    for (const auto& [item, group] : kEffectItems)
        m_effects->buildPage(group, tree.tab(item));
}

void TessaryEffectPages::load() {
    m_effects->load(m_owner.theme->tree(), m_owner.projectPath);
}

void TessaryEffectPages::showPageOf(ThemeItem item) {
    // There is no break, but each item appears at most once in kEffectItems, so at most one page
    // comes forward.
    for (const auto& [effectItem, group] : kEffectItems)
        if (effectItem == item)
            m_effects->showPage(group);
}

std::string TessaryEffectPages::copyFolderOf(ThemeProject::EffectGroup group) const {
    const auto& theme = m_owner.theme;
    const ThemeProject::Json* instance = theme ? ThemeProject::GroupObject(theme->tree(), group) : nullptr;
    const std::string path = instance ? KJson::getJs(*instance, "path", "") : std::string();
    // An instance with no "path", or no theme, gives an empty string rather than the project
    // folder.
    return path.empty() ? std::string()
                        : FileIO::WithTrailingDelimiter(ThemeProject::FullPath(m_owner.projectPath, path));
}

BackgroundState TessaryEffectPages::backgroundState() const {
    if (!m_owner.theme)
        return {};
    const ThemeProject::Background background = ThemeProject::InitBackground(m_owner.theme->tree());
    // The first field is true only for kind index 0. A non-empty source is made full against the
    // project path, while an empty one stays empty.
    return {background.kindIndex == 0, background.src.empty()
                                           ? std::string()
                                           : ThemeProject::FullPath(m_owner.projectPath, background.src)};
}

} // namespace Tessary
