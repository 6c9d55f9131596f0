// The drop-down list of a combo: the items in rows, in front of everything on the combo's form,
// chosen with the mouse or with the keys the combo passes on.
#pragma once

#include "kit/ui/Control.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kit {

// A minimal pop-up of the combos' own. Its combo owns it. While open it is attached to the
// combo's root over a backdrop that covers the root: a press on the backdrop closes the list and
// goes no further. It does not take the focus: the combo keeps it and passes keys on.
class ComboDropDown final : public Control {
public:
    static constexpr float kRowHeight = 20;
    static constexpr int kMaxRows = 8; // more items scroll

    ComboDropDown();
    ~ComboDropDown() override;

    bool isOpen() const { return parent() != nullptr; }
    // Under target, or over it when there is no room below; as wide as target. Nothing to show
    // without items.
    void open(Control& target, std::span<const std::string> items, int highlighted);
    void close();

    int highlighted() const { return m_highlighted; }
    int topRow() const { return m_top; }
    // Up, Down, Page Up, Page Down, Home and End move the highlight; Enter chooses it; Escape
    // closes. False for any other key.
    bool handleKey(int key);

    // The list has closed already when it is called; -1 never comes.
    std::function<void(int index)> onChoose;

protected:
    void paint(Canvas& canvas) override;
    void mouseMove(MouseEvent& e) override;
    void mouseUp(MouseEvent& e) override;
    void mouseWheel(MouseWheelEvent& e) override;

private:
    int rowAt(PointF p) const;
    int visibleRows() const;
    void highlight(int index);
    void choose(int index);

    std::vector<std::string> m_items;
    int m_highlighted = -1;
    int m_top = 0; // the first row in view
    std::unique_ptr<Control> m_backdrop;
};

} // namespace kit
