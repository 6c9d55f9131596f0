// GDI fonts by family, pixel height, weight and slant, with the family fallback and cached
// per-character advances.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "kit/gfx/Text.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace kit::win32 {

// One font at one pixel height. Sizes in pixels.
struct GdiFont {
    Win::UniqueGdiObject handle;
    int ascent = 0;
    int lineHeight = 0;
    std::array<int, 128> asciiAdvance{}; // -1 until measured
    std::unordered_map<char32_t, int> otherAdvance;
};

// Main thread only. Owns the DC that measures.
class GdiFonts {
public:
    // Installed sans-serif families tried in order for a missing family: Windows' own first.
    static constexpr std::array<std::string_view, 5> kFallbacks{"Segoe UI", "Tahoma", "Arial", "DejaVu Sans",
                                                                "Liberation Sans"};

    GdiFonts();

    // Underline and strike-out do not change a glyph's size, so they share a font. Null only when
    // GDI could not make a font at all.
    GdiFont* font(const Font& font, int pixelHeight);
    // The advance of one code point in pixels, as GetTextExtentPoint32W measures it.
    int advance(GdiFont& font, char32_t codePoint);

    // The family GDI draws for `family`: itself when installed or added privately, else the first
    // installed fallback (empty: GDI's default face).
    std::string resolvedFamily(std::string_view family);
    // The same, asked of GDI afresh through dc, for fonts made elsewhere (a native edit's) that
    // should look as the kit's text does.
    static std::string standInFamily(HDC dc, std::string_view family);
    // The font file's families become usable by this process until it ends; false when the file
    // holds no font. Every GdiFonts forgets its earlier fallbacks so the new families take their place.
    static bool addPrivateFont(const std::string& path);

    HDC dc() const { return m_dc.get(); }

private:
    using Key = std::tuple<std::string, int, bool, bool>; // lower-case family, height, bold, italic

    GdiFont* create(const Key& key, const Font& font, int pixelHeight);
    // Empties the caches once a font file was added since they were filled.
    void forgetIfFontsWereAdded();

    Win::UniqueMemoryDc m_dc;
    int m_fontsAdded = 0; // the count of added font files the caches were filled with
    std::map<Key, GdiFont> m_fonts;
    std::unordered_map<std::string, std::string> m_families; // lower-case asked -> resolved
    // The previous request, the usual next one: found without building a key.
    GdiFont* m_last = nullptr;
    std::string m_lastFamily;
    int m_lastHeight = 0;
    FontStyles m_lastStyle;
};

} // namespace kit::win32
