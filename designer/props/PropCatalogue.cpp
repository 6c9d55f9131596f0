// The catalogue's descriptors and the edits of "properties" arrays.
#include "designer/props/PropCatalogue.h"

#include "shared/FileIO.h"
#include "shared/ThemeProject.h"
#include "shared/kStrings.h"

#include <initializer_list>
#include <utility>

namespace PropCatalogue {

namespace {

using Member = std::pair<std::string_view, std::string_view>;

struct Entry {
    std::string_view name;
    std::initializer_list<Member> members; // in their order; "value" holds the default
};

// Each entry's members in the order they are written.
const std::initializer_list<Entry> kCatalogue = {
    {"maxParticles",
     {{"title", "Max Particles"},
      {"value", "1000"},
      {"kind", "number"},
      {"type", "integer"},
      {"rang", "1,99999"},
      {"decimalDigits", "0"},
      {"inc", "1,10"}}},
    {"materialColor", {{"title", "Material Color"}, {"kind", "color"}, {"value", "255,255,255,255"}}},
    {"startColor", {{"title", "Start Color"}, {"kind", "color"}, {"value", "255,255,255,255"}}},
    {"startColor2", {{"title", "Start Color 2"}, {"kind", "color"}, {"value", "255,255,255,255"}}},
    {"position", {{"title", "Position"}, {"kind", "vector3"}, {"value", "0,0,0"}}},
    {"rotation", {{"title", "Rotation"}, {"kind", "vector3"}, {"value", "0,0,0"}}},
    {"scale",
     {{"title", "Scale"},
      {"kind", "percent"},
      {"type", "float"},
      {"rang", "-200,20"},
      {"decimalDigits", "2"},
      {"inc", "0.01,1"},
      {"value", "0"}}},
    {"duration",
     {{"title", "Duration(sec)"},
      {"kind", "percent"},
      {"type", "float"},
      {"rang", "0.1,100"},
      {"decimalDigits", "1"},
      {"inc", "0.1,1"},
      {"value", "3"}}},
    {"opacity",
     {{"title", "Opacity"},
      {"kind", "percent"},
      {"type", "float"},
      {"rang", "0,1"},
      {"decimalDigits", "2"},
      {"inc", "0.01,0.1"},
      {"value", "1.0"}}},
    {"materialOpacity",
     {{"title", "Material Opacity"},
      {"kind", "percent"},
      {"type", "float"},
      {"rang", "0,1"},
      {"decimalDigits", "2"},
      {"inc", "0.01,0.1"},
      {"value", "1.0"}}},
};

const Entry* FindEntry(std::string_view name) {
    for (const Entry& entry : kCatalogue)
        if (kStrings::eq(entry.name, name))
            return &entry;
    return nullptr;
}

std::string ItemFilePath(std::string_view assetFolder) {
    return FileIO::WithTrailingDelimiter(assetFolder) + std::string(ThemeProject::kItemFile);
}

// Loads the item.json of the folder for an edit; nothing (and why) when it may not be edited.
std::optional<KJson::Document> LoadItemFile(std::string_view assetFolder, ItemFileEdit& why) {
    KJson::Document document = KJson::Document::load(ItemFilePath(assetFolder));
    if (document.status() == KJson::LoadStatus::Missing) {
        why = ItemFileEdit::NoFile;
        return std::nullopt;
    }
    if (!document.loaded() || !document.tree().is_object()) {
        why = ItemFileEdit::Unreadable;
        return std::nullopt;
    }
    return document;
}

ItemFileEdit Save(const KJson::Document& document) {
    return KJson::SaveFile(document.path(), document.tree()) ? ItemFileEdit::Written
                                                             : ItemFileEdit::WriteFailed;
}

} // namespace

std::string DescriptorName(const Json& descriptor) {
    return KJson::getJs(descriptor, "name", KJson::getJs(descriptor, "title", ""));
}

std::optional<std::size_t> FindDescriptor(const Json& array, std::string_view name) {
    if (!array.is_array())
        return std::nullopt;
    for (std::size_t i = 0; i < array.size(); ++i)
        if (kStrings::eq(DescriptorName(array[i]), name))
            return i;
    return std::nullopt;
}

Json& AddPropDescriptor(Json& array, std::string_view name, std::string_view value) {
    if (!array.is_array())
        array = Json::array();
    Json descriptor = Json::object();
    descriptor["name"] = std::string(name);
    if (const Entry* entry = FindEntry(name)) {
        for (const auto& [member, text] : entry->members)
            descriptor[std::string(member)] =
                member == "value" && !value.empty() ? std::string(value) : std::string(text);
    }
    array.push_back(std::move(descriptor));
    return array.back();
}

ItemFileEdit AddToItemFile(std::string_view assetFolder, const Json& descriptor) {
    ItemFileEdit why = ItemFileEdit::NoChange;
    std::optional<KJson::Document> document = LoadItemFile(assetFolder, why);
    if (!document)
        return why;
    Json* properties = KJson::FindMember(document->tree(), "properties");
    if (!properties)
        properties = &(document->tree()["properties"] = Json::array());
    // Something else under that name is the asset's own: left as it is.
    if (!properties->is_array() || FindDescriptor(*properties, DescriptorName(descriptor)))
        return ItemFileEdit::NoChange;
    properties->push_back(descriptor);
    return Save(*document);
}

ItemFileEdit RemoveFromItemFile(std::string_view assetFolder, std::string_view name) {
    ItemFileEdit why = ItemFileEdit::NoChange;
    std::optional<KJson::Document> document = LoadItemFile(assetFolder, why);
    if (!document)
        return why;
    Json* properties = KJson::FindMember(document->tree(), "properties");
    const std::optional<std::size_t> index = properties ? FindDescriptor(*properties, name) : std::nullopt;
    if (!index)
        return ItemFileEdit::NoChange;
    properties->erase(*index);
    return Save(*document);
}

} // namespace PropCatalogue
