// The designer's effect instances: the six group pages with their add buttons and instance panels,
// and what adding, switching and removing an instance does to the theme tree, the renderer and the
// instance's asset copy folder.
//
// Every command goes through the form's one ordered channel, so a "remove" is never overtaken by
// the "loadEffect" that follows it. Each pick gets a copy folder of its own below Res, and a copy
// folder is deleted only when it lies strictly inside the project's Res folder and no remaining
// instance names it.
#pragma once

#include "designer/EffectServices.h"
#include "kit/base/Liveness.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "shared/ThemeProject.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class Control;
class Expander;
class ScrollBox;
} // namespace kit

namespace Tessary {

// A group's page: the asset kind its add button picks and the picker's caption (a translated
// pattern and the group's name).
struct EffectTab {
    ThemeProject::EffectGroup group;
    std::string_view name;    // "Floating Particles"; also the tree item's text
    std::string_view pattern; // "Add %s Effect" for the groups of many, "Select %s Effect" for the others
};
const std::array<EffectTab, 6>& EffectTabs();
const EffectTab& EffectTabOf(ThemeProject::EffectGroup group);
std::string PickerCaption(const EffectTab& tab);

// The visibility button's face and hint for an instance's state.
inline constexpr std::string_view kEnabledText = "On";
inline constexpr std::string_view kDisabledText = "Off";
// A panel is its rows and this much for its header and frame.
inline constexpr float kPanelExtraHeight = 42;

// Why an asset was not added; shown to the user.
enum class AddResult { Added, NoItemFile, CopyFailed, Refused };

class EffectInstances {
public:
    struct Context {
        kit::Form& form;
        kit::Dialogs& dialogs;
        EffectServices services;
        std::function<void(std::string)> send; // to the renderer, in order; dropped while loading
        const PropServices* props = nullptr;   // the instances' property rows; none: no rows
    };
    explicit EffectInstances(Context context);
    ~EffectInstances();
    EffectInstances(const EffectInstances&) = delete;
    EffectInstances& operator=(const EffectInstances&) = delete;

    // The group's page in tab: a bar with the add button over the scroll box of its panels.
    void buildPage(ThemeProject::EffectGroup group, kit::Control& tab);
    // Takes the tree's instances; each group's page gets a panel for every instance of the group,
    // the newest on top, when it is first shown. The tree outlives its use here (until the next
    // load).
    void load(ThemeProject::Json& tree, const std::string& project);
    // The group's page is shown: its panels are built now if they are not yet. A project of many
    // instances opens without building rows nobody looks at.
    void showPage(ThemeProject::EffectGroup group);

    // The add button: the asset picker of the group's kind opens; what is picked there comes to
    // addAsset.
    void addClick(ThemeProject::EffectGroup group);
    // Copies the asset folder into the project's Res folder (a folder of its own), records it as
    // an instance of the kind, puts its panel on top and tells the renderer; for a mouse-track or
    // mouse-down asset the one instance before it is removed first. Errors are told to the user.
    AddResult addAsset(std::string_view assetKind, const std::string& assetFolder);
    // The visibility button.
    void setEnabled(ThemeProject::EffectGroup group, const std::string& key, bool enabled);
    // The remove button: asks first; false when the user said no or there was no such instance.
    bool removeClick(ThemeProject::EffectGroup group, const std::string& key);

    // The keys of the group's panels, top first (none while its page was never shown).
    std::vector<std::string> panelKeys(ThemeProject::EffectGroup group) const;
    kit::Expander* panel(ThemeProject::EffectGroup group, const std::string& key) const;

private:
    struct Page {
        kit::ScrollBox* box = nullptr;
        bool built = false;                    // its panels are the tree's
        std::map<std::string, bool> collapsed; // by key, kept over a rebuild
    };
    // The group's panels made again from the tree: an edit to a group moves its other instances'
    // JSON, so no panel keeps one across it.
    void rebuild(ThemeProject::EffectGroup group);
    void rebuildLater(ThemeProject::EffectGroup group);
    void flushDelayedUpdates(ThemeProject::EffectGroup group);
    void addPanel(ThemeProject::EffectGroup group, const std::string& key);
    void deleteCopyFolder(const ThemeProject::Removal& removal);
    void say(const std::string& text, kit::MessageIcon icon);
    Page& page(ThemeProject::EffectGroup group);

    Context m_context;
    ThemeProject::Json* m_tree = nullptr; // not owned
    std::string m_project;
    std::array<Page, 6> m_pages{};
    kit::Liveness m_life;
};

} // namespace Tessary
