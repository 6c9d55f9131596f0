// The scene types by name: what the "type" of a scene file's entry makes.
#pragma once

#include "kit/meta/Object.h"
#include "kit/meta/Registry.h"
#include "shared/KJson.h"

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace UKObject {
class KObjectBase;
}

namespace scene {

struct SceneRuntime;

// A type is made with the scene's runtime and its owner, the scene's container, whose interfaces
// it asks for when it is made; a type made with its owner alone (an element) is given just that,
// and one that asks nothing of its owner (the text element) is made plain.
// Registration is explicit, one add line per name; names compare ASCII case-insensitively and
// untrimmed, and adding one twice is a programmer error that stops the program.
class SceneTypeRegistry {
public:
    using Make = std::unique_ptr<kit::meta::Object> (*)(SceneRuntime&, kit::meta::Object* owner);
    struct Entry {
        std::string name;
        Make make;
    };

    template <std::derived_from<kit::meta::Object> T>
    requires std::constructible_from<T, SceneRuntime&, kit::meta::Object*> ||
             std::constructible_from<T, kit::meta::Object*> || std::default_initializable<T>
    void add(std::string_view name) {
        if (contains(name))
            kit::meta::detail::duplicateRegistration(name);
        m_entries.push_back({std::string(name), &makeOne<T>});
    }

    // nullptr for a name nobody registered.
    std::unique_ptr<kit::meta::Object> create(std::string_view name, SceneRuntime& runtime,
                                              kit::meta::Object* owner) const;
    bool contains(std::string_view name) const { return findEntry(name) != nullptr; }
    std::span<const Entry> entries() const { return m_entries; }

    // The model a made type describes its element with; nullptr for the pager, which has none,
    // and for anything that is no scene type.
    static UKObject::KObjectBase* modelOf(kit::meta::Object* made);

    // The scene objects of a list of JSON entries, in order: each made by the type its "type"
    // names, named by its "name", its other members loaded as attributes through its model. An
    // entry whose type is not registered (or that is no object) is skipped, and so is an attribute
    // its property cannot take; the rest load.
    struct Made {
        std::vector<std::unique_ptr<kit::meta::Object>> objects;
        std::vector<std::string> skippedTypes; // the "type" texts no type was made for
    };
    Made createAll(const KJson::Json& entries, SceneRuntime& runtime, kit::meta::Object* owner) const;

private:
    template <class T> static std::unique_ptr<kit::meta::Object> makeOne(SceneRuntime& runtime, kit::meta::Object* owner) {
        if constexpr (std::constructible_from<T, SceneRuntime&, kit::meta::Object*>)
            return std::make_unique<T>(runtime, owner);
        else if constexpr (std::constructible_from<T, kit::meta::Object*>)
            return std::make_unique<T>(owner);
        else
            return std::make_unique<T>();
    }
    const Entry* findEntry(std::string_view name) const;

    std::vector<Entry> m_entries;
};

// Every scene type of the framework, one line per name.
void registerSceneTypes(SceneTypeRegistry& types);

} // namespace scene
