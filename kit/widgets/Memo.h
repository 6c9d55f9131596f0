// The memo: a multi-line text entry, wrapped at its width or scrolled sideways, shown by a native
// edit.
#pragma once

#include "kit/ui/TextEntry.h"
#include "kit/widgets/FontValue.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Lines are kept as the platform's edits keep them, joined by "\r\n"; a lone "\n" or "\r" in a
// text set by code also ends a line. Enter starts a line even on a form with a default button,
// unless "WantsReturn" is off.
class Memo : public TextEntry {
public:
    static constexpr float kDefaultWidth = 200;
    static constexpr float kDefaultHeight = 100;

    Memo();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // On: lines wrap at the width; off: long lines scroll sideways.
    bool isWordWrap() const { return lines() == TextLines::MultiWrapped; }
    void setWordWrap(bool wrap);

    std::vector<std::string> textLines() const;
    void setTextLines(std::span<const std::string> lines, Notify notify = Notify::Yes);
    // Appends a line after the last one, as a log does.
    void addLine(std::string_view line, Notify notify = Notify::Yes);

private:
    FontValue& fontValue() { return m_fontValue; }
    void setTextNotified(std::string_view text) { setText(text); }
    FontValue m_fontValue{font(), [this](const Font& f) { setFont(f); }};
};

} // namespace kit
