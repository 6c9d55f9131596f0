// The pop-up: a panel shown on top of a form at a placement beside a target control, closed by a
// press outside it or by Escape.
#pragma once

#include "kit/widgets/Panel.h"

#include <memory>

namespace kit {

// Where the pop-up goes relative to its target: under it, above it, to its left or right (top
// edges level), or centred over it.
enum class PopupPlacement { Bottom, Top, Left, Right, Center };

// Its creator owns it. While open it is attached to the target's root, in front of everything,
// over a backdrop that covers the root: a press on the backdrop closes the pop-up and goes no
// further. It is kept inside the root: a pop-up that would leave it under (over) its target
// goes over (under) it instead when there is room, and slides sideways to stay in. It takes the
// focus when it opens, so Escape reaches it unless a child takes the key first. One made unable
// to take the focus (setCanFocus(false)) leaves it, and the keys, with the control that has it:
// a combo's edit goes on typing, and the combo passes on what the pop-up's content needs,
// Escape included.
class Popup : public Panel {
public:
    Popup();
    ~Popup() override;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    PopupPlacement placement() const { return m_placement; }
    void setPlacement(PopupPlacement placement) { m_placement = placement; }
    bool isOpen() const { return parent() != nullptr; }
    void popup(Control& target);
    void closePopup();

    Handler onPopup;
    Handler onClosePopup;

protected:
    void keyDown(KeyEvent& e) override;

private:
    RectF placedOver(const RectF& target, const RectF& area) const;
    int placementOrdinal() const { return static_cast<int>(m_placement); }
    void setPlacementOrdinal(int ordinal);

    PopupPlacement m_placement = PopupPlacement::Bottom;
    std::unique_ptr<Control> m_backdrop;
};

} // namespace kit
