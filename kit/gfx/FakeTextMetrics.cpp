#include "kit/gfx/FakeTextMetrics.h"

namespace kit {

FontMetrics FakeTextMetrics::fontMetrics(const Font& font) const {
    return {kAscent * font.size, kLineHeight * font.size};
}

void FakeTextMetrics::extents(const Font& font, std::string_view text, std::vector<float>& out) const {
    out.clear();
    for (const char c : text) {
        // Continuation bytes of UTF-8 add nothing: one advance per code point.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            out.push_back((static_cast<float>(out.size()) + 1) * kAdvance * font.size);
    }
}

} // namespace kit
