#include "kit/meta/Convert.h"

#include "kit/base/Rounding.h"

#include <cmath>
#include <string>

namespace kit::meta {

namespace {

std::optional<Value> ordinal(std::int64_t i, const PropInfo& prop) {
    if (i < 0 || static_cast<std::uint64_t>(i) >= prop.enumNames.size())
        return std::nullopt;
    return Value{i};
}

std::optional<Value> fromText(const std::string& t, const PropInfo& prop, const TextRules& rules) {
    switch (prop.kind) {
    case Kind::Bool:
        return Value{rules.toBool(t)};
    case Kind::Int:
        return Value{rules.toInt(t)};
    case Kind::Float:
        return Value{rules.toFloat(t)};
    case Kind::Text:
        return Value{t};
    case Kind::Enum:
        // A Boolean word is no ordinal; reading it as 0 would quietly pick the first member.
        if (iequals(t, "true") || iequals(t, "false"))
            return std::nullopt;
        return ordinal(rules.toInt(t), prop);
    case Kind::Color:
        return Value{std::int64_t{rules.toColor(t)}};
    case Kind::Object:
        break;
    }
    return std::nullopt;
}

std::optional<Value> fromInt(std::int64_t i, const PropInfo& prop) {
    switch (prop.kind) {
    case Kind::Bool:
        return Value{i != 0};
    case Kind::Int:
        return Value{i};
    case Kind::Float:
        return Value{static_cast<double>(i)};
    case Kind::Text:
        return Value{std::to_string(i)};
    case Kind::Enum:
        return ordinal(i, prop);
    case Kind::Color:
        return Value{std::int64_t{static_cast<AlphaColor>(i)}};
    case Kind::Object:
        break;
    }
    return std::nullopt;
}

std::optional<Value> fromFloat(double d, const PropInfo& prop) {
    if (prop.kind == Kind::Float)
        return Value{d};
    if (prop.kind != Kind::Int)
        return std::nullopt;
    const double rounded = roundHalfEven(d);
    // Both bounds are powers of two, so they are exact as doubles; NaN fails both tests.
    if (!(rounded >= -0x1p63 && rounded < 0x1p63))
        return std::nullopt;
    return Value{static_cast<std::int64_t>(rounded)};
}

} // namespace

std::optional<Value> convert(const Value& v, const PropInfo& prop, const TextRules& rules) {
    if (const auto* t = std::get_if<std::string>(&v))
        return fromText(*t, prop, rules);
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return fromInt(*i, prop);
    if (const auto* d = std::get_if<double>(&v))
        return fromFloat(*d, prop);
    if (const auto* b = std::get_if<bool>(&v); b && prop.kind == Kind::Bool)
        return Value{*b};
    return std::nullopt;
}

} // namespace kit::meta
