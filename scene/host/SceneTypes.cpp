/*
 * Maps the "type" text of a scene entry to a factory, matching names without regard to case, and
 * builds scene objects from a JSON array through that registry. findEntry scans the entries in the
 * order they were added, and add refuses duplicates, so each name matches at most one factory.
 * createAll asks create for each entry, then names the object and loads its attributes through the
 * model that modelOf returns. registerSceneTypes fills a registry, and it must run before any
 * create, or every lookup fails.
 */
#include "scene/host/SceneTypes.h"

#include "scene/model/DataSourceTypes.h"
#include "scene/model/UKObject.h"
#include "scene/model/VisualTypes.h"

namespace scene {

std::unique_ptr<kit::meta::Object> SceneTypeRegistry::create(std::string_view name, SceneRuntime& runtime,
                                                             kit::meta::Object* owner) const {
    const Entry* entry = findEntry(name);
    // An unknown name returns nullptr, which is how createAll tells a skipped entry from a made
    // one.
    return entry ? entry->make(runtime, owner) : nullptr;
}

UKObject::KObjectBase* SceneTypeRegistry::modelOf(kit::meta::Object* made) {
    // Goes through UKObject::KObjectOf, so a registered type without a model, such as the pager,
    // gives nullptr here.
    return UKObject::KObjectOf(made);
}

SceneTypeRegistry::Made SceneTypeRegistry::createAll(const KJson::Json& entries, SceneRuntime& runtime,
                                                     kit::meta::Object* owner) const {
    Made made;
    // Anything other than an array gives an empty result with nothing skipped, so the caller
    // cannot tell it from an empty list.
    if (!entries.is_array())
        return made;
    for (const KJson::Json& entry : entries) {
        const std::string type = KJson::getJs(entry, "type", "");
        // A non-object entry is never passed to create, so it ends up among the skipped types with
        // whatever "type" text was read for it.
        std::unique_ptr<kit::meta::Object> object = entry.is_object() ? create(type, runtime, owner) : nullptr;
        if (!object) {
            // The missing type is recorded and the loop goes on, so one bad entry does not stop
            // the rest from loading.
            made.skippedTypes.push_back(type);
            continue;
        }
        // An object without a model is kept but gets neither its "name" nor its attributes.
        if (UKObject::KObjectBase* model = modelOf(object.get())) {
            // The name is set before LoadAttr so that the attributes load into an element that
            // already has its name.
            model->SetElementName(KJson::getJs(entry, "name", ""));
            model->LoadAttr(entry);
        }
        made.objects.push_back(std::move(object));
    }
    return made;
}

const SceneTypeRegistry::Entry* SceneTypeRegistry::findEntry(std::string_view name) const {
    // The first case-insensitive match wins; add rejects a second spelling of the same name, so
    // "text" and "Text" cannot both be registered.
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
    // Several names share one class, such as "Time" and "DateTimeData", so files that use either
    // spelling make the same data source.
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
