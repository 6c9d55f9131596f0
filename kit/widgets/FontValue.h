// A font as a reflectable value, so paths such as "Font.Size" and "TextSettings.Font.Family"
// reach it; a change goes to the font's owner whole.
#pragma once

#include "kit/gfx/Text.h"
#include "kit/meta/Reflection.h"

#include <functional>
#include <string>
#include <string_view>

namespace kit {

// Family; Size in dips (below 1 becomes 1); Style, the style set as bits in the order of
// FontStyle (bold 1, italic 2, underline 4, strikeout 8), other bits refused.
class FontValue : public meta::Object {
public:
    // font is the owner's, read in place; apply sets a changed font on the owner.
    FontValue(const Font& font, std::function<void(const Font&)> apply)
        : m_font(font), m_apply(std::move(apply)) {}
    FontValue(const FontValue&) = delete;
    FontValue& operator=(const FontValue&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& family() const { return m_font.family; }
    void setFamily(std::string_view family);
    float size() const { return m_font.size; }
    void setSize(float size);
    FontStyles style() const { return m_font.style; }
    void setStyle(FontStyles style);
    int styleBits() const;
    void setStyleBits(int bits);

private:
    const Font& m_font;
    std::function<void(const Font&)> m_apply;
};

} // namespace kit
