/*
 * Writes a model's table-driven keys into its JSON node and supplies the small text helpers that
 * the types' web export uses. Save walks the table in order and reads each value from the element
 * by its path, or by the key when no path is given. For a recorded scalable path it uses the
 * design value rather than the scaled one. It then converts the value to the key's kind and hands
 * it to the model's setBindJs, which leaves out defaults and writes a bound key as its template. A
 * key whose path yields no value writes nothing.
 */
#include "scene/model/TypeKeys.h"

#include "shared/KRtti.h"
#include "shared/kStrings.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>

namespace TypeKeys {

namespace {

// The element's value, or the design value when the path is a scaled one.
std::optional<kit::meta::Value> ElementValue(UKObject::KObjectBase& model, std::string_view path) {
    std::optional<kit::meta::Value> value = KRtti::KGetPropValue(model.obj, path);
    // The design value replaces the element's value only when the element has one and the path is
    // recorded. An integer property stays an integer, rounded half away from zero: a design value
    // of 12.5 saves as 13.
    if (const std::optional<double> design = model.ScaleValue(path); value && design) {
        if (std::holds_alternative<std::int64_t>(*value))
            return kit::meta::Value{static_cast<std::int64_t>(std::llround(*design))};
        return kit::meta::Value{*design};
    }
    return value;
}

// Doubles are rounded to the nearest whole number, Booleans become 1 or 0, and any other
// alternative, such as text, counts as 0.
std::int64_t AsInt(const kit::meta::Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return *i;
    if (const auto* d = std::get_if<double>(&value))
        return std::llround(*d);
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    return 0;
}

double AsFloat(const kit::meta::Value& value) {
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    return static_cast<double>(AsInt(value));
}

} // namespace

void Save(UKObject::KObjectBase& model, KJson::Json& node, std::span<const Key> keys) {
    for (const Key& k : keys) {
        const std::optional<kit::meta::Value> value = ElementValue(model, k.path.empty() ? k.key : k.path);
        if (!value)
            continue;
        switch (k.kind) {
        case KeyKind::Bool:
            // Boolean rows carry no default text, so false is the default and only true values
            // appear in the node. An integer value counts as true when it is non-zero.
            model.setBindJs(node, k.key, false,
                            std::holds_alternative<bool>(*value) ? std::get<bool>(*value)
                                                                 : AsInt(*value) != 0);
            break;
        case KeyKind::Int:
            // The default text is parsed to the key's kind, so the default comparison in setBindJs
            // works on numbers rather than text.
            model.setBindJs(node, k.key, kStrings::kstrtoint(k.def, 0), static_cast<int>(AsInt(*value)));
            break;
        case KeyKind::Float:
            model.setBindJs(node, k.key, kStrings::kstrtofloat(k.def, 0),
                            static_cast<float>(AsFloat(*value)));
            break;
        case KeyKind::Text:
            model.setBindJs(node, k.key, k.def, KRtti::ValueText(*value));
            break;
        case KeyKind::Color:
            // A colour is read as an integer, cast to an AlphaColor and compared as colour text
            // against the row's default text.
            model.setBindJs(node, k.key, k.def,
                            kStrings::KColorToStr(static_cast<kit::AlphaColor>(AsInt(*value))));
            break;
        }
    }
}

std::string ElementText(UKObject::KObjectBase& model, std::string_view path) {
    const std::optional<kit::meta::Value> value = KRtti::KGetPropValue(model.obj, path);
    return value ? KRtti::ValueText(*value) : std::string();
}

std::string GeneralFloatText(float value) {
    char buffer[32];
    // The float is widened to double first, so 0.1f prints as 0.100000001490116.
    std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(value));
    return buffer;
}

std::string CssLine(std::string_view property, std::string_view value) {
    return "\r\t" + std::string(property) + ":" + std::string(value) + ";";
}

std::string WithWords(std::string list, std::string_view words) {
    if (words.empty())
        return list;
    // Appending "b" to an empty list gives "b"; appending it to "a" gives "a\r\nb".
    return list.empty() ? std::string(words) : list + "\r\n" + std::string(words);
}

} // namespace TypeKeys
