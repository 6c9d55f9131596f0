/*
 * Implements the text element's property table, its painted-text transform and its setters. The
 * text stays as stored, and FormatText upper-cases it before cutting out the substring window in
 * UTF-16 code units. The upper-case and substring setters repaint only when the value really
 * changes. Font-style and alignment setters go through the text settings' change call instead of
 * touching the font directly.
 */
#include "scene/elements/uKdText.h"

#include "shared/KRtti.h"
#include "shared/TextCase.h"
#include "shared/TextCodec.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace uKdText {

namespace {

using kit::TextAlign;

// setStyle rebuilds the font style from these four flags only, so any flag not listed here is
// dropped by the first style change.
constexpr kit::FontStyle kStyles[] = {kit::FontStyle::Bold, kit::FontStyle::Italic, kit::FontStyle::Underline,
                                      kit::FontStyle::StrikeOut};

// count UTF-16 code units of text from the zero-based start; npos: to the end. A surrogate pair
// cut in two leaves a replacement character.
std::string Utf16Mid(std::string_view text, std::size_t start, std::size_t count) {
    // An empty optional means the text is not valid UTF-8.
    const std::optional<std::u16string> wide = TextCodec::Utf8ToUtf16(text);
    if (!wide) { // not UTF-8: cut the bytes, nothing better is known of them
        // substr with count npos takes the rest, and the start check keeps substr from throwing
        // past the end.
        return start >= text.size() ? std::string() : std::string(text.substr(start, count));
    }
    // Guards the substr below, which would throw for a start beyond the size; a start equal to the
    // size already gives empty here.
    if (start >= wide->size())
        return {};
    // substr clamps the count to what remains: for "héllo", start 1 and count 2 give "él".
    return TextCodec::Utf16ToUtf8(std::u16string_view(*wide).substr(start, count));
}

} // namespace

TkdText::TkdText() {
    setColor(0xFFFFFFFF);
}

const kit::meta::ClassInfo& TkdText::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdText;
    using A = TextAlign;
    // The quoted names are the keys of scene files and differ from the accessors in places
    // ("UpperCase" for isUpperCase), so renaming one breaks existing files.
    static constexpr PropInfo props[] = {
        prop<&C::isClipText, &C::setClipText>("isClipText"),
        prop<&C::isUpperCase, &C::setUpperCase>("UpperCase"),
        prop<&C::subStringBegin, &C::setSubStringBegin>("SubStringBegin"),
        prop<&C::subStringLength, &C::setSubStringLength>("SubStringLength"),
        prop<&C::isBold, &C::setBold>("IsBold"),
        prop<&C::isItalic, &C::setItalic>("IsItalic"),
        prop<&C::isUnderLine, &C::setUnderLine>("IsUnderLine"),
        prop<&C::isStrikeOut, &C::setStrikeOut>("IsStrikeOut"),
        prop<&C::hAlign, &C::setHAlign>("hAlign"),
        prop<&C::vAlign, &C::setVAlign>("vAlign"),
        prop<&C::isAlignedAt<A::Leading, A::Leading>, &C::alignAt<A::Leading, A::Leading>>("IsAlignTopLeft"),
        prop<&C::isAlignedAt<A::Leading, A::Center>, &C::alignAt<A::Leading, A::Center>>("IsAlignTopCenter"),
        prop<&C::isAlignedAt<A::Leading, A::Trailing>, &C::alignAt<A::Leading, A::Trailing>>("IsAlignTopRight"),
        prop<&C::isAlignedAt<A::Center, A::Leading>, &C::alignAt<A::Center, A::Leading>>("IsAlignCenterLeft"),
        prop<&C::isAlignedAt<A::Center, A::Center>, &C::alignAt<A::Center, A::Center>>("IsAlignCenter"),
        prop<&C::isAlignedAt<A::Center, A::Trailing>, &C::alignAt<A::Center, A::Trailing>>("IsAlignCenterRight"),
        prop<&C::isAlignedAt<A::Trailing, A::Leading>, &C::alignAt<A::Trailing, A::Leading>>("IsAlignBottomLeft"),
        prop<&C::isAlignedAt<A::Trailing, A::Center>, &C::alignAt<A::Trailing, A::Center>>("IsAlignBottomCenter"),
        prop<&C::isAlignedAt<A::Trailing, A::Trailing>, &C::alignAt<A::Trailing, A::Trailing>>(
            "IsAlignBottomRight"),
    };
    static_assert(validTable(props));
    // Chains to TTextBase's table, so the base control's properties load too.
    static constexpr ClassInfo info{"TkdText", &TTextBase::staticClass, props};
    return info;
}

std::string TkdText::FormatText(std::string_view text) const {
    // The cut is taken from the upper-cased text, so positions count in that text.
    std::string shown = m_upperCase ? TextCase::LocaleUpper(text) : std::string(text);
    // A length of 0 or below means "to the end".
    const std::size_t length = m_subStringLength > 0 ? static_cast<std::size_t>(m_subStringLength) : std::string::npos;
    // Begin is 1-based and 0 or below means "from the first": begin 3, length 2 on "abcdef" gives
    // start 2 and "cd".
    if (m_subStringBegin > 0)
        return Utf16Mid(shown, static_cast<std::size_t>(m_subStringBegin) - 1, length);
    // Only a length: the first units, so length 4 on "abcdef" gives "abcd".
    if (m_subStringLength > 0)
        return Utf16Mid(shown, 0, length);
    // Neither is set, so the text is returned whole without a UTF-8 check.
    return shown;
}

void TkdText::setBindingValue(const kit::meta::Value& value) {
    setText(KRtti::ValueText(value));
}

void TkdText::setUpperCase(bool upperCase) {
    // std::exchange returns the old value, so the repaint happens only on a real change; the next
    // two setters do the same.
    if (std::exchange(m_upperCase, upperCase) != upperCase)
        repaint();
}

void TkdText::setSubStringBegin(int begin) {
    if (std::exchange(m_subStringBegin, begin) != begin)
        repaint();
}

void TkdText::setSubStringLength(int length) {
    if (std::exchange(m_subStringLength, length) != length)
        repaint();
}

void TkdText::setStyle(kit::FontStyle style, bool on) {
    textSettings().change([style, on](kit::TextSettings& s) {
        // Starts from an empty set: the named flag follows on, and the other three keep their
        // current state.
        kit::FontStyles styles;
        for (const kit::FontStyle each : kStyles)
            if (each == style ? on : s.font.style.contains(each))
                styles.insert(each);
        s.font.style = styles;
    });
}

int TkdText::textSettingsOrdinal(bool horizontal) const {
    return static_cast<int>(horizontal ? settings().horzAlign : settings().vertAlign);
}

void TkdText::setHAlign(int ordinal) {
    textSettings().setHorzAlign(ordinal);
}

void TkdText::setVAlign(int ordinal) {
    textSettings().setVertAlign(ordinal);
}

void TkdText::setAlignment(TextAlign vert, TextAlign horz) {
    // Both axes are set inside one change call rather than through two separate setters.
    textSettings().change([vert, horz](kit::TextSettings& s) {
        s.vertAlign = vert;
        s.horzAlign = horz;
    });
}

} // namespace uKdText
