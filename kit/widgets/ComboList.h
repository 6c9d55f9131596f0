// The list of a combo's drop-down: the items in rows, chosen with the mouse or with the keys the
// combo passes on.
#pragma once

#include "kit/ui/Control.h"
#include "kit/widgets/Popup.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kit {

// It fills the pop-up it is a child of, which its combo owns. The pop-up does not take the focus:
// the combo (or its edit) keeps the keys and passes on those the list needs.
class ComboList final : public Control {
public:
    static constexpr float kRowHeight = 20;
    static constexpr int kMaxRows = 8; // more items scroll

    explicit ComboList(Popup& popup);

    // Pops the list up under target, or over it when there is no room below, as wide as target,
    // with the highlight on the item highlighted. Nothing to show without items.
    void open(Control& target, std::span<const std::string> items, int highlighted);
    // A click on the combo's mark: closes the list when it is open, else opens it as open() does.
    void toggle(Control& target, std::span<const std::string> items, int highlighted);

    int highlighted() const { return m_highlighted; }
    int topRow() const { return m_top; }
    // Up, Down, Page Up, Page Down, Home and End move the highlight; Enter chooses it; Escape
    // closes the pop-up. False for any other key.
    bool handleKey(int key);

    // The pop-up has closed already when it is called; -1 never comes.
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

    Popup& m_popup; // the parent, which owns this list
    std::vector<std::string> m_items;
    int m_highlighted = -1;
    int m_top = 0; // the first row in view
};

} // namespace kit
