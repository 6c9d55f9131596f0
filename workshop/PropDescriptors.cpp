// The catalogue's descriptors.
#include "workshop/PropDescriptors.h"

#include "shared/kStrings.h"

#include <initializer_list>
#include <utility>

namespace PropDescriptors {

using Json = KJson::Json;

namespace {

using Member = std::pair<std::string_view, std::string_view>;

// One catalogue row: the name FindEntry matches against, and the members AddPropDescriptor copies
// into the descriptor.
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

// Searches the catalogue in order and returns the first entry whose name kStrings::eq accepts. An
// unknown name gives null, so the caller adds nothing but "name".
const Entry* FindEntry(std::string_view name) {
    for (const Entry& entry : kCatalogue)
        if (kStrings::eq(entry.name, name))
            return &entry;
    return nullptr;
}

} // namespace

Json& AddPropDescriptor(Json& array, std::string_view name, std::string_view value) {
    // Anything that is not already an array, null or object alike, is replaced by an empty array,
    // and what it held is lost.
    if (!array.is_array())
        array = Json::array();
    Json descriptor = Json::object();
    // Takes the caller's spelling, not the catalogue's: "Opacity" stays "Opacity" although it
    // matched "opacity".
    descriptor["name"] = std::string(name);
    if (const Entry* entry = FindEntry(name)) {
        // Only "value" can take the caller's text. AddPropDescriptor(a, "opacity", "0.5") stores
        // "0.5", and with an empty value it stores "1.0". Every member is stored as a string, so
        // "1000" stays text.
        for (const auto& [member, text] : entry->members)
            descriptor[std::string(member)] =
                member == "value" && !value.empty() ? std::string(value) : std::string(text);
    }
    array.push_back(std::move(descriptor));
    // The reference points at the new element inside the array, so the caller can add members to
    // that descriptor in place.
    return array.back();
}

} // namespace PropDescriptors
