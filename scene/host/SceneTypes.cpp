#include "scene/host/SceneTypes.h"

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

// The element and data-source classes add their names here as they come, in the order of the
// scene-type list: "Layer", "Layer3D", "Text", "Image", "GIF", ..., "Time", ..., "RecycleBin".
void registerSceneTypes(SceneTypeRegistry&) {}

} // namespace scene
