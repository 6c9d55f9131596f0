// One property row: title, value, write-back and commands, the delayed update and "Remove".
#include "designer/props/FmOptionItemBase.h"

#include "designer/DesignerCommands.h"
#include "designer/props/FmAssetItem.h"

namespace Tessary {

TFmOptionItemBase::TFmOptionItemBase(TFmAssetItem& owner, const PropServices& services)
    : TFmObjJsBase(owner.projectFolder()), m_owner(owner), m_services(services),
      m_tmDelayUpdate(services.timers) {
    // Each row starts at kRowHeight (22). The picture rows override this with their taller kHeight
    // in their own constructors.
    setSize({width(), kRowHeight});
    m_lbTitle =
        &addPlaced<kit::Label>({.name = "lbTitle", .align = kit::Align::Left, .size = {kTitleWidth, 0}});
    // A right click on the title opens the same menu that mouseDown opens for the rest of the row.
    m_lbTitle->onMouseDown = [this](kit::Control& label, kit::MouseEvent& e) {
        if (e.button == kit::MouseButton::Right)
            ShowPopupMenu(label.localToScreen(e.point));
    };
    // DoValueChanged starts the 1000 ms timer on each change. A burst of edits therefore ends in
    // one "update", sent a second after the last change.
    m_tmDelayUpdate.setInterval(kDelayUpdateMs);
    m_tmDelayUpdate.onTimer = [this] { delayUpdateFired(); };
}

void TFmOptionItemBase::UpdateData() {
    const KJson::Json* descriptor = js();
    if (!descriptor)
        return;
    m_title = KJson::getJs(*descriptor, "title", "");
    // A descriptor without "name" uses its title as the property name in commands.
    m_propName = KJson::getJs(*descriptor, "name", m_title);
    m_value = KJson::getJs(*descriptor, "value", "");
    m_kind = KJson::getJs(*descriptor, "kind", "");
    m_isDelayUpdate = KJson::getJs(*descriptor, "delayUpdate", false);
    RefreshLang(); // the title is known only now
    SetupRow(*descriptor);
}

void TFmOptionItemBase::RefreshLang() {
    m_lbTitle->setText(lang(m_title));
}

void TFmOptionItemBase::SetValue(std::string value) {
    // While initing, the editor's value is not even stored: value() keeps the descriptor's "value"
    // read by UpdateData.
    if (isIniting())
        return;
    m_value = std::move(value);
    DoValueChanged();
}

void TFmOptionItemBase::DoValueChanged() {
    if (isIniting())
        return;
    KJson::Json* descriptor = js();
    if (!descriptor)
        return; // the instance is gone: nothing to write, nothing to tell the renderer
    // Always stored, as a string; an existing "Value" of other case is the one replaced.
    if (KJson::Json* stored = KJson::FindMember(*descriptor, "value"))
        *stored = m_value;
    else
        (*descriptor)["value"] = m_value;
    // The command goes out only after the JSON holds the new value.
    m_services.commands.SendCmdToDesignCore(
        DesignerCommands::PropertyChanged(objName(), m_propName, m_value));
    if (m_isDelayUpdate)
        m_tmDelayUpdate.start();
}

void TFmOptionItemBase::delayUpdateFired() {
    // Stopping first makes the update go once. It also lets FlushDelayedUpdate see the timer as
    // idle afterwards.
    m_tmDelayUpdate.stop();
    m_services.commands.SendCmdToDesignCore(DesignerCommands::DelayedUpdate(objName()));
}

void TFmOptionItemBase::FlushDelayedUpdate() {
    if (m_tmDelayUpdate.isEnabled())
        delayUpdateFired();
}

void TFmOptionItemBase::ShowPopupMenu(kit::PointF screen) {
    kit::Menu menu({kit::MenuItem::command(kRemoveItem, lang("Remove"))});
    // The menu is modal and the row may be freed while it is open. The token is checked before
    // m_owner is touched. The removal is queued because RemoveProp frees the row whose method is
    // still running.
    const kit::AliveToken alive = token();
    const kit::MenuItem::Id chosen = m_services.shell.ChoosePopupItem(menu, screen);
    if (alive.isAlive() && chosen == kRemoveItem)
        m_owner.QueueRemoveProp(*this);
}

void TFmOptionItemBase::mouseDown(kit::MouseEvent& e) {
    TFmObjJsBase::mouseDown(e);
    // A press that a child has already handled keeps its own right-click behaviour.
    if (e.button == kit::MouseButton::Right && !e.handled)
        ShowPopupMenu(localToScreen(e.point));
}

} // namespace Tessary
