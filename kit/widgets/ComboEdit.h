// The combo edit: an edit box with a drop-down list of items; choosing an item sets the text.
#pragma once

#include "kit/ui/TextEntry.h"
#include "kit/widgets/ComboList.h"
#include "kit/widgets/FontValue.h"
#include "kit/widgets/Popup.h"

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The edit part is a child text entry left of the drop-down mark: the platform makes its view
// (the entry is what a native edit attaches to). The mark's click opens or closes the list. Keys
// the edit leaves reach the combo: F4 or Alt+Down open the list; Up and Down choose the previous
// and next item; while the list is open its keys move the highlight, Enter chooses and Escape
// closes. onChangeTracking and onChange are the edit part's, raised with the combo as sender;
// choosing an item raises both.
class ComboEdit : public Control {
public:
    static constexpr float kDefaultWidth = 120;
    static constexpr float kDefaultHeight = 22;
    static constexpr float kButtonWidth = 18;

    ComboEdit();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    TextEntry& entry() { return m_entry; }
    const std::string& text() const { return m_entry.text(); }
    void setText(std::string_view text, Notify notify = Notify::Yes) { m_entry.setText(text, notify); }

    const std::vector<std::string>& items() const { return m_items; }
    void setItems(std::vector<std::string> items);
    void addItem(std::string_view item);
    // The first item equal to the text; -1 when none is.
    int itemIndex() const;
    // Sets the text to the item; nothing for an index out of range.
    void setItemIndex(int index, Notify notify = Notify::Yes);

    bool isDroppedDown() const { return m_popup.isOpen(); }
    void dropDown();
    void closeDropDown() { m_popup.closePopup(); }

    Handler onChange;
    Handler onChangeTracking;

protected:
    virtual void change();
    virtual void changeTracking();
    void paint(Canvas& canvas) override;
    void resized() override;
    void click() override;
    void keyDown(KeyEvent& e) override;

private:
    // The edit part: tells the combo of its changes.
    class Entry final : public TextEntry {
    public:
        explicit Entry(ComboEdit& combo) : m_combo(combo) {}

    protected:
        void change() override { m_combo.change(); }
        void changeTracking() override { m_combo.changeTracking(); }
        void focusLost() override;

    private:
        ComboEdit& m_combo;
    };

    void setTextNotified(std::string_view text) { setText(text); }
    FontValue& fontValue() { return m_fontValue; }

    std::vector<std::string> m_items;
    Entry m_entry{*this};
    FontValue m_fontValue{m_entry.font(), [this](const Font& f) { m_entry.setFont(f); }};
    Popup m_popup; // leaves the focus, and the keyboard, with the edit
    ComboList& m_list = m_popup.add(std::make_unique<ComboList>(m_popup));
};

} // namespace kit
