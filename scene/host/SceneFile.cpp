#include "scene/host/SceneFile.h"

#include "kit/gfx/ImageCodec.h"
#include "kit/ui/Control.h"
#include "scene/elements/uKDControls.h"
#include "scene/elements/uKDViewPager.h"
#include "scene/host/BindTemplate.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneTypes.h"
#include "scene/model/UKObject.h"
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
#include <unordered_map>
#include <unordered_set>
#include <type_traits>
#include <utility>
#include <variant>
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

// A property of a type without a scene object whose value is a template, bound by the host once
// the whole scene is in place.
struct PendingBinding {
    kit::meta::Object* object; // owned by the scene
    std::string property;
    std::string valueWithTags;
};

// The scene as read, not yet shown. Its data sources are staged in the container.
struct Scene {
    kit::SizeF size;
    kit::AlphaColor background = 0;
    std::vector<std::unique_ptr<kit::Control>> elements;
    scene::SceneOutline outline;
    scene::SceneActions actions;
    std::vector<PendingBinding> bindings;
    std::vector<UKIntf::IKLoadedIntf*> toldWhenLoaded; // owned by the scene
    std::vector<std::string> warnings;
};

// An entry made: its object, and its outline entry (children filled later).
struct Made {
    std::unique_ptr<kit::meta::Object> object; // nullptr: passed over
    scene::SceneEntry entry;
};

bool isStructural(std::string_view key) {
    return key == "type" || key == "children";
}

// The node's members without its children, as a scene object takes them.
Json attributesOf(const Json& entry) {
    Json attributes = Json::object();
    for (const auto& [key, value] : entry.items())
        if (key != "children")
            attributes[key] = value;
    return attributes;
}

// Reads a scene tree into a Scene, stopping at the first error that refuses the file.
class Reader {
public:
    Reader(scene::SceneContainer& container, const scene::SceneTypeRegistry& types)
        : m_container(container), m_types(types) {}

    bool read(const Json& root, Scene& scene);
    const std::string& error() const { return m_error; }

private:
    bool readHead(const Json& root, Scene& scene);
    bool readSize(const Json& root, Scene& scene);
    bool readTopLevel(const Json& list, Scene& scene);
    bool readChildren(const Json& list, const std::string& where, int depth, kit::Control& parent,
                      scene::SceneEntry& parentEntry, Scene& scene);
    bool readChild(const Json& entry, const std::string& where, int depth, kit::Control& parent,
                   scene::SceneEntry& parentEntry, Scene& scene);
    bool checkEntry(const Json& entry, const std::string& where);
    Made makeEntry(const Json& entry, const std::string& where, Scene& scene);
    void applyMembers(kit::meta::Object& object, scene::SceneEntry& entry, const Json& node, const std::string& where,
                      Scene& scene);
    void setByName(kit::meta::Object& object, scene::SceneEntry& entry, const Json& node, const std::string& where,
                   Scene& scene);
    void applySettings(kit::meta::Object& object, std::string_view name, Scene& scene);
    bool placeElement(std::unique_ptr<kit::meta::Object> object, const Json& entry, const std::string& where,
                      int depth, kit::Control* parent, scene::SceneEntry entryOutline,
                      std::vector<scene::SceneEntry>& siblings, Scene& scene);
    bool takeName(const std::string& name, const std::string& where);
    bool fail(const std::string& where, const std::string& what) {
        m_error = where.empty() ? what : where + ": " + what;
        return false;
    }

    scene::SceneContainer& m_container;
    const scene::SceneTypeRegistry& m_types;
    std::unordered_set<std::string> m_names; // lowered: names are unique ignoring ASCII case
    std::unordered_map<std::string, const Json*> m_settings; // lowered object name -> its settings
    std::string m_error;
};

bool Reader::read(const Json& root, Scene& scene) {
    if (!root.is_object())
        return fail({}, "the scene is not a JSON object");
    if (!readHead(root, scene))
        return false;
    if (!root.contains("children"))
        return true;
    if (!root["children"].is_array())
        return fail({}, "\"children\" is not a list");
    return readTopLevel(root["children"], scene);
}

// The scene's own members: size, background, actions and settings.
bool Reader::readHead(const Json& root, Scene& scene) {
    for (const auto& [key, value] : root.items()) {
        if (key != "width" && key != "height" && key != "background" && key != "actions" && key != "settings" &&
            key != "children")
            return fail({}, "unknown member " + inQuotes(key));
        if (key != "actions" && key != "children")
            scene.outline.head[key] = value;
    }
    if (!readSize(root, scene))
        return false;
    if (root.contains("background")) {
        const std::optional<kit::AlphaColor> color = colorValue(root["background"]);
        if (!color)
            return fail({}, "\"background\" is no colour: " + root["background"].dump());
        scene.background = *color;
    }
    if (root.contains("actions")) {
        if (!root["actions"].is_object())
            return fail({}, "\"actions\" is not a JSON object");
        scene.actions.Load(root["actions"], scene.warnings);
    }
    if (root.contains("settings")) {
        if (!root["settings"].is_object())
            return fail({}, "\"settings\" is not a JSON object");
        for (const auto& [name, settings] : root["settings"].items())
            if (settings.is_object())
                m_settings[TextCase::AsciiLower(name)] = &settings;
            else
                scene.warnings.push_back("the settings of " + inQuotes(name) + " are not a JSON object");
    }
    return true;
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

// The top level in two passes: the data sources (and other components) are made and loaded first,
// so that the elements' scene objects find them as they bind; then the elements, in order.
bool Reader::readTopLevel(const Json& list, Scene& scene) {
    std::vector<Made> made(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "children[" + std::to_string(i) + "]";
        if (!checkEntry(list[i], at))
            return false;
        made[i] = makeEntry(list[i], at, scene);
        kit::meta::Object* object = made[i].object.get();
        if (!object || dynamic_cast<kit::Control*>(object))
            continue;
        if (list[i].contains("children"))
            return fail(at, "a " + inQuotes(made[i].entry.type) +
                                " is not an element: it stands at the top level, without children");
        const std::string name = list[i].value("name", std::string());
        m_container.addComponent(name, std::move(made[i].object));
        applyMembers(*object, made[i].entry, list[i], at, scene);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "children[" + std::to_string(i) + "]";
        if (!made[i].object) { // passed over, or a component loaded in the first pass
            scene.outline.entries.push_back(std::move(made[i].entry));
            continue;
        }
        applyMembers(*made[i].object, made[i].entry, list[i], at, scene);
        if (!placeElement(std::move(made[i].object), list[i], at, 1, nullptr, std::move(made[i].entry),
                          scene.outline.entries, scene))
            return false;
    }
    return true;
}

// The element's children are laid out once, when the last is in place.
bool Reader::readChildren(const Json& list, const std::string& where, int depth, kit::Control& parent,
                          scene::SceneEntry& parentEntry, Scene& scene) {
    if (!list.empty() && depth > kMaxNesting)
        return fail(where, "elements nest deeper than " + std::to_string(kMaxNesting) + " levels");
    parent.beginUpdate();
    bool read = true;
    for (std::size_t i = 0; read && i < list.size(); ++i)
        read = readChild(list[i], where + "[" + std::to_string(i) + "]", depth, parent, parentEntry, scene);
    parent.endUpdate();
    return read;
}

bool Reader::readChild(const Json& entry, const std::string& where, int depth, kit::Control& parent,
                       scene::SceneEntry& parentEntry, Scene& scene) {
    if (!checkEntry(entry, where))
        return false;
    Made made = makeEntry(entry, where, scene);
    if (!made.object) {
        parentEntry.children.push_back(std::move(made.entry));
        return true;
    }
    if (!dynamic_cast<kit::Control*>(made.object.get()))
        return fail(where, "a " + inQuotes(made.entry.type) +
                               " is not an element: it stands at the top level, without children");
    applyMembers(*made.object, made.entry, entry, where, scene);
    return placeElement(std::move(made.object), entry, where, depth, &parent, std::move(made.entry),
                        parentEntry.children, scene);
}

// Reads the element's children, then puts it onto its parent (the scene's top level when
// nullptr) and its entry into the outline.
bool Reader::placeElement(std::unique_ptr<kit::meta::Object> object, const Json& entry, const std::string& where,
                          int depth, kit::Control* parent, scene::SceneEntry entryOutline,
                          std::vector<scene::SceneEntry>& siblings, Scene& scene) {
    std::unique_ptr<kit::Control> owned(static_cast<kit::Control*>(object.release()));
    if (entry.contains("children") &&
        !readChildren(entry["children"], where + ".children", depth + 1, *owned, entryOutline, scene))
        return false;
    siblings.push_back(std::move(entryOutline));
    if (auto* layer3D = dynamic_cast<uKDControls::TKdLayer3D*>(parent))
        layer3D->addElement(std::move(owned)); // onto its turning content
    else if (auto* pager = dynamic_cast<uKDViewPager::TkdViewPager*>(parent))
        pager->addElement(std::move(owned)); // onto the page it lies on
    else if (parent)
        parent->add(std::move(owned));
    else
        scene.elements.push_back(std::move(owned));
    return true;
}

// What the file must have for an entry to be read at all.
bool Reader::checkEntry(const Json& entry, const std::string& where) {
    if (!entry.is_object())
        return fail(where, "an entry is not a JSON object");
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string())
        return fail(where, "the entry has no \"type\" text");
    const std::string at = where + " (" + inQuotes(type->get<std::string>()) + ")";
    if (entry.contains("name") && !entry["name"].is_string())
        return fail(at, "\"name\" is not a text");
    if (entry.contains("children") && !entry["children"].is_array())
        return fail(at, "\"children\" is not a list");
    return takeName(entry.value("name", std::string()), at);
}

// The entry's object made by its type and named; nothing (and a warning) for a type nobody
// registered, whose children are passed over with it.
Made Reader::makeEntry(const Json& entry, const std::string& where, Scene& scene) {
    Made made;
    made.entry.type = entry["type"].get<std::string>();
    const std::string name = entry.value("name", std::string());
    made.object = m_types.create(made.entry.type, m_container.runtime(), &m_container);
    if (!made.object) {
        scene.warnings.push_back(where + " (" + inQuotes(made.entry.type) + "): no scene type is called " +
                                 inQuotes(made.entry.type) + "; it is left out");
        made.entry.members = entry; // written back as it was
        return made;
    }
    made.entry.object = made.object.get();
    if (auto* element = dynamic_cast<kit::Control*>(made.object.get()))
        element->setName(name);
    else if (auto* source = dynamic_cast<uKdDataSource::TkdDataSource*>(made.object.get()))
        source->SetName(name);
    if (auto* loaded = dynamic_cast<UKIntf::IKLoadedIntf*>(made.object.get()))
        scene.toldWhenLoaded.push_back(loaded);
    return made;
}

// A type with a scene object loads its attributes through it (the object binds its templates);
// any other has them set by name. The object's settings follow, as stored settings would.
void Reader::applyMembers(kit::meta::Object& object, scene::SceneEntry& entry, const Json& node,
                          const std::string& where, Scene& scene) {
    if (UKObject::KObjectBase* model = UKObject::KObjectOf(&object)) {
        model->LoadAttr(attributesOf(node));
        model->LoadConfig();
    } else {
        setByName(object, entry, node, where, scene);
    }
    applySettings(object, node.value("name", std::string()), scene);
}

void Reader::setByName(kit::meta::Object& object, scene::SceneEntry& entry, const Json& node,
                       const std::string& where, Scene& scene) {
    const std::string at = where + " (" + inQuotes(entry.type) + ")";
    for (const auto& [path, value] : node.items()) {
        if (isStructural(path) || path == "name")
            continue;
        entry.members[path] = value;
        std::optional<kit::meta::Value> converted = propertyValue(value);
        if (!converted) {
            scene.warnings.push_back(at + ": property " + inQuotes(path) +
                                     " takes a number, a Boolean or a text, not " + value.dump());
            continue;
        }
        if (value.is_string() && BindTemplate::ContainsTag(value.get<std::string>())) {
            scene.bindings.push_back({&object, path, value.get<std::string>()});
            converted = kit::meta::Value{std::string()};
        }
        if (!KRtti::KSetPropValue(&object, path, *converted))
            scene.warnings.push_back(at + ": property " + inQuotes(path) + " could not be set to " + value.dump() +
                                     " (no such writable property, or a value it cannot take)");
    }
}

void Reader::applySettings(kit::meta::Object& object, std::string_view name, Scene& scene) {
    if (name.empty())
        return;
    const auto found = m_settings.find(TextCase::AsciiLower(name));
    if (found == m_settings.end())
        return;
    UKObject::KObjectBase* model = UKObject::KObjectOf(&object);
    for (const auto& [key, value] : found->second->items()) {
        const std::optional<kit::meta::Value> converted = propertyValue(value);
        if (!converted) {
            scene.warnings.push_back("the setting " + inQuotes(key) + " of " + inQuotes(name) +
                                     " is not a number, a Boolean or a text");
            continue;
        }
        if (!model) {
            KRtti::KSetPropValue(&object, key, *converted);
            continue;
        }
        model->IsIniting = true;
        model->SetProperty(key, *converted);
        model->IsIniting = false;
    }
}

bool Reader::takeName(const std::string& name, const std::string& where) {
    if (name.empty() || m_names.insert(TextCase::AsciiLower(name)).second)
        return true;
    return fail(where, "the name " + inQuotes(name) + " is used twice");
}

// A command whose target the scene lacks is kept (it is written back) but runs nowhere: say so.
void warnMissingTargets(scene::SceneContainer& container, Scene& scene) {
    for (const auto& action : container.actions().List())
        for (const auto& command : action->commands)
            if (!container.GetCmdIntfByName(command->target))
                scene.warnings.push_back("the action " + inQuotes(action->name) + " sends " + inQuotes(command->cmd) +
                                         " to " + inQuotes(command->target) +
                                         ", which is not in the scene; that command is passed over");
}

enum class Kind { Elements, Sources };

// The scene objects' InitFinished in the file's order, for the elements or the data sources: the
// sources start there (a source without a scene object is started itself), each just after
// beforeStart.
void finishObjects(const std::vector<scene::SceneEntry>& entries, Kind kind, const BeforeStart& beforeStart) {
    for (const scene::SceneEntry& entry : entries) {
        auto* source = dynamic_cast<uKdDataSource::TkdDataSource*>(entry.object);
        if ((source != nullptr) == (kind == Kind::Sources)) {
            if (source && beforeStart)
                beforeStart(*source);
            if (UKObject::KObjectBase* model = UKObject::KObjectOf(entry.object))
                model->InitFinished();
            else if (source)
                source->InitFinished();
        }
        finishObjects(entry.children, kind, beforeStart);
    }
}

// The new scene takes the old one's place: its elements, components, labels, actions and outline.
// Elements that name components are told once everything is in place; then the scene objects
// finish and the data sources start, so the first labels find their elements.
void install(scene::SceneContainer& container, Scene& scene, scene::SceneContainer::StagedScene staged,
             const BeforeStart& beforeStart) {
    container.clearScene();
    container.labels() = std::move(staged.labels);
    container.setDesignSize(scene.size);
    container.setBackground(scene.background);
    container.beginUpdate();
    for (auto& element : scene.elements)
        container.add(std::move(element));
    for (auto& [name, component] : staged.components)
        container.addComponent(name, std::move(component));
    container.actions() = std::move(scene.actions);
    container.outline() = std::move(scene.outline);
    for (const PendingBinding& binding : scene.bindings)
        container.Bind(*binding.object, binding.property, binding.valueWithTags);
    for (UKIntf::IKLoadedIntf* loaded : scene.toldWhenLoaded)
        loaded->Loaded();
    container.setWinScale(container.winScale());
    finishObjects(container.outline().entries, Kind::Elements, beforeStart);
    container.endUpdate();
    warnMissingTargets(container, scene);
    finishObjects(container.outline().entries, Kind::Sources, beforeStart);
}

// The new scene is read beside the shown one: its sources are staged in the container, publish
// into a staged store, and are found by the new scene's objects only; a refused scene is freed
// before the staging ends, so nothing of it reaches the shown scene.
LoadResult loadTree(scene::SceneContainer& container, const scene::SceneTypeRegistry& types, const Json& root,
                    const BeforeStart& beforeStart) {
    scene::SceneContainer::SceneStaging staging(container);
    Scene scene;
    Reader reader(container, types);
    if (!reader.read(root, scene))
        return {reader.error(), {}};
    install(container, scene, staging.take(), beforeStart);
    return {{}, std::move(scene.warnings)};
}

// --- Saving

Json entryNode(const scene::SceneEntry& entry, const scene::SceneEntry* parent);

// An element on a pager's page is written on the pager's strip, as it was read.
void toStripCoordinates(const scene::SceneEntry& entry, const scene::SceneEntry* parent, Json& node) {
    if (!parent || !dynamic_cast<uKDViewPager::TkdViewPager*>(parent->object))
        return;
    const auto* element = dynamic_cast<kit::Control*>(entry.object);
    const kit::Control* page = element ? element->parent() : nullptr;
    if (!page || page->x() == 0)
        return;
    if (Json* x = KJson::FindMember(node, "x"); x && x->is_number())
        *x = x->get<double>() + page->x();
}

Json jsonOf(const kit::meta::Value& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return Json(v);
        },
        value);
}

// The attribute read back as it is now, where the element holds it in the kind the file wrote
// it in; otherwise as it was read.
Json currentValue(UKObject::KObjectBase& model, const std::string& key, const kit::meta::Value& loaded) {
    if (const std::string* bound = model.BoundTemplate(key))
        return *bound;
    const std::optional<kit::meta::Value> now = KRtti::KGetPropValue(model.obj, key);
    if (!now)
        return jsonOf(loaded);
    // A whole number stays one where the element keeps it as a float.
    if (const double* number = std::get_if<double>(&*now);
        number && std::holds_alternative<std::int64_t>(loaded) && std::trunc(*number) == *number &&
        std::abs(*number) < 9.0e15)
        return static_cast<std::int64_t>(*number);
    return jsonOf(now->index() == loaded.index() ? *now : loaded);
}

// Attributes the scene object does not write itself (an element property set by path) are kept,
// so that a scene saved shows as it did.
void keepUnwritten(UKObject::KObjectBase& model, Json& node) {
    std::unordered_set<std::string> written;
    for (const auto& [key, value] : node.items())
        written.insert(TextCase::AsciiLower(key));
    for (const auto& [key, value] : model.attrMap)
        if (!kStrings::eq(key, "name") && written.insert(TextCase::AsciiLower(key)).second)
            node[key] = currentValue(model, key, value);
}

Json entryNode(const scene::SceneEntry& entry, const scene::SceneEntry* parent) {
    if (!entry.object)
        return entry.members;
    Json node = Json::object();
    node["type"] = entry.type;
    if (UKObject::KObjectBase* model = UKObject::KObjectOf(entry.object)) {
        model->SavePropertys(node);
        keepUnwritten(*model, node);
        toStripCoordinates(entry, parent, node);
    } else {
        if (const std::string_view name = entry.object->objectName(); !name.empty())
            node["name"] = std::string(name);
        for (const auto& [key, value] : entry.members.items())
            node[key] = value;
    }
    if (!entry.children.empty()) {
        Json children = Json::array();
        for (const scene::SceneEntry& child : entry.children)
            children.push_back(entryNode(child, &entry));
        node["children"] = std::move(children);
    }
    return node;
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

Json SaveTree(const scene::SceneContainer& container) {
    const scene::SceneOutline& outline = container.outline();
    Json root = Json::object();
    for (const auto& [key, value] : outline.head.items())
        if (key != "settings")
            root[key] = value;
    if (const Json actions = container.actions().Save(); !actions.empty())
        root["actions"] = actions;
    if (const Json* settings = KJson::FindMember(outline.head, "settings"))
        root["settings"] = *settings;
    Json children = Json::array();
    for (const scene::SceneEntry& entry : outline.entries)
        children.push_back(entryNode(entry, nullptr));
    if (!children.empty())
        root["children"] = std::move(children);
    return root;
}

bool Save(const scene::SceneContainer& container, std::string_view fileName) {
    return KJson::SaveFile(fileName, SaveTree(container));
}

} // namespace SceneFile
