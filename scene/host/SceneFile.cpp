#include "scene/host/SceneFile.h"

#include "kit/gfx/ImageCodec.h"
#include "kit/ui/Control.h"
#include "scene/elements/uKDControls.h"
#include "scene/elements/uKDViewPager.h"
#include "scene/host/BindTemplate.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/UKIntf.h"
#include "scene/sources/uKdDataSource.h"
#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace SceneFile {

namespace {

using KJson::Json;

constexpr double kMaxSide = 16384;
// Deeper trees of elements are no scene anyone draws; refusing them keeps the recursion short.
constexpr int kMaxNesting = 64;
constexpr std::uint64_t kMaxFileBytes = 16 * 1024 * 1024;

std::string inQuotes(std::string_view text) {
    std::string out(1, '"');
    out.append(text).push_back('"');
    return out;
}

// The JSON value as a property value; nothing for null, objects and arrays.
std::optional<kit::meta::Value> propertyValue(const Json& value) {
    if (value.is_boolean())
        return kit::meta::Value{value.get<bool>()};
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    if (value.is_number_integer())
        return kit::meta::Value{value.get<std::int64_t>()};
    if (value.is_number_float())
        return kit::meta::Value{value.get<double>()};
    if (value.is_string())
        return kit::meta::Value{value.get<std::string>()};
    return std::nullopt;
}

// A colour text; nothing when the text names no colour.
std::optional<kit::AlphaColor> colorValue(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    // Two different fallbacks tell a colour that happens to equal one from no colour at all.
    const kit::AlphaColor first = kStrings::StringToAlphaColor(text, 0);
    if (first != 0 || kStrings::StringToAlphaColor(text, 1) == 0)
        return first;
    return std::nullopt;
}

// The pixels of the scene's window and of its saved picture, whose sides are whole.
std::int64_t surfacePixels(kit::SizeF size) {
    return static_cast<std::int64_t>(std::ceil(size.width)) *
           static_cast<std::int64_t>(std::ceil(size.height));
}

std::optional<float> sideValue(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double side = value.get<double>();
    if (!(side >= 1 && side <= kMaxSide))
        return std::nullopt;
    return static_cast<float>(side);
}

// A property whose value is a template, bound once the whole scene is in place.
struct PendingBinding {
    kit::meta::Object* object; // owned by the scene
    std::string property;
    std::string valueWithTags;
};

// The scene as read, not yet in the container.
struct Scene {
    kit::SizeF size;
    kit::AlphaColor background = 0;
    std::vector<std::unique_ptr<kit::Control>> elements;
    std::vector<std::pair<std::string, std::unique_ptr<kit::meta::Object>>> components;
    std::vector<PendingBinding> bindings;
    std::vector<UKIntf::IKLoadedIntf*> toldWhenLoaded; // owned by the scene
};

// Reads a scene tree into a Scene, stopping at the first error.
class Reader {
public:
    Reader(scene::SceneContainer& container, const scene::SceneTypeRegistry& types)
        : m_container(container), m_types(types) {}

    bool read(const Json& root, Scene& scene);
    const std::string& error() const { return m_error; }

private:
    bool readSize(const Json& root, Scene& scene);
    bool readEntries(const Json& list, const std::string& where, int depth, kit::Control* parent, Scene& scene);
    bool readChildren(const Json& list, const std::string& where, int depth, kit::Control& parent,
                      Scene& scene);
    std::unique_ptr<kit::meta::Object> readEntry(const Json& entry, const std::string& where, Scene& scene);
    bool setProperties(kit::meta::Object& object, const Json& properties, const std::string& where, Scene& scene);
    bool takeName(const std::string& name, const std::string& where);
    bool fail(const std::string& where, const std::string& what) {
        m_error = where.empty() ? what : where + ": " + what;
        return false;
    }

    scene::SceneContainer& m_container;
    const scene::SceneTypeRegistry& m_types;
    std::unordered_set<std::string> m_names; // lowered: names are unique ignoring ASCII case
    std::string m_error;
};

bool Reader::read(const Json& root, Scene& scene) {
    if (!root.is_object())
        return fail({}, "the scene is not a JSON object");
    for (const auto& [key, value] : root.items())
        if (key != "width" && key != "height" && key != "background" && key != "elements")
            return fail({}, "unknown member " + inQuotes(key));
    if (!readSize(root, scene))
        return false;
    if (root.contains("background")) {
        const std::optional<kit::AlphaColor> color = colorValue(root["background"]);
        if (!color)
            return fail({}, "\"background\" is no colour: " + root["background"].dump());
        scene.background = *color;
    }
    if (!root.contains("elements"))
        return true;
    if (!root["elements"].is_array())
        return fail({}, "\"elements\" is not a list");
    return readEntries(root["elements"], "elements", 1, nullptr, scene);
}

bool Reader::readSize(const Json& root, Scene& scene) {
    for (const char* side : {"width", "height"}) {
        if (!root.contains(side))
            return fail({}, "the scene has no " + inQuotes(side));
        const std::optional<float> value = sideValue(root[side]);
        if (!value)
            return fail({}, inQuotes(side) + " is not a number from 1 to 16384: " + root[side].dump());
        (std::string_view(side) == "width" ? scene.size.width : scene.size.height) = *value;
    }
    if (const std::int64_t pixels = surfacePixels(scene.size); pixels > kit::kMaxDecodePixels)
        return fail({}, "a scene of " + root["width"].dump() + " x " + root["height"].dump() + " has " +
                            std::to_string(pixels) + " pixels, more than the " +
                            std::to_string(kit::kMaxDecodePixels) + " a picture may have");
    return true;
}

// The entries of a list: elements go onto parent (the scene's top level when nullptr); components
// only stand at the top level.
bool Reader::readEntries(const Json& list, const std::string& where, int depth, kit::Control* parent, Scene& scene) {
    if (!list.empty() && depth > kMaxNesting)
        return fail(where, "elements nest deeper than " + std::to_string(kMaxNesting) + " levels");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        std::unique_ptr<kit::meta::Object> object = readEntry(list[i], at, scene);
        if (!object)
            return false;
        const std::string name = list[i].value("name", std::string());
        auto* element = dynamic_cast<kit::Control*>(object.get());
        if (!element && (parent || list[i].contains("children")))
            return fail(at, "a " + inQuotes(list[i]["type"].get<std::string>()) +
                                " is not an element: it stands at the top level, without children");
        if (!element) {
            scene.components.emplace_back(name, std::move(object));
            continue;
        }
        object.release();
        std::unique_ptr<kit::Control> owned(element);
        if (list[i].contains("children") &&
            !readChildren(list[i]["children"], at + ".children", depth + 1, *element, scene))
            return false;
        if (auto* layer3D = dynamic_cast<uKDControls::TKdLayer3D*>(parent))
            layer3D->addElement(std::move(owned)); // onto its turning content
        else if (auto* pager = dynamic_cast<uKDViewPager::TkdViewPager*>(parent))
            pager->addElement(std::move(owned)); // onto the page it lies on
        else if (parent)
            parent->add(std::move(owned));
        else
            scene.elements.push_back(std::move(owned));
    }
    return true;
}

// The element's children are laid out once, when the last is in place.
bool Reader::readChildren(const Json& list, const std::string& where, int depth, kit::Control& parent,
                          Scene& scene) {
    parent.beginUpdate();
    const bool read = readEntries(list, where, depth, &parent, scene);
    parent.endUpdate();
    return read;
}

std::unique_ptr<kit::meta::Object> Reader::readEntry(const Json& entry, const std::string& where, Scene& scene) {
    if (!entry.is_object())
        return fail(where, "an entry is not a JSON object"), nullptr;
    for (const auto& [key, value] : entry.items())
        if (key != "type" && key != "name" && key != "properties" && key != "children")
            return fail(where, "unknown member " + inQuotes(key)), nullptr;
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string())
        return fail(where, "the entry has no \"type\" text"), nullptr;
    const std::string typeName = type->get<std::string>();
    const std::string at = where + " (" + inQuotes(typeName) + ")";
    if (entry.contains("name") && !entry["name"].is_string())
        return fail(at, "\"name\" is not a text"), nullptr;
    if (entry.contains("children") && !entry["children"].is_array())
        return fail(at, "\"children\" is not a list"), nullptr;
    const std::string name = entry.value("name", std::string());
    if (!takeName(name, at))
        return nullptr;
    std::unique_ptr<kit::meta::Object> object = m_types.create(typeName, m_container.runtime(), &m_container);
    if (!object)
        return fail(at, "no scene type is called " + inQuotes(typeName)), nullptr;
    if (auto* element = dynamic_cast<kit::Control*>(object.get()))
        element->setName(name);
    else if (auto* source = dynamic_cast<uKdDataSource::TkdDataSource*>(object.get()))
        source->SetName(name);
    if (auto* loaded = dynamic_cast<UKIntf::IKLoadedIntf*>(object.get()))
        scene.toldWhenLoaded.push_back(loaded);
    if (entry.contains("properties") && !setProperties(*object, entry["properties"], at, scene))
        return nullptr;
    return object;
}

// A text holding placeholders binds its property: the property is empty until its sources publish.
bool Reader::setProperties(kit::meta::Object& object, const Json& properties, const std::string& where, Scene& scene) {
    if (!properties.is_object())
        return fail(where, "\"properties\" is not a JSON object");
    for (const auto& [path, value] : properties.items()) {
        std::optional<kit::meta::Value> converted = propertyValue(value);
        if (!converted)
            return fail(where, "property " + inQuotes(path) + " takes a number, a Boolean or a text, not " + value.dump());
        if (value.is_string() && BindTemplate::ContainsTag(value.get<std::string>())) {
            scene.bindings.push_back({&object, path, value.get<std::string>()});
            converted = kit::meta::Value{std::string()};
        }
        if (!KRtti::KSetPropValue(&object, path, *converted))
            return fail(where, "property " + inQuotes(path) + " could not be set to " + value.dump() +
                                   " (no such writable property, or a value it cannot take)");
    }
    return true;
}

bool Reader::takeName(const std::string& name, const std::string& where) {
    if (name.empty() || m_names.insert(TextCase::AsciiLower(name)).second)
        return true;
    return fail(where, "the name " + inQuotes(name) + " is used twice");
}

// Bindings are made, elements that name components told, and the data sources started once the
// whole scene is in place, so a template or a name finds a source written after its element, and
// the first labels find their elements. What the sources published while they were made (a
// shortcut's setters publish) comes with them.
void install(scene::SceneContainer& container, Scene& scene, scene::SceneLabels published,
             const BeforeStart& beforeStart) {
    container.clearScene();
    container.labels() = std::move(published);
    container.setSize(scene.size);
    container.setBackground(scene.background);
    container.beginUpdate();
    for (auto& element : scene.elements)
        container.add(std::move(element));
    std::vector<uKdDataSource::TkdDataSource*> sources;
    for (auto& [name, component] : scene.components) {
        kit::meta::Object& added = container.addComponent(name, std::move(component));
        if (auto* source = dynamic_cast<uKdDataSource::TkdDataSource*>(&added))
            sources.push_back(source);
    }
    for (const PendingBinding& binding : scene.bindings)
        container.Bind(*binding.object, binding.property, binding.valueWithTags);
    for (UKIntf::IKLoadedIntf* loaded : scene.toldWhenLoaded)
        loaded->Loaded();
    container.endUpdate();
    for (uKdDataSource::TkdDataSource* source : sources) {
        if (beforeStart)
            beforeStart(*source);
        source->InitFinished();
    }
}

// The new scene's sources publish into a staged store while it is read; a refused scene is freed
// before the staging ends, so what its sources publish or clear never reaches the shown scene.
LoadResult loadTree(scene::SceneContainer& container, const scene::SceneTypeRegistry& types, const Json& root,
                    const BeforeStart& beforeStart) {
    scene::SceneContainer::LabelStaging staging(container);
    Scene scene;
    Reader reader(container, types);
    if (!reader.read(root, scene))
        return {reader.error()};
    install(container, scene, staging.take(), beforeStart);
    return {};
}

} // namespace

LoadResult Load(scene::SceneContainer& container, const scene::SceneTypeRegistry& types,
                std::string_view fileName, const BeforeStart& beforeStart) {
    const KJson::Document document = KJson::Document::load(fileName, kMaxFileBytes);
    switch (document.status()) {
    case KJson::LoadStatus::Loaded:
        break;
    case KJson::LoadStatus::Missing:
        return {"the scene file " + std::string(fileName) + " does not exist"};
    case KJson::LoadStatus::Unreadable:
        return {"the scene file " + std::string(fileName) + " could not be read (or is larger than 16 MB)"};
    case KJson::LoadStatus::Invalid:
        return {"the scene file " + std::string(fileName) + " is not JSON: " + document.error()};
    }
    LoadResult result = loadTree(container, types, document.tree(), beforeStart);
    if (!result)
        result.error = std::string(fileName) + ": " + result.error;
    return result;
}

LoadResult LoadText(scene::SceneContainer& container, const scene::SceneTypeRegistry& types,
                    std::string_view text, const BeforeStart& beforeStart) {
    const KJson::ParseResult parsed = KJson::Parse(text);
    if (!parsed.tree)
        return {"the scene is not JSON: " + parsed.error};
    return loadTree(container, types, *parsed.tree, beforeStart);
}

} // namespace SceneFile
