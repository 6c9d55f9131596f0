// Value texts of kStrings: colours, rectangles and flag sets.
#include "shared/TextCase.h"
#include "shared/kStrings.h"
#include "kit/base/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace kStrings {

namespace {

// Sets the top byte to 0xFF over a 24-bit red-green-blue value, so Opaque(0xFF0000) is 0xFFFF0000,
// the byte layout that Component builds for alpha at shift 24 and red at shift 16.
constexpr kit::AlphaColor Opaque(std::uint32_t rgb) {
    return 0xFF000000u | rgb;
}

// One entry of the table that ColorByName searches; the name must be stored lower case because the
// text is lowered before the lookup.
struct NamedColor {
    std::string_view name; // lower case
    kit::AlphaColor color;
};

// The web colour keywords, all opaque except "transparent" and "null", both transparent black.
constexpr NamedColor kNamedColors[] = {
    {"aliceblue", Opaque(0xF0F8FF)},
    {"antiquewhite", Opaque(0xFAEBD7)},
    {"aqua", Opaque(0x00FFFF)},
    {"aquamarine", Opaque(0x7FFFD4)},
    {"azure", Opaque(0xF0FFFF)},
    {"beige", Opaque(0xF5F5DC)},
    {"bisque", Opaque(0xFFE4C4)},
    {"black", Opaque(0x000000)},
    {"blanchedalmond", Opaque(0xFFEBCD)},
    {"blue", Opaque(0x0000FF)},
    {"blueviolet", Opaque(0x8A2BE2)},
    {"brown", Opaque(0xA52A2A)},
    {"burlywood", Opaque(0xDEB887)},
    {"cadetblue", Opaque(0x5F9EA0)},
    {"chartreuse", Opaque(0x7FFF00)},
    {"chocolate", Opaque(0xD2691E)},
    {"coral", Opaque(0xFF7F50)},
    {"cornflowerblue", Opaque(0x6495ED)},
    {"cornsilk", Opaque(0xFFF8DC)},
    {"crimson", Opaque(0xDC143C)},
    {"cyan", Opaque(0x00FFFF)},
    {"darkblue", Opaque(0x00008B)},
    {"darkcyan", Opaque(0x008B8B)},
    {"darkgoldenrod", Opaque(0xB8860B)},
    {"darkgray", Opaque(0xA9A9A9)},
    {"darkgreen", Opaque(0x006400)},
    {"darkgrey", Opaque(0xA9A9A9)},
    {"darkkhaki", Opaque(0xBDB76B)},
    {"darkmagenta", Opaque(0x8B008B)},
    {"darkolivegreen", Opaque(0x556B2F)},
    {"darkorange", Opaque(0xFF8C00)},
    {"darkorchid", Opaque(0x9932CC)},
    {"darkred", Opaque(0x8B0000)},
    {"darksalmon", Opaque(0xE9967A)},
    {"darkseagreen", Opaque(0x8FBC8F)},
    {"darkslateblue", Opaque(0x483D8B)},
    {"darkslategray", Opaque(0x2F4F4F)},
    {"darkslategrey", Opaque(0x2F4F4F)},
    {"darkturquoise", Opaque(0x00CED1)},
    {"darkviolet", Opaque(0x9400D3)},
    {"deeppink", Opaque(0xFF1493)},
    {"deepskyblue", Opaque(0x00BFFF)},
    {"dimgray", Opaque(0x696969)},
    {"dimgrey", Opaque(0x696969)},
    {"dodgerblue", Opaque(0x1E90FF)},
    {"firebrick", Opaque(0xB22222)},
    {"floralwhite", Opaque(0xFFFAF0)},
    {"forestgreen", Opaque(0x228B22)},
    {"fuchsia", Opaque(0xFF00FF)},
    {"gainsboro", Opaque(0xDCDCDC)},
    {"ghostwhite", Opaque(0xF8F8FF)},
    {"gold", Opaque(0xFFD700)},
    {"goldenrod", Opaque(0xDAA520)},
    {"gray", Opaque(0x808080)},
    {"green", Opaque(0x008000)},
    {"greenyellow", Opaque(0xADFF2F)},
    {"grey", Opaque(0x808080)},
    {"honeydew", Opaque(0xF0FFF0)},
    {"hotpink", Opaque(0xFF69B4)},
    {"indianred", Opaque(0xCD5C5C)},
    {"indigo", Opaque(0x4B0082)},
    {"ivory", Opaque(0xFFFFF0)},
    {"khaki", Opaque(0xF0E68C)},
    {"lavender", Opaque(0xE6E6FA)},
    {"lavenderblush", Opaque(0xFFF0F5)},
    {"lawngreen", Opaque(0x7CFC00)},
    {"lemonchiffon", Opaque(0xFFFACD)},
    {"lightblue", Opaque(0xADD8E6)},
    {"lightcoral", Opaque(0xF08080)},
    {"lightcyan", Opaque(0xE0FFFF)},
    {"lightgoldenrodyellow", Opaque(0xFAFAD2)},
    {"lightgray", Opaque(0xD3D3D3)},
    {"lightgreen", Opaque(0x90EE90)},
    {"lightgrey", Opaque(0xD3D3D3)},
    {"lightpink", Opaque(0xFFB6C1)},
    {"lightsalmon", Opaque(0xFFA07A)},
    {"lightseagreen", Opaque(0x20B2AA)},
    {"lightskyblue", Opaque(0x87CEFA)},
    {"lightslategray", Opaque(0x778899)},
    {"lightslategrey", Opaque(0x778899)},
    {"lightsteelblue", Opaque(0xB0C4DE)},
    {"lightyellow", Opaque(0xFFFFE0)},
    {"lime", Opaque(0x00FF00)},
    {"limegreen", Opaque(0x32CD32)},
    {"linen", Opaque(0xFAF0E6)},
    {"magenta", Opaque(0xFF00FF)},
    {"maroon", Opaque(0x800000)},
    {"mediumaquamarine", Opaque(0x66CDAA)},
    {"mediumblue", Opaque(0x0000CD)},
    {"mediumorchid", Opaque(0xBA55D3)},
    {"mediumpurple", Opaque(0x9370DB)},
    {"mediumseagreen", Opaque(0x3CB371)},
    {"mediumslateblue", Opaque(0x7B68EE)},
    {"mediumspringgreen", Opaque(0x00FA9A)},
    {"mediumturquoise", Opaque(0x48D1CC)},
    {"mediumvioletred", Opaque(0xC71585)},
    {"midnightblue", Opaque(0x191970)},
    {"mintcream", Opaque(0xF5FFFA)},
    {"mistyrose", Opaque(0xFFE4E1)},
    {"moccasin", Opaque(0xFFE4B5)},
    {"navajowhite", Opaque(0xFFDEAD)},
    {"navy", Opaque(0x000080)},
    {"null", 0},
    {"oldlace", Opaque(0xFDF5E6)},
    {"olive", Opaque(0x808000)},
    {"olivedrab", Opaque(0x6B8E23)},
    {"orange", Opaque(0xFFA500)},
    {"orangered", Opaque(0xFF4500)},
    {"orchid", Opaque(0xDA70D6)},
    {"palegoldenrod", Opaque(0xEEE8AA)},
    {"palegreen", Opaque(0x98FB98)},
    {"paleturquoise", Opaque(0xAFEEEE)},
    {"palevioletred", Opaque(0xDB7093)},
    {"papayawhip", Opaque(0xFFEFD5)},
    {"peachpuff", Opaque(0xFFDAB9)},
    {"peru", Opaque(0xCD853F)},
    {"pink", Opaque(0xFFC0CB)},
    {"plum", Opaque(0xDDA0DD)},
    {"powderblue", Opaque(0xB0E0E6)},
    {"purple", Opaque(0x800080)},
    {"rebeccapurple", Opaque(0x663399)},
    {"red", Opaque(0xFF0000)},
    {"rosybrown", Opaque(0xBC8F8F)},
    {"royalblue", Opaque(0x4169E1)},
    {"saddlebrown", Opaque(0x8B4513)},
    {"salmon", Opaque(0xFA8072)},
    {"sandybrown", Opaque(0xF4A460)},
    {"seagreen", Opaque(0x2E8B57)},
    {"seashell", Opaque(0xFFF5EE)},
    {"sienna", Opaque(0xA0522D)},
    {"silver", Opaque(0xC0C0C0)},
    {"skyblue", Opaque(0x87CEEB)},
    {"slateblue", Opaque(0x6A5ACD)},
    {"slategray", Opaque(0x708090)},
    {"slategrey", Opaque(0x708090)},
    {"snow", Opaque(0xFFFAFA)},
    {"springgreen", Opaque(0x00FF7F)},
    {"steelblue", Opaque(0x4682B4)},
    {"tan", Opaque(0xD2B48C)},
    {"teal", Opaque(0x008080)},
    {"thistle", Opaque(0xD8BFD8)},
    {"tomato", Opaque(0xFF6347)},
    {"transparent", 0},
    {"turquoise", Opaque(0x40E0D0)},
    {"violet", Opaque(0xEE82EE)},
    {"wheat", Opaque(0xF5DEB3)},
    {"white", Opaque(0xFFFFFF)},
    {"whitesmoke", Opaque(0xF5F5F5)},
    {"yellow", Opaque(0xFFFF00)},
    {"yellowgreen", Opaque(0x9ACD32)},
};

// Colour names are stored with the prefix "cla" elsewhere ("claRed"); both spellings are read.
std::optional<kit::AlphaColor> ColorByName(std::string_view text) {
    // Only ASCII letters are lowered, so "Red", "RED" and "red" all match.
    const std::string lowered = TextCase::AsciiLower(text);
    // A linear search by exact name over the whole table.
    const auto find = [](std::string_view name) -> std::optional<kit::AlphaColor> {
        const auto it = std::ranges::find(kNamedColors, name, &NamedColor::name);
        if (it == std::end(kNamedColors))
            return std::nullopt;
        return it->color;
    };
    // The name as written is tried first; only when it is unknown is a leading "cla" dropped.
    // "claRed" becomes "clared", is not found, and then "red" gives 0xFFFF0000. "cla" alone leaves
    // "", which matches nothing.
    if (auto color = find(lowered))
        return color;
    if (lowered.starts_with("cla"))
        return find(std::string_view(lowered).substr(3));
    return std::nullopt;
}

// The whole text as a number of the given base, or nothing.
template <typename T> std::optional<T> WholeNumber(std::string_view text, int base) {
    // from_chars takes no leading blanks, no "+" and no "0x". The check on r.ptr rejects trailing
    // characters. An empty text or a value out of range for T fails through r.ec, so "12ab" in
    // base 10 and "" both give nothing.
    T value{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Parsed as 64 bits and then bounded to the colour's range, so "#80FF0000" is a half-transparent
// red while seventeen or more significant hex digits give nothing. The digits may be upper or
// lower case.
std::optional<kit::AlphaColor> HexColor(std::string_view digits) {
    const auto value = WholeNumber<std::uint64_t>(digits, 16);
    if (!value || *value > std::numeric_limits<kit::AlphaColor>::max())
        return std::nullopt;
    return static_cast<kit::AlphaColor>(*value);
}

// A negative number is taken as the two's-complement bit pattern ("-1" is opaque white).
std::optional<kit::AlphaColor> DecimalColor(std::string_view text) {
    // Accepts from the lowest 32-bit int up to the colour's maximum. The cast through uint64 keeps
    // the low bits, so "-1" becomes all ones. "4294967296" and "-2147483649" give nothing.
    const auto value = WholeNumber<std::int64_t>(text, 10);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<kit::AlphaColor>::max())
        return std::nullopt;
    return static_cast<kit::AlphaColor>(static_cast<std::uint64_t>(*value));
}

// A colour component keeps its low eight bits: 300 is 44, -1 is 255.
kit::AlphaColor Component(int value, int shift) {
    // Masking before the shift keeps an out-of-range component from spilling into its neighbour's
    // byte.
    return (static_cast<kit::AlphaColor>(value) & 0xFFu) << shift;
}

// A colour component: a whole number, or fallback.
int ComponentOf(std::string_view text, int fallback) {
    // ReadWholeNumber rejects fractions and blanks, so "10.6" and an empty part both give the
    // fallback. Callers pass 255 as the fallback for alpha and 0 for the colours.
    return ReadWholeNumber(text).value_or(fallback);
}

// Rounded ties to even and written with every digit, so that an edge beyond the range of int
// ("2147483648") reads back the same. An edge that is not finite is written as 0.
std::string EdgeText(float edge) {
    // Ties go to the even value, so 2.5 is written "2" and 3.5 is written "4".
    const double rounded = std::isfinite(edge) ? kit::roundHalfEven(static_cast<double>(edge)) : 0.0;
    char buffer[64];
    // Fixed format with no decimals writes every integer digit and no exponent; the largest float
    // has 39 digits, which fits the buffer. A rounded zero is written as 0.0 so that -0.4 gives
    // "0", not "-0".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                 std::chars_format::fixed, 0);
    return std::string(buffer, r.ptr);
}

// An edge as kstrtoint reads it ("10.6" is 11, a missing or unreadable part 0), over the range of
// a float.
float EdgeOf(std::string_view text) {
    // Magnitudes above the largest float read as 0 rather than becoming infinite, so every edge
    // that is read stays finite.
    const auto value = ReadRounded(text);
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max())
        return 0;
    return static_cast<float>(*value);
}

// Pairs a flag with its stored name. The order of a table of these is the order in which
// FlagsToText writes the names.
template <typename Flag> struct FlagName {
    Flag flag;
    std::string_view name;
};

template <typename Flag, std::size_t N>
std::string FlagsToText(kit::FlagSet<Flag> set, const FlagName<Flag> (&names)[N]) {
    // Names are joined by commas without spaces, for example TopLeft and BottomRight give
    // "topleft,bottomright". An empty set gives "".
    std::string text;
    for (const auto& entry : names) {
        if (!set.contains(entry.flag))
            continue;
        if (!text.empty())
            text += ',';
        text += entry.name;
    }
    return text;
}

// A flag is in the set when its name occurs anywhere in the text, exact case.
template <typename Flag, std::size_t N>
kit::FlagSet<Flag> TextToFlags(std::string_view text, const FlagName<Flag> (&names)[N]) {
    // Any separator works because only substrings are searched: "bold italic" gives both styles
    // and "Bold" gives none. Against the side names, "topleft" would give Top and Left.
    kit::FlagSet<Flag> set;
    for (const auto& entry : names)
        if (text.find(entry.name) != std::string_view::npos)
            set.insert(entry.flag);
    return set;
}

constexpr FlagName<kit::Corner> kCornerNames[] = {
    {kit::Corner::TopLeft, "topleft"},
    {kit::Corner::TopRight, "topright"},
    {kit::Corner::BottomLeft, "bottomleft"},
    {kit::Corner::BottomRight, "bottomright"},
};
constexpr FlagName<kit::Side> kSideNames[] = {
    {kit::Side::Left, "left"},
    {kit::Side::Top, "top"},
    {kit::Side::Right, "right"},
    {kit::Side::Bottom, "bottom"},
};
constexpr FlagName<kit::FontStyle> kFontStyleNames[] = {
    {kit::FontStyle::Bold, "bold"},
    {kit::FontStyle::Italic, "italic"},
    {kit::FontStyle::Underline, "underline"},
    {kit::FontStyle::StrikeOut, "strikeout"},
};

} // namespace

// --- Colours

kit::AlphaColor RGBAStrToAlphaColor(std::string_view text, kit::AlphaColor def) {
    // The emptiness test trims, but the parts are read from the untrimmed text; KStrToColor trims
    // beforehand.
    if (Trim(text).empty() || text.find(',') == std::string_view::npos)
        return def;
    std::string rest(text);
    const auto hasComma = [&rest] { return rest.find(',') != std::string::npos; };
    // rest is used up token by token, and hasComma looks at what remains. "1,2,3" gives red 1,
    // then green 2 because a comma is still left, then blue 3 from the remainder and alpha 255.
    const int red = ComponentOf(StrToken(rest, ",", false), 0);
    // Two parts are red and blue: green is taken only when a further comma follows.
    const int green = hasComma() ? ComponentOf(StrToken(rest, ",", false), 0) : 0;
    int blue = 0;
    int alpha = 255;
    if (hasComma()) {
        blue = ComponentOf(StrToken(rest, ",", false), 0);
        // With four or more parts the fourth is alpha, so "10,20,30,40" is red 10, green 20, blue
        // 30 and alpha 40.
        alpha = ComponentOf(StrToken(rest, ",", false), 255);
    } else {
        blue = ComponentOf(rest, 0);
    }
    // Packed with alpha in the top byte and blue in the bottom byte; each component keeps only its
    // low eight bits.
    return Component(alpha, 24) | Component(red, 16) | Component(green, 8) | Component(blue, 0);
}

// Trims first so that surrounding blanks do not reach the component readers.
kit::AlphaColor KStrToColor(std::string_view text, kit::AlphaColor def) {
    return RGBAStrToAlphaColor(Trim(text), def);
}

// Always writes four parts in r,g,b,a order, so alpha survives a round trip through
// RGBAStrToAlphaColor.
std::string AlphaColorToRGBAStr(kit::AlphaColor color) {
    return kinttostr(kit::RedOf(color)) + ',' + kinttostr(kit::GreenOf(color)) + ',' +
           kinttostr(kit::BlueOf(color)) + ',' + kinttostr(kit::AlphaOf(color));
}

std::string KColorToStr(kit::AlphaColor color) {
    return AlphaColorToRGBAStr(color);
}

// A bound value of any kind reaches this reader, so an unknown text must not stop the caller.
kit::AlphaColor StringToAlphaColor(std::string_view text, kit::AlphaColor def) {
    // Any comma in the raw text selects the component form, so "#FF,00" is never read as hex.
    if (text.find(',') != std::string_view::npos)
        return KStrToColor(text, def);
    const std::string trimmed = Trim(text);
    // Blank text gives 0, transparent black, not def.
    if (trimmed.empty())
        return 0;
    // Only "#" and lower-case "x" mark hex. "X80FF0000" falls through to the name and decimal
    // readers and so gives def.
    if (trimmed.front() == '#' || trimmed.front() == 'x')
        return HexColor(std::string_view(trimmed).substr(1)).value_or(def);
    // Names are tried before decimal numbers. A named colour never parses as a decimal, so the
    // order only saves work.
    if (auto named = ColorByName(trimmed))
        return *named;
    return DecimalColor(trimmed).value_or(def);
}

// --- Rectangles

kit::RectF kstrtoRectF(std::string_view text) {
    // The first three edges are taken as comma tokens and the remainder is the bottom edge. A
    // missing part reads as 0, so "5,6" gives left 5, top 6, right 0 and bottom 0.
    std::string rest(text);
    const auto next = [&rest] { return EdgeOf(StrToken(rest, ",", false)); };
    kit::RectF rect;
    rect.left = next();
    rect.top = next();
    rect.right = next();
    rect.bottom = EdgeOf(rest);
    return rect;
}

std::string KRectFToStr(const kit::RectF& rect) {
    // Each edge is written rounded, so left 10.6 is written "11", and kstrtoRectF reads back
    // exactly the written values.
    return EdgeText(rect.left) + ',' + EdgeText(rect.top) + ',' + EdgeText(rect.right) + ',' +
           EdgeText(rect.bottom);
}

// --- Flag sets

std::string KCornersToStr(kit::Corners corners) {
    // Corner names are written in table order: top left, top right, bottom left, bottom right.
    return FlagsToText(corners, kCornerNames);
}
kit::Corners KStrToCorners(std::string_view text) {
    return TextToFlags(text, kCornerNames);
}

std::string KAnchorsToStr(kit::Anchors anchors) {
    // Side names are written in table order: left, top, right, bottom.
    return FlagsToText(anchors, kSideNames);
}
kit::Anchors KStrToAnchors(std::string_view text) {
    return TextToFlags(text, kSideNames);
}

std::string FontStylesToStr(kit::FontStyles styles) {
    return FlagsToText(styles, kFontStyleNames);
}
kit::FontStyles StrToFontStyles(std::string_view text) {
    return TextToFlags(text, kFontStyleNames);
}

} // namespace kStrings
