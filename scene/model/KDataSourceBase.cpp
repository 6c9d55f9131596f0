/*
 * Connects a scene model to a data source, which may be null. The constructor points the source's
 * two update callbacks at the scene actions stored in this model, and the destructor clears them.
 * Loading, saving, commands and InitFinished pass through to the source when there is one. Without
 * a source they do nothing, and DoCmd returns false. SetProperty handles the two action names
 * itself and passes every other key to the base.
 */
#include "scene/model/KDataSourceBase.h"

#include "scene/sources/uKdDataSource.h"
#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "shared/kStrings.h"

namespace UKObject {

KDataSourceBase::KDataSourceBase(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                 uKdDataSource::TkdDataSource* source)
    : KObjectBase(runtime, owner, source), ds(source) {
    // Runs before the null check, so the events are reset even for a model without a source.
    ResetEvents();
    if (!ds)
        return;
    // Each callback reads the action name only when the event fires, so a later SetOnDataUpdated
    // or SetOnBeforeDataUpdate takes effect without rebinding.
    ds->OnBeforeDataUpdate = [this](uKdDataSource::TkdDataSource&) { RunSourceAction(FOnBeforeDataUpdate); };
    ds->OnDataUpdated = [this](uKdDataSource::TkdDataSource&) { RunSourceAction(FOnDataUpdated); };
}

// The source outlives the model: its events must not reach a freed model.
KDataSourceBase::~KDataSourceBase() {
    if (!ds)
        return;
    ds->OnBeforeDataUpdate = nullptr;
    ds->OnDataUpdated = nullptr;
}

const kit::meta::ClassInfo& KDataSourceBase::staticClass() noexcept {
    using namespace kit::meta;
    using M = KDataSourceBase;
    static constexpr PropInfo props[] = {
        prop<&M::OnDataUpdated, &M::SetOnDataUpdated>("OnDataUpdated"),
        prop<&M::OnBeforeDataUpdate, &M::SetOnBeforeDataUpdate>("OnBeforeDataUpdate"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"KDataSourceBase", &KObjectBase::staticClass, props};
    return info;
}

void KDataSourceBase::InitAllEvents() {
    Events.push_back("onBeforeDataUpdate");
    Events.push_back("onDataUpdated");
}

void KDataSourceBase::LoadAttr(const KJson::Json& node) {
    if (!ds)
        return;
    KObjectBase::LoadAttr(node);
    // A missing or empty "enabled" member reads as the empty default, and only then is the source
    // switched on here.
    if (KJson::getJs(node, "enabled", "").empty())
        ds->SetEnabled(true);
}

void KDataSourceBase::SetProperty(std::string_view name, const kit::meta::Value& value) {
    if (kStrings::eq(name, "onDataUpdated"))
        FOnDataUpdated = KRtti::ValueText(value);
    else if (kStrings::eq(name, "onBeforeDataUpdate"))
        FOnBeforeDataUpdate = KRtti::ValueText(value);
    else
        KObjectBase::SetProperty(name, value);
}

void KDataSourceBase::SavePropertys(KJson::Json& node) {
    if (!ds)
        return;
    KObjectBase::SavePropertys(node);
    KJson::setJs(node, "enabled", EnabledToSave(), true);
    KJson::setJs(node, "interval", ds->Interval(), uKdDataSource::TkdDataSource::kDefaultInterval);
    KJson::setJs(node, "autoCreateSettingPage", ds->autoCreateSettingPage(), true);
    KJson::setJs(node, "onDataUpdated", FOnDataUpdated, "");
    KJson::setJs(node, "onBeforeDataUpdate", FOnBeforeDataUpdate, "");
}

bool KDataSourceBase::DoCmd(kit::meta::Object* sender, std::string_view cmd,
                            const UKIntf::TCmdParams& params) {
    if (!ds)
        return false;
    // The source's Cmd sees every word first; only words it does not handle fall through to the
    // base.
    if (ds->Cmd(cmd, params))
        return true;
    return KObjectBase::DoCmd(sender, cmd, params);
}

std::string KDataSourceBase::GetCmdList() {
    // The entries are separated by CRLF pairs.
    return "Start\r\nStop\r\nUpdateData\r\nShowSetting";
}

std::string KDataSourceBase::GetPropList() {
    return "Enabled\r\nInterval";
}

bool KDataSourceBase::IsAnimationCmd(std::string_view) {
    return false;
}

void KDataSourceBase::InitFinished() {
    if (ds)
        ds->InitFinished();
}

bool KDataSourceBase::EnabledToSave() const {
    // Reads ds without a null check; SavePropertys calls it only after its own check.
    return ds->IsIniting ? ds->Enabled_cache : ds->GetEnabled();
}

void KDataSourceBase::RunSourceAction(const std::string& action) {
    // Trim makes an action made only of whitespace count as blank.
    if (ds && !IsEditMode && !kStrings::Trim(action).empty())
        DoAction(action);
}

} // namespace UKObject
