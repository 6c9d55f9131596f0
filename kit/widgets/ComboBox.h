// The combo box: a choice of one of its items, shown in a field and chosen from a drop-down list.
#pragma once

#include "kit/ui/Control.h"
#include "kit/ui/TextEntry.h"
#include "kit/widgets/ComboList.h"
#include "kit/widgets/Popup.h"

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Not editable. A click opens the list (a click on a row chooses it). While the box has the
// focus, Up/Left and Down/Right choose the previous and next item, Page Up/Down a list page,
// Home and End the first and last, each wheel notch one item; Space, F4 or Alt+Down open the list
// (Enter is left to the form's default button). While the list is open its keys move the
// highlight, Enter chooses and Escape closes. onChange is raised when ItemIndex changes, by the
// user or by a setter with Notify::Yes.
class ComboBox : public Control {
public:
    static constexpr float kDefaultWidth = 120;
    static constexpr float kDefaultHeight = 22;
    static constexpr float kButtonWidth = 18; // the drop-down mark's slot at the right

    ComboBox();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::vector<std::string>& items() const { return m_items; }
    // Replacing the items leaves nothing chosen, without an event.
    void setItems(std::vector<std::string> items);
    void addItem(std::string_view item);
    // -1: nothing chosen; an index out of range chooses nothing.
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index, Notify notify = Notify::Yes);
    // The chosen item's text; empty when nothing is chosen.
    std::string selectedText() const;

    bool isDroppedDown() const { return m_popup.isOpen(); }
    void dropDown();
    void closeDropDown() { m_popup.closePopup(); }

    Handler onChange;

protected:
    virtual void change();
    void paint(Canvas& canvas) override;
    void mouseDown(MouseEvent& e) override;
    void click() override;
    void keyDown(KeyEvent& e) override;
    void mouseWheel(MouseWheelEvent& e) override;
    void focusLost() override;

private:
    void moveChoice(int delta);
    void setItemIndexNotified(int index) { setItemIndex(index); }

    std::vector<std::string> m_items;
    int m_itemIndex = -1;
    int m_wheelRest = 0; // wheel units short of a notch
    Popup m_popup;       // leaves the focus with the box
    ComboList& m_list = m_popup.add(std::make_unique<ComboList>(m_popup));
};

} // namespace kit
