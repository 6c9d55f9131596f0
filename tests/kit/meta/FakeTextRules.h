// Plain text readers for the layer's own tests: enough to see which reader a conversion used.
#pragma once

#include "kit/meta/Convert.h"

#include <charconv>

namespace fake {

class TextRules final : public kit::meta::TextRules {
public:
    bool toBool(std::string_view text) const override { return text == "true"; }
    std::int64_t toInt(std::string_view text) const override { return read<std::int64_t>(text); }
    double toFloat(std::string_view text) const override { return read<double>(text); }
    // Hexadecimal, so that a colour row cannot pass through the integer reader by accident.
    kit::AlphaColor toColor(std::string_view text) const override { return read<kit::AlphaColor>(text, 16); }

private:
    template <class T, class... Base> static T read(std::string_view text, Base... base) {
        T value{};
        std::from_chars(text.data(), text.data() + text.size(), value, base...);
        return value;
    }
};

} // namespace fake
