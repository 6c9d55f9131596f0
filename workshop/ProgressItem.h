// A list item that shows a piece of work: its progress in the style's "percent" bar and its state
// text, in a colour, in "txtDetail". The batch upload's rows and the gallery's download rows are
// such items; each adds the parts of its own.
#pragma once

#include "kit/widgets/ListBoxItem.h"

#include <string>
#include <string_view>

namespace kit {
class ProgressBar;
class Text;
} // namespace kit

namespace Lumivo {

class ProgressItem : public kit::ListBoxItem {
public:
    void setState(int percent, std::string_view text, kit::AlphaColor color);
    int percent() const { return m_percent; }
    const std::string& stateText() const { return m_stateText; }
    kit::AlphaColor stateColor() const { return m_stateColor; }

protected:
    ProgressItem(std::string_view style, kit::AlphaColor color);

    // Finds the parts, then shows the state.
    void styleApplied() override;
    // Shows the state in the parts; subclasses show theirs too and call this.
    virtual void pushState();

private:
    int m_percent = 0;
    std::string m_stateText;
    kit::AlphaColor m_stateColor;
    // Parts of the style, owned through the tree; null until it is built.
    kit::ProgressBar* m_bar = nullptr;
    kit::Text* m_detail = nullptr;
};

} // namespace Lumivo
