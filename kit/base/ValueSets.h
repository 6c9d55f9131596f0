// Small sets of named flags: the corners of a rounded rectangle, the sides (also the anchor
// sides of a control) and the font styles.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace kit {

// A set of the values of an enum whose ordinals are 0 to 7.
template <typename Flag> class FlagSet {
public:
    constexpr FlagSet() = default;
    constexpr FlagSet(std::initializer_list<Flag> flags) {
        for (const Flag f : flags)
            m_bits |= bit(f);
    }

    constexpr bool contains(Flag f) const { return (m_bits & bit(f)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr FlagSet& insert(Flag f) {
        m_bits |= bit(f);
        return *this;
    }

    constexpr friend FlagSet operator|(FlagSet a, FlagSet b) { return fromBits(a.m_bits | b.m_bits); }
    friend bool operator==(const FlagSet&, const FlagSet&) = default;

private:
    static constexpr std::uint8_t bit(Flag f) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(f));
    }
    static constexpr FlagSet fromBits(unsigned bits) {
        FlagSet s;
        s.m_bits = static_cast<std::uint8_t>(bits);
        return s;
    }

    std::uint8_t m_bits = 0;
};

enum class Corner : std::uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };
using Corners = FlagSet<Corner>;
inline constexpr Corners kAllCorners{Corner::TopLeft, Corner::TopRight, Corner::BottomLeft,
                                     Corner::BottomRight};

enum class Side : std::uint8_t { Left, Top, Right, Bottom };
using Sides = FlagSet<Side>;
using Anchors = FlagSet<Side>;
inline constexpr Sides kAllSides{Side::Left, Side::Top, Side::Right, Side::Bottom};
inline constexpr Anchors kDefaultAnchors{Side::Left, Side::Top};

enum class FontStyle : std::uint8_t { Bold, Italic, Underline, StrikeOut };
using FontStyles = FlagSet<FontStyle>;

} // namespace kit
