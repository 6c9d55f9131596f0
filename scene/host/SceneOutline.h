// The shape of a loaded scene as its file wrote it: each object with the type name that made it, in
// the file's order and nesting, so that the scene can be written back in the same shape.
#pragma once

#include "kit/meta/Object.h"
#include "shared/KJson.h"

#include <string>
#include <vector>

namespace scene {

struct SceneEntry {
    // Owned by the scene, which frees its objects only as a whole; nullptr for an entry of a type
    // nobody registered, which is kept in members whole (children too) and written back as read.
    kit::meta::Object* object = nullptr;
    std::string type; // as the file spelled it
    // A type without a model: its members as read (but "type" and "children"), written back as
    // they were. Empty for a type with a model, which writes itself.
    KJson::Json members = KJson::Json::object();
    std::vector<SceneEntry> children;
};

struct SceneOutline {
    // The scene's own members as read ("width", "height", "background", "settings"), in order.
    KJson::Json head = KJson::Json::object();
    std::vector<SceneEntry> entries; // top level, back to front, data sources among them
};

} // namespace scene
