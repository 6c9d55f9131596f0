/*
 * Implements the KRtti entry points over kit/meta reflection. One shared SystemRules object
 * converts property texts with the kStrings parsers. The find, get and set calls forward to
 * kit::meta after a null check on the object. ValueText turns a reflected value back into text,
 * with one branch for each alternative of the value variant.
 */
#include "shared/KRtti.h"

#include "shared/kStrings.h"

#include <charconv>
#include <type_traits>
#include <variant>

namespace KRtti {

namespace {

// Holds no state, so the single instance can be shared by every caller.
class SystemRules final : public kit::meta::TextRules {
public:
    bool toBool(std::string_view text) const override { return kStrings::kstrtobool(text, false); }
    std::int64_t toInt(std::string_view text) const override { return kStrings::kstrtoint(text, 0); }
    double toFloat(std::string_view text) const override { return kStrings::kstrtofloat(text, 0); }
    // A bare number is the colour's 32-bit value; a negative one gives its low 32 bits.
    kit::AlphaColor toColor(std::string_view text) const override {
        // A comma marks a component colour text, read by KStrToColor with 0 as the fallback;
        // anything else is read as one integer.
        if (text.find(',') != std::string_view::npos)
            return kStrings::KStrToColor(text, 0);
        return static_cast<kit::AlphaColor>(kStrings::kstrtoint(text, 0));
    }
};

} // namespace

const kit::meta::TextRules& SystemTextRules() {
    // The function-local static is built once, on first use, and lives until exit.
    static const SystemRules rules;
    return rules;
}

kit::meta::Target KFindProperty(kit::meta::Object* root, std::string_view path) {
    try {
        // A null root and a throwing resolve both give an empty Target, so callers test a single
        // result.
        return root ? kit::meta::resolve(*root, path) : kit::meta::Target{};
    } catch (...) {
        return {}; // a nested-object getter that throws
    }
}

bool KSetPropValue(kit::meta::Object* obj, std::string_view path, const kit::meta::Value& value) {
    // A null object reports false without reaching setProp.
    return obj && kit::meta::setProp(*obj, path, value, SystemTextRules());
}

std::optional<kit::meta::Value> KGetPropValue(kit::meta::Object* obj, std::string_view path) {
    return obj ? kit::meta::getProp(*obj, path) : std::nullopt;
}

std::string ValueText(const kit::meta::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                // The general format with precision 15 picks fixed or exponent form by magnitude:
                // 0.5 gives 0.5 and 1e20 gives 1e+20. to_chars ignores the locale, so the point is
                // always a dot, and 64 characters hold any double at this precision.
                char buffer[64];
                const auto written =
                    std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
                return std::string(buffer, written.ptr);
            } else {
                // Any other alternative of the variant, such as no value, becomes an empty text.
                return {};
            }
        },
        value);
}

} // namespace KRtti
