// The expander: a header with a caption that folds its content away and back; the header's right
// end holds a slot for extra controls (buttons).
#pragma once

#include "kit/ui/Control.h"

#include <string>
#include <string_view>

namespace kit {

// Collapsing keeps the current height as the expanded height and shrinks to the header;
// expanding restores it. A click on the header (not on a control in its slot) toggles. Content
// goes into content(), which fills the space below the header and is hidden while collapsed.
class Expander : public Control {
public:
    static constexpr float kDefaultHeaderHeight = 25;

    Expander();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    float headerHeight() const { return m_header->height(); }
    void setHeaderHeight(float height);
    // The height the expander has while expanded (its current height while it is).
    float expandedHeight() const { return m_expanded ? height() : m_expandedHeight; }

    Control& header() { return *m_header; }
    // Aligned Right in the header; give it a width, then add buttons.
    Control& headerSlot() { return *m_slot; }
    Control& content() { return *m_content; }

    Handler onExpandedChanged;

private:
    Control* m_header = nullptr; // the three are owned as children
    Control* m_slot = nullptr;
    Control* m_content = nullptr;
    std::string m_text;
    bool m_expanded = true;
    float m_expandedHeight = 0;
};

} // namespace kit
