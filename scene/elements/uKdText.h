// The scene's text element: the kit's text control, with the element's vocabulary (style flags,
// nine alignment flags, upper-casing and a substring window) applied when the text is painted,
// so a bound value is stored as it came and shown transformed.
#pragma once

#include "kit/meta/Value.h"
#include "kit/widgets/Text.h"

#include <string>
#include <string_view>

namespace uKdText {

// The text control whose FormatText step sits between the stored and the painted text.
using TTextBase = kit::Text;

// Starts white, centred both ways, wrapped and untrimmed. AutoSize measures the stored text.
class TkdText : public TTextBase {
public:
    TkdText();

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The painted text: upper-cased when asked, then cut to the substring window. Positions and
    // lengths count UTF-16 code units; SubStringBegin 1 is the first. A start past the end gives
    // an empty text, a length past the end the rest.
    virtual std::string FormatText(std::string_view text) const;
    // A hook for the scene types built on the element; nothing here calls it.
    virtual void DoTextChanged() {}
    // The text control's value for live bindings: the stored text. A value written becomes the
    // text as its own text (KRtti::ValueText).
    kit::meta::Value bindingValue() const { return text(); }
    void setBindingValue(const kit::meta::Value& value);

    bool isUpperCase() const { return m_upperCase; }
    void setUpperCase(bool upperCase);
    int subStringBegin() const { return m_subStringBegin; }
    void setSubStringBegin(int begin);
    int subStringLength() const { return m_subStringLength; }
    void setSubStringLength(int length);
    // Stored for the scene files; drawing does not use it.
    bool isClipText() const { return m_isClipText; }
    void setClipText(bool clip) { m_isClipText = clip; }

    // One flag of the font's style each; setting one leaves the others.
    bool isBold() const { return hasStyle(kit::FontStyle::Bold); }
    void setBold(bool on) { setStyle(kit::FontStyle::Bold, on); }
    bool isItalic() const { return hasStyle(kit::FontStyle::Italic); }
    void setItalic(bool on) { setStyle(kit::FontStyle::Italic, on); }
    bool isUnderLine() const { return hasStyle(kit::FontStyle::Underline); }
    void setUnderLine(bool on) { setStyle(kit::FontStyle::Underline, on); }
    bool isStrikeOut() const { return hasStyle(kit::FontStyle::StrikeOut); }
    void setStrikeOut(bool on) { setStyle(kit::FontStyle::StrikeOut, on); }

    // The alignments as their stored ordinals (0 Center, 1 Leading, 2 Trailing).
    int hAlign() const { return textSettingsOrdinal(true); }
    void setHAlign(int ordinal);
    int vAlign() const { return textSettingsOrdinal(false); }
    void setVAlign(int ordinal);

    // True exactly when the text sits at that (vertical, horizontal) pair. Setting sets the pair
    // whatever the value written, as scene files rely on.
    template <kit::TextAlign Vert, kit::TextAlign Horz> bool isAlignedAt() const {
        return settings().vertAlign == Vert && settings().horzAlign == Horz;
    }
    template <kit::TextAlign Vert, kit::TextAlign Horz> void alignAt(bool) { setAlignment(Vert, Horz); }
    void setAlignment(kit::TextAlign vert, kit::TextAlign horz);

protected:
    std::string formatText(std::string_view text) const override { return FormatText(text); }

private:
    bool hasStyle(kit::FontStyle style) const { return settings().font.style.contains(style); }
    void setStyle(kit::FontStyle style, bool on);
    int textSettingsOrdinal(bool horizontal) const;

    bool m_isClipText = true;
    bool m_upperCase = false;
    int m_subStringBegin = 0;
    int m_subStringLength = 0;
};

} // namespace uKdText
