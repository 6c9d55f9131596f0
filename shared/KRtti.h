// Object properties by dotted path, set from and read as run-time typed values, with the system's
// rules for Boolean, number and colour texts. Classes declare their properties with kit/meta.
// The tables are static, so no lookup cache is kept.
#pragma once

#include "kit/meta/Reflection.h"

#include <optional>
#include <string>
#include <string_view>

namespace KRtti {

// The system's text rules for property values: kstrtobool, kstrtoint (rounding "12.6" to 13),
// kstrtofloat (reading "." or ",") and KStrToColor for "r,g,b,a" texts.
const kit::meta::TextRules& SystemTextRules();

// The object and property the path names under root; empty for a missing root or an unresolved path.
kit::meta::Target KFindProperty(kit::meta::Object* root, std::string_view path);

// True when the value was assigned; never throws. "left"/"x" and "top"/"y" set a control's
// whole-number position; otherwise the value is converted by the property's kind, and a path or
// value that does not fit changes nothing.
bool KSetPropValue(kit::meta::Object* obj, std::string_view path, const kit::meta::Value& value);

// The current value, or nothing when the path names no value property.
std::optional<kit::meta::Value> KGetPropValue(kit::meta::Object* obj, std::string_view path);

// The value's own text, as live bindings take it: a text as it is, a Boolean "True" or "False", an
// integer in decimal, a float in its general form of up to 15 digits with "."; no value gives "".
std::string ValueText(const kit::meta::Value& value);

} // namespace KRtti
