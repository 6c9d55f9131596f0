/*
 * Applies one named text property to a brush or a stroke, the name being the caller's prefix plus
 * a fixed suffix such as color or thickness. SetStrokeProperty first offers the name to
 * SetBrushProperty for the stroke's brush and only then checks the stroke's own names. Each
 * returns false for a name it does not know, so callers can try other handlers. Each returns true
 * once the name matched, even when the value was rejected and nothing changed.
 */
#include "shared/KRttiBrush.h"

#include "shared/KClassHelper.h"
#include "shared/kStrings.h"

#include <limits>
#include <string>

namespace KRtti {

namespace {

// Fallback colours for an unreadable colour text: grey for the colour and the gradient start,
// light grey for the gradient stop.
constexpr kit::AlphaColor kGrey = kit::MakeColor(128, 128, 128);
constexpr kit::AlphaColor kLightGrey = kit::MakeColor(192, 192, 192);

// Marks a text that is no number. Never a valid ordinal or thickness, so it needs no test of
// its own.
constexpr int kUnreadable = std::numeric_limits<int>::min();

// Whole numbers only: "2.4" is no thickness and no ordinal, and changes nothing.
int ReadInt(std::string_view value) {
    return kStrings::ReadWholeNumber(value).value_or(kUnreadable);
}

// An ordinal outside the enum keeps the old value, so no enum ever holds an unnamed value.
template <typename Enum> void SetOrdinal(Enum& target, std::string_view value, Enum last) {
    // With a last value of ordinal 2, the texts 0 to 2 are taken, while 3, -1 or an unreadable
    // text leave the target as it was.
    const int ordinal = ReadInt(value);
    if (ordinal >= 0 && ordinal <= static_cast<int>(last))
        target = static_cast<Enum>(ordinal);
}

// Holds the name as a view, so it relies on the caller's name outliving the object, which here
// lives for one call only.
class Names {
public:
    Names(std::string_view prefix, std::string_view name) : m_prefix(prefix), m_name(name) {}
    // With prefix back_, the suffix color matches the name back_color.
    bool is(std::string_view suffix) const { return kStrings::eq(m_name, m_prefix + std::string(suffix)); }

private:
    std::string m_prefix;
    std::string_view m_name;
};

} // namespace

bool SetBrushProperty(kit::Brush& brush, std::string_view prefix, std::string_view name,
                      std::string_view value) {
    const Names names(prefix, name);
    if (names.is("color"))
        brush.color = kStrings::KStrToColor(value, kGrey);
    else if (names.is("kind"))
        SetOrdinal(brush.kind, value, kit::BrushKind::Resource);
    else if (names.is("gradientStartColor"))
        KClassHelper::SetStartColor(brush.gradient, kStrings::KStrToColor(value, kGrey));
    else if (names.is("gradientStopColor"))
        KClassHelper::SetStopColor(brush.gradient, kStrings::KStrToColor(value, kLightGrey));
    else if (names.is("gradientDirection"))
        KClassHelper::setDirection(brush.gradient,
                                   static_cast<KClassHelper::TKGradientDirection>(ReadInt(value)));
    else if (names.is("gradientStyle"))
        SetOrdinal(brush.gradient.style, value, kit::GradientStyle::Radial);
    else
        return false;
    return true;
}

bool SetStrokeProperty(kit::Stroke& stroke, std::string_view prefix, std::string_view name,
                       std::string_view value) {
    // Brush names are tried first, so a stroke's colour and gradient get the same fallbacks as a
    // brush's.
    if (SetBrushProperty(stroke.brush, prefix, name, value))
        return true;
    const Names names(prefix, name);
    if (names.is("thickness")) {
        const int thickness = ReadInt(value);
        // A negative or unreadable thickness leaves the stroke unchanged, while 0 is accepted.
        if (thickness >= 0)
            KClassHelper::setSize(stroke, static_cast<float>(thickness));
    } else if (names.is("dash")) {
        SetOrdinal(stroke.dash, value, kit::StrokeDash::Custom);
    } else if (names.is("cap")) {
        SetOrdinal(stroke.cap, value, kit::StrokeCap::Round);
    } else if (names.is("join")) {
        SetOrdinal(stroke.join, value, kit::StrokeJoin::Bevel);
    } else {
        return false;
    }
    return true;
}

} // namespace KRtti
