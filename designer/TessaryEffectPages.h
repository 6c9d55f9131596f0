// The designer's six effect pages: each group's page in its tree item's property tab, the
// instances' property rows with the platform side the program gives, and the copy folders of the
// mouse instances.
#pragma once

#include "designer/FrmTessary.h"
#include "designer/props/PropServices.h"

#include <memory>
#include <optional>
#include <string>

namespace Tessary {

class EffectInstances;
class TessaryForm;
class TessaryThemeTree;

class TessaryEffectPages {
public:
    explicit TessaryEffectPages(TessaryForm& owner);
    ~TessaryEffectPages();
    TessaryEffectPages(const TessaryEffectPages&) = delete;
    TessaryEffectPages& operator=(const TessaryEffectPages&) = delete;

    // Each group's page in the tab of its tree item.
    void build(TessaryThemeTree& tree);
    // The instances of the loaded theme, in their pages.
    void load();
    // The item's group page comes forward; an item of no group changes nothing.
    void showPageOf(ThemeItem item);
    // The copy folder of the group's instance (full path, with its delimiter); empty when none.
    std::string copyFolderOf(ThemeProject::EffectGroup group) const;

    EffectInstances& effects() { return *m_effects; }

private:
    // What a picture row cuts its picture from.
    BackgroundState backgroundState() const;

    // The property rows' commands join the form's own, in one order.
    struct RowCommands final : PropCommandSink {
        explicit RowCommands(TFrmTessary& form) : form(form) {}
        void SendCmdToDesignCore(std::string text) override { form.SendCmdToDesignCore(std::move(text)); }
        TFrmTessary& form;
    };

    TessaryForm& m_owner;
    RowCommands m_rowCommands;
    std::unique_ptr<PropShell> m_propShell;
    std::optional<PropServices> m_props; // when the program gives the rows' platform side
    std::unique_ptr<EffectInstances> m_effects;
};

} // namespace Tessary
