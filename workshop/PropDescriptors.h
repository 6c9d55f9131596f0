// The property descriptors of an effect or asset's "properties" array as the property catalogue
// makes them: the designer adds them to an instance, the asset scan makes them from an old
// asset's top-level values. Here, below both, so that the two make the same descriptors.
#pragma once

#include "shared/KJson.h"

#include <string_view>

namespace PropDescriptors {

// Appends the catalogue's descriptor of that name (case ignored) to the array: "name" as passed,
// then the catalogue's members, with value as "value", or the catalogue's default when value is
// empty. Any other name appends an element holding only "name". A null array becomes one.
KJson::Json& AddPropDescriptor(KJson::Json& array, std::string_view name, std::string_view value = {});

} // namespace PropDescriptors
