// The property catalogue: the descriptors the user can add to an effect instance, and the
// finding, adding and removing of descriptors in a "properties" array and in an asset's item.json.
#pragma once

#include "shared/KJson.h"
#include "workshop/PropDescriptors.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace PropCatalogue {

using Json = KJson::Json;

// The "Add Property" menu's items, in order; the chosen text is the property name.
inline constexpr std::array<std::string_view, 7> kAddPropertyNames = {
    "maxParticles", "materialColor", "startColor", "startColor2", "opacity", "Position", "Rotation"};

// A descriptor's name: "name", or its "title" when it has none.
std::string DescriptorName(const Json& descriptor);
// The index of the first descriptor of the array with that name (case ignored); nothing when
// there is none or the array is no array.
std::optional<std::size_t> FindDescriptor(const Json& array, std::string_view name);

// The catalogue's descriptor appended to an array (the asset scan makes them too).
using PropDescriptors::AddPropDescriptor;

// What became of an asset copy's item.json.
enum class ItemFileEdit { Written, NoFile, Unreadable, NoChange, WriteFailed };

// Appends a copy of the descriptor to the "properties" array of the item.json in the folder
// (the array made when missing), unless one of that name is there; written UTF-8 with
// byte-order mark, indented. A file that is missing or does not parse is left alone.
ItemFileEdit AddToItemFile(std::string_view assetFolder, const Json& descriptor);
// Removes the first descriptor of that name from the item.json's "properties"; as above.
ItemFileEdit RemoveFromItemFile(std::string_view assetFolder, std::string_view name);

} // namespace PropCatalogue
