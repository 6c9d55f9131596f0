#include "scene/host/SceneTypes.h"

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKDControlsDock.h"
#include "scene/elements/uKDControlsLists.h"
#include "scene/elements/uKDImage.h"
#include "scene/elements/uKDViewPager.h"
#include "scene/elements/uKdAnimateImage.h"
#include "scene/elements/uKdDesktopIcon.h"
#include "scene/elements/uKdGif.h"
#include "scene/elements/uKdMemo.h"
#include "scene/elements/uKdSprite.h"
#include "scene/elements/uKdSwimLayer.h"
#include "scene/elements/uKdText.h"
#include "scene/elements/uKdVisualizer.h"
#include "scene/model/DataSourceTypes.h"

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

// In the order of the scene-type list ("Layer", "Layer3D", "Text", "Image", "GIF", ..., "Dock",
// "Memo", ..., "Time", ..., "RecycleBin"); each class adds its names here as it comes.
void registerSceneTypes(SceneTypeRegistry& types) {
    types.add<uKDControls::TkdLayer>("Layer");
    types.add<uKDControls::TKdLayer3D>("Layer3D");
    types.add<uKdText::TkdText>("Text");
    types.add<uKDImage::TkdImage>("Image");
    types.add<uKdSwimLayer::TkdSwimLayer>("SwimLayer");
    types.add<uKdSprite::TkdSprite>("Sprite");
    types.add<uKdVisualizer::TKdVisualizer>("Visualizer");
    types.add<uKdGif::TkdGif>("GIF");
    types.add<uKDControls::TKdProgressBar>("ProgressBar");
    types.add<uKDControls::TKdCircleProgressBar>("Circle");
    types.add<uKDControls::TKdPie>("Pie");
    types.add<uKDImage::TKdButton>("Button");
    types.add<uKdAnimateImage::TkdAnimateImage>("AnimateImage");
    types.add<uKDControls::TkdDock>("Dock");
    types.add<uKDControls::TKdFileListbox>("FileListbox");
    types.add<uKDControls::TkdSizeGrip>("SizeGrip");
    types.add<uKDControls::TKdShortcutListbox>("ShortcutListbox");
    types.add<uKdMemo::TkdMemo>("Memo");
    types.add<uKDViewPager::TkdViewPager>("KViewPager");
    types.add<uKdDesktopIcon::TKdDesktopIcon>("DesktopIcon");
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
