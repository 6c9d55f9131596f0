#include "scene/host/SceneTypes.h"

#include "scene/model/DataSourceTypes.h"
#include "scene/model/VisualTypes.h"

namespace scene {

std::unique_ptr<kit::meta::Object> SceneTypeRegistry::create(std::string_view name, SceneRuntime& runtime,
                                                             kit::meta::Object* owner) const {
    const Entry* entry = findEntry(name);
    return entry ? entry->make(runtime, owner) : nullptr;
}

const SceneTypeRegistry::Entry* SceneTypeRegistry::findEntry(std::string_view name) const {
    for (const Entry& entry : m_entries)
        if (kit::meta::iequals(entry.name, name))
            return &entry;
    return nullptr;
}

// The scene-type list in its order: the twenty visual names, then the twelve data-source names.
// Each type makes its element with its model (UKObject::KObjectOf reaches it), but the pager.
void registerSceneTypes(SceneTypeRegistry& types) {
    types.add<VisualTypes::KLayer>("Layer");
    types.add<VisualTypes::KLayer3D>("Layer3D");
    types.add<VisualTypes::KText>("Text");
    types.add<VisualTypes::KImage>("Image");
    types.add<VisualTypes::KGIF>("GIF");
    types.add<VisualTypes::KAnimateImage>("AnimateImage");
    types.add<VisualTypes::KSwimLayer>("SwimLayer");
    types.add<VisualTypes::Sprite>("Sprite");
    types.add<VisualTypes::Visualizer>("Visualizer");
    types.add<VisualTypes::ProgressBar>("ProgressBar");
    types.add<VisualTypes::Circle>("Circle");
    types.add<VisualTypes::Pie>("Pie");
    types.add<VisualTypes::KButton>("Button");
    types.add<VisualTypes::FileListbox>("FileListbox");
    types.add<VisualTypes::SizeGrip>("SizeGrip");
    types.add<VisualTypes::ShortcutListbox>("ShortcutListbox");
    types.add<VisualTypes::Dock>("Dock");
    types.add<VisualTypes::Memo>("Memo");
    types.add<VisualTypes::DesktopIcon>("DesktopIcon");
    types.add<VisualTypes::KViewPager>("KViewPager");
    types.add<DataSourceTypes::KDateTimeData>("Time");
    types.add<DataSourceTypes::KDateTimeData>("DateTimeData");
    types.add<DataSourceTypes::KWeatherData>("WeatherData");
    types.add<DataSourceTypes::KWeatherData>("Weather");
    types.add<DataSourceTypes::Shortcut>("Shortcut");
    types.add<DataSourceTypes::KSysInfoData>("SysInfo");
    types.add<DataSourceTypes::CPU>("CPU");
    types.add<DataSourceTypes::RAM>("RAM");
    types.add<DataSourceTypes::Battery>("Battery");
    types.add<DataSourceTypes::VisualizerData>("VisualizerData");
    types.add<DataSourceTypes::Drive>("Drive");
    types.add<DataSourceTypes::RecycleBin>("RecycleBin");
}

} // namespace scene
