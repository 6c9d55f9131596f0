// Reading a property value (from a scene file, a setting or a binding) the way the visual models
// take it: as text, a number, a whole number or a Boolean, with the system's text rules.
#pragma once

#include "kit/meta/Value.h"

#include <string>

namespace UKObject {

// Texts as they are, numbers in their general form, Booleans "True"/"False"; no value gives "".
std::string ValueAsText(const kit::meta::Value& value);
// A number, or a text read as one ("." or ","); def for anything else.
float ValueAsNumber(const kit::meta::Value& value, float def);
// As ValueAsNumber, rounded to the nearest whole number.
int ValueAsInt(const kit::meta::Value& value, int def);
// A Boolean, a number other than 0, or a text kstrtobool reads as true.
bool ValueAsBool(const kit::meta::Value& value);

} // namespace UKObject
