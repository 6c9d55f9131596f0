// A list box item: a styled row (or card) with a text, a detail, a check mark, a selection mark
// and data of its user's; its style's parts are reached by "part.property".
#pragma once

#include "kit/gfx/Text.h"
#include "kit/ui/StyledControl.h"

#include <any>
#include <string>
#include <string_view>

namespace kit {

class ListBox;

// Without a style (none registered under its lookup or "listboxitemstyle") the item draws its
// text and detail itself; with one, Text goes to the style's "text" part and Detail to its
// "detail" part, where they exist. The selection mark and the check box (when the list shows
// them) are drawn under the parts.
class ListBoxItem : public StyledControl {
public:
    static constexpr float kDefaultHeight = 22;
    static constexpr float kCheckSize = 13;

    explicit ListBoxItem(const StyleRegistry& styles = StyleRegistry::shared());

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The list holding the item, nullptr outside one.
    ListBox* listBox() const;
    // Its place in the list, -1 outside one.
    int itemIndex() const;

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    const std::string& detail() const { return m_detail; }
    void setDetail(std::string_view detail);
    const TextSettings& textSettings() const { return m_textSettings; }
    void setTextSettings(const TextSettings& settings);
    // The user's own value, kept for them.
    const std::any& data() const { return m_data; }
    void setData(std::any data) { m_data = std::move(data); }

    // Selection goes through the list (one item at most unless it allows several).
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    // The check box's rectangle (local), drawn and clicked when the list shows check boxes.
    RectF checkRect() const;

protected:
    void paint(Canvas& canvas) override;
    void styleApplied() override;
    void mouseDown(MouseEvent& e) override;
    void click() override;
    void dblClick() override;

private:
    friend class ListBox;
    void pushToPart(std::string_view part, const std::string& text);
    bool showsCheckBox() const;

    std::string m_text;
    std::string m_detail;
    TextSettings m_textSettings;
    std::any m_data;
    bool m_selected = false; // kept by the list
    bool m_checked = false;
};

} // namespace kit
