// The model of a data source in a scene: maps the source's JSON attributes, runs the scene's actions
// when the source refreshes, passes commands to the source and writes the source back.
#pragma once

#include "scene/model/UKObject.h"

#include <string>
#include <string_view>

namespace uKdDataSource {
class TkdDataSource;
}

namespace UKObject {

// The source's before-data-update and data-updated events are routed here for as long as the model
// lives; a handler the host sets on them later keeps the model's by calling the previous one.
class KDataSourceBase : public KObjectBase {
public:
    // source: the data source this model describes (also its element); it outlives the model.
    KDataSourceBase(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                    uKdDataSource::TkdDataSource* source);
    ~KDataSourceBase() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // "onBeforeDataUpdate", "onDataUpdated": a data source offers no "onLoad".
    void InitAllEvents() override;
    // Without an "enabled" member the source is enabled.
    void LoadAttr(const KJson::Json& node) override;
    // The action names are the model's; every other key sets the source's property by path.
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    // "name", then "enabled", "interval", "autoCreateSettingPage", "onDataUpdated",
    // "onBeforeDataUpdate"; the types add theirs after these.
    void SavePropertys(KJson::Json& node) override;
    // The source's own words first ("Enable", "Disable", "UpdateData", "ShowSetting", and each
    // source's), then the base's "script".
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;
    std::string GetPropList() override;
    bool IsAnimationCmd(std::string_view cmd) override;
    // The source reads its settings and starts: the host calls only the model's InitFinished.
    void InitFinished() override;

    const std::string& OnDataUpdated() const { return FOnDataUpdated; }
    void SetOnDataUpdated(std::string_view action) { FOnDataUpdated = action; }
    const std::string& OnBeforeDataUpdate() const { return FOnBeforeDataUpdate; }
    void SetOnBeforeDataUpdate(std::string_view action) { FOnBeforeDataUpdate = action; }

    uKdDataSource::TkdDataSource* ds; // the source, not owned

protected:
    // Runs the named action for a source event: not in edit mode, not for a blank name.
    void RunSourceAction(const std::string& action);
    // What "enabled" is saved as: the source's flag, or what it was asked to be while it has not
    // started yet (its timer is off until then).
    virtual bool EnabledToSave() const;

private:
    std::string FOnBeforeDataUpdate;
    std::string FOnDataUpdated;
};

} // namespace UKObject
