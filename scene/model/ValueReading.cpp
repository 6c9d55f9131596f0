/*
 * Converts a property value into text, a float, an int or a bool according to which alternative it
 * holds, falling back to a caller's default (or false) when no usable value is there.
 */
#include "scene/model/ValueReading.h"

#include "shared/KRtti.h"
#include "shared/kStrings.h"

#include <cmath>
#include <limits>
#include <variant>

namespace UKObject {

std::string ValueAsText(const kit::meta::Value& value) {
    return KRtti::ValueText(value);
}

float ValueAsNumber(const kit::meta::Value& value, float def) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return static_cast<float>(*i);
    if (const auto* d = std::get_if<double>(&value))
        return std::isfinite(*d) ? static_cast<float>(*d) : def;
    if (const auto* text = std::get_if<std::string>(&value))
        return kStrings::kstrtofloat(*text, def);
    return def;
}

int ValueAsInt(const kit::meta::Value& value, int def) {
    const float number = ValueAsNumber(value, static_cast<float>(def));
    // Written negated so that a NaN also returns def; 3e9 gives def, 2.5 gives 3 and -2.5 gives
    // -3, as lround rounds halves away from zero.
    if (!(std::abs(number) < static_cast<float>(std::numeric_limits<int>::max())))
        return def;
    return static_cast<int>(std::lround(number));
}

bool ValueAsBool(const kit::meta::Value& value) {
    if (const auto* b = std::get_if<bool>(&value))
        return *b;
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return *i != 0;
    if (const auto* d = std::get_if<double>(&value))
        return *d != 0;
    if (const auto* text = std::get_if<std::string>(&value))
        return kStrings::kstrtobool(*text, false);
    // Any other alternative, including an empty value, reads as false.
    return false;
}

} // namespace UKObject
