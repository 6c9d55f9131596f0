// The text control: a text drawn with its settings (font, colour, alignment, wrapping, trimming,
// "&" prefixes), sized to the text on request, or stretched to fill its box.
#pragma once

#include "kit/gfx/Text.h"
#include "kit/ui/Control.h"
#include "kit/widgets/TextSettingsValue.h"

#include <string>
#include <string_view>

namespace kit {

// Settings start centred both ways, wrapping, untrimmed, hiding single "&" (and "&&" draws "&").
// AutoSize measures the stored text (not the formatted one) through the form's text metrics: the
// width and height of one line per paragraph, or, with word wrap, the height at the current
// width; off a form the size stays as it is until the control is attached to one. Stretch lays
// the text out in a 1000 x 1000 box and scales the laid-out text onto the local rectangle; nothing
// is drawn when either is 0.01 or less on a side.
class Text : public Control {
public:
    static constexpr float kStretchBox = 1000;
    static constexpr float kStretchMinimum = 0.01f;

    Text();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    TextSettingsValue& textSettings() { return m_settings; }
    const TextSettings& settings() const { return m_settings.settings(); }
    AlphaColor color() const { return settings().fontColor; }
    void setColor(AlphaColor color) { m_settings.setFontColor(color); }
    bool isWordWrap() const { return settings().wordWrap; }
    void setWordWrap(bool wrap) { m_settings.setWordWrap(wrap); }
    bool isStretch() const { return m_stretch; }
    void setStretch(bool stretch);
    TextPrefix prefixStyle() const { return settings().prefix; }
    void setPrefixStyle(TextPrefix prefix);

    SizeF preferredSize() const override;

protected:
    // Between the stored and the painted text: subclasses transform what is shown.
    virtual std::string formatText(std::string_view text) const { return std::string(text); }
    void paint(Canvas& canvas) override;
    // Coming onto a form: the text can be measured now.
    void shownChanged() override { adjustSize(); }

private:
    // Stored PrefixStyle ordinals: Show 0, Hide 1, None 2.
    int prefixOrdinal() const { return static_cast<int>(prefixStyle()); }
    void setPrefixOrdinal(int ordinal);
    int trimmingOrdinal() const { return m_settings.trimming(); }
    void setTrimmingOrdinal(int ordinal) { m_settings.setTrimming(ordinal); }
    void textChanged();
    void paintStretched(Canvas& canvas, const std::string& shown);

    std::string m_text;
    TextSettingsValue m_settings;
    bool m_stretch = false;
};

} // namespace kit
