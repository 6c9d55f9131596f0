// The data-source scene types: each data source of the framework paired with its model, which adds
// the source's own keys to the common ones of KDataSourceBase.
#pragma once

#include "scene/elements/uKdVisualizer.h"
#include "scene/model/KDataSourceBase.h"
#include "scene/model/TSceneType.h"
#include "scene/sources/uKdDateTimeData.h"
#include "scene/sources/uKdDrive.h"
#include "scene/sources/uKdShortcutData.h"
#include "scene/sources/uKdSysInfoData.h"
#include "scene/sources/uKdWeatherData.h"

#include <array>
#include <string>
#include <string_view>

namespace DataSourceTypes {

// The model of a source that writes no keys of its own.
template <class Source> class TPlainSourceModel : public UKObject::KDataSourceBase {
public:
    TPlainSourceModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, Source& source)
        : KDataSourceBase(runtime, owner, &source) {}
};

class KDateTimeModel : public UKObject::KDataSourceBase {
public:
    KDateTimeModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                   uKdDateTimeData::TkdDateTimeData& source);
    // "is12hr", "DST", "timeZoneName", "timeZoneOffset" (the machine's offset left out),
    // "offsetDay", "prefixZeroStyle" after the common keys.
    void SavePropertys(KJson::Json& node) override;

    uKdDateTimeData::TkdDateTimeData& dt;
};

// Adds the eleven weather actions, run when the source reports its condition after a refresh.
class KWeatherModel : public UKObject::KDataSourceBase {
public:
    KWeatherModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                  uKdWeatherData::TkdWeatherData& source);
    ~KWeatherModel() override;
    // "onWeatherSun" ... "onWeatherMoon_cloudy" are the model's; the rest as the base.
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    // "isMetric", "weatherIconPath", the eleven images and actions, and "interval" again with the
    // weather's default of three hours.
    void SavePropertys(KJson::Json& node) override;

    // The action of a condition (empty: none).
    const std::string& WeatherAction(uKdWeatherData::TWeatherCondition condition) const;

    uKdWeatherData::TkdWeatherData& weather;

private:
    std::array<std::string, uKdWeatherData::kConditionCount> m_actions;
};

class KShortcutModel : public UKObject::KDataSourceBase {
public:
    KShortcutModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                   uKdShortcutData::TkdShortcutData& source);
    // "path", "icon" (theme-relative), "Title", "param", "directory", "showcmd", "hotKey".
    void SavePropertys(KJson::Json& node) override;

    uKdShortcutData::TkdShortcutData& sc;

protected:
    // The shortcut runs no timer and calls itself always enabled; the scene keeps what it asked.
    bool EnabledToSave() const override { return sc.AskedEnabled(); }
};

class KDriveModel : public UKObject::KDataSourceBase {
public:
    KDriveModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdDrive::TkdDrive& source);
    // "Letter", left out for "C".
    void SavePropertys(KJson::Json& node) override;
    // The common words and "Open".
    std::string GetCmdList() override;

    uKdDrive::TkdDrive& drive;
};

class KVisualizerDataModel : public UKObject::KDataSourceBase {
public:
    KVisualizerDataModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                         uKdVisualizer::TKdVisualizerData& source);
    // "interval" again with the default 50, and "itemCount" (20) after the common keys.
    void SavePropertys(KJson::Json& node) override;

    uKdVisualizer::TKdVisualizerData& vd;
};

using UKObject::TSceneType;

// "DateTimeData", "Time".
class KDateTimeData final : public TSceneType<uKdDateTimeData::TkdDateTimeData, KDateTimeModel> {
public:
    using TSceneType::TSceneType;
};
// "WeatherData", "Weather".
class KWeatherData final : public TSceneType<uKdWeatherData::TkdWeatherData, KWeatherModel> {
public:
    using TSceneType::TSceneType;
};
class Shortcut final : public TSceneType<uKdShortcutData::TkdShortcutData, KShortcutModel> {
public:
    using TSceneType::TSceneType;
};
// "SysInfo".
class KSysInfoData final
    : public TSceneType<uKdSysInfoData::TkdSysInfoData, TPlainSourceModel<uKdSysInfoData::TkdSysInfoData>> {
public:
    using TSceneType::TSceneType;
};
class CPU final : public TSceneType<uKdSysInfoData::TkdCPU, TPlainSourceModel<uKdSysInfoData::TkdCPU>> {
public:
    using TSceneType::TSceneType;
};
class RAM final : public TSceneType<uKdSysInfoData::TkdRAM, TPlainSourceModel<uKdSysInfoData::TkdRAM>> {
public:
    using TSceneType::TSceneType;
};
class Battery final
    : public TSceneType<uKdSysInfoData::TkdBattery, TPlainSourceModel<uKdSysInfoData::TkdBattery>> {
public:
    using TSceneType::TSceneType;
};
class RecycleBin final
    : public TSceneType<uKdSysInfoData::TkdRecycleBin, TPlainSourceModel<uKdSysInfoData::TkdRecycleBin>> {
public:
    using TSceneType::TSceneType;
};
class Drive final : public TSceneType<uKdDrive::TkdDrive, KDriveModel> {
public:
    using TSceneType::TSceneType;
};
class VisualizerData final : public TSceneType<uKdVisualizer::TKdVisualizerData, KVisualizerDataModel> {
public:
    using TSceneType::TSceneType;
};

} // namespace DataSourceTypes
