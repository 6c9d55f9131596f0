// Conversion of a value to the canonical value of a property's kind, by the system's text rules.
#pragma once

#include "kit/base/Color.h"
#include "kit/meta/Object.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kit::meta {

// How the system reads texts. The kit knows no number or colour format; the foundation supplies them.
// Each reader gives its neutral value (false, 0) for a text it cannot read.
class TextRules {
public:
    virtual bool toBool(std::string_view text) const = 0;
    virtual std::int64_t toInt(std::string_view text) const = 0; // also rounds "12.6" to 13
    virtual double toFloat(std::string_view text) const = 0;
    virtual AlphaColor toColor(std::string_view text) const = 0; // "r,g,b,a" or a number

protected:
    ~TextRules() = default;
};

// The value prop takes for v; nothing means "keep the old value" (wrong kind, out-of-range ordinal,
// a nested object, or an empty value).
std::optional<Value> convert(const Value& v, const PropInfo& prop, const TextRules& rules);

} // namespace kit::meta
