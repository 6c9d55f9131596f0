#include "kit/widgets/FontValue.h"

#include <algorithm>
#include <iterator>

namespace kit {

namespace {

constexpr FontStyle kStyles[] = {FontStyle::Bold, FontStyle::Italic, FontStyle::Underline,
                                 FontStyle::StrikeOut};
constexpr int kAllStyleBits = (1 << std::size(kStyles)) - 1;

int bitOf(FontStyle style) {
    return 1 << static_cast<int>(style);
}

} // namespace

const meta::ClassInfo& FontValue::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&FontValue::family, &FontValue::setFamily>("Family"),
        prop<&FontValue::size, &FontValue::setSize>("Size"),
        prop<&FontValue::styleBits, &FontValue::setStyleBits>("Style"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Font", nullptr, props};
    return info;
}

void FontValue::setFamily(std::string_view family) {
    Font changed = m_font;
    changed.family = family;
    m_apply(changed);
}

void FontValue::setSize(float size) {
    Font changed = m_font;
    changed.size = std::max(1.0f, size);
    m_apply(changed);
}

void FontValue::setStyle(FontStyles style) {
    Font changed = m_font;
    changed.style = style;
    m_apply(changed);
}

int FontValue::styleBits() const {
    int bits = 0;
    for (const FontStyle s : kStyles)
        if (m_font.style.contains(s))
            bits |= bitOf(s);
    return bits;
}

void FontValue::setStyleBits(int bits) {
    if (bits < 0 || bits > kAllStyleBits)
        return;
    FontStyles style;
    for (const FontStyle s : kStyles)
        if ((bits & bitOf(s)) != 0)
            style.insert(s);
    setStyle(style);
}

} // namespace kit
