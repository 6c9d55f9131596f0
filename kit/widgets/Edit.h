// The single-line edit box: a text entry with its properties by name, shown by a native edit.
#pragma once

#include "kit/ui/TextEntry.h"
#include "kit/widgets/FontValue.h"

namespace kit {

// Enter and Escape reach the form through the router (a default or cancel button); the cue text
// ("TextPrompt") shows greyed while the text is empty. "Font.Family", "Font.Size" and
// "Font.Style" set the font by name, as on the other entries.
class Edit : public TextEntry {
public:
    static constexpr float kDefaultWidth = 100;
    static constexpr float kDefaultHeight = 22;

    Edit();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

private:
    FontValue& fontValue() { return m_fontValue; }
    void setTextNotified(std::string_view text) { setText(text); }
    FontValue m_fontValue{font(), [this](const Font& f) { setFont(f); }};
};

} // namespace kit
