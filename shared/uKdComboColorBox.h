// The colour combo: a swatch that drops down a pop-up with a colour panel, a colour box and an
// edit holding the colour as "r,g,b,a" text; picking and typing both set the colour.
#pragma once

#include "kit/meta/Value.h"
#include "kit/ui/Control.h"
#include "kit/ui/StyledControl.h"
#include "kit/widgets/ColorBox.h"
#include "kit/widgets/ColorPanel.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Popup.h"

#include <memory>

namespace uKdComboColorBox {

// The pop-up opens under the combo on the combo's form; a press outside it or Escape closes it.
// The edit commits typed text when the user ends the edit (Enter, or leaving it); it is shown by a
// platform view like any other text entry: the form's program attaches its view to edit().
class TKdComboColorBox : public kit::StyledControl {
public:
    // On each side of the edit's text: the frame of the platform's edit.
    static constexpr float kEditFrame = 2;

    explicit TKdComboColorBox(const kit::StyleRegistry& styles = kit::StyleRegistry::shared());

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
    std::string defaultStyleName() const override { return "comboboxstyle"; }

    // The panel's colour; a change shows in the edit and tells onChange.
    kit::AlphaColor color() const { return m_panel.color(); }
    void setColor(kit::AlphaColor color) { m_panel.setColor(color); }
    bool useAlpha() const { return m_panel.isUseAlpha(); }
    void setUseAlpha(bool useAlpha) { m_panel.setUseAlpha(useAlpha); }
    // A bound value: an integer is a colour; anything else is read as colour text, and text that
    // names no colour gives transparent black.
    void setBindingValue(const kit::meta::Value& value);

    bool isDroppedDown() const { return m_popup->isOpen(); }
    // Nothing happens off a form: the pop-up shows on the combo's form.
    void dropDown();
    void closeUp() { m_popup->closePopup(); }

    kit::Popup& popup() { return *m_popup; }
    kit::ColorPanel& colorPanel() { return m_panel; }
    kit::ColorBox& colorBox() { return m_box; }
    kit::Edit& edit() { return m_edit; }

    Handler onChange;

protected:
    virtual void DoColorChange(kit::Control& sender);
    virtual void DoTextChange(kit::Control& sender);
    // A left press opens or closes the pop-up.
    void mouseDown(kit::MouseEvent& e) override;
    // The swatch, where no style part "Content" paints it.
    void paint(kit::Canvas& canvas) override;
    void styleApplied() override;

private:
    // Shown on the form's root while open; the parts are its children, owned through the tree.
    std::unique_ptr<kit::Popup> m_popup;
    kit::ColorPanel& m_panel;
    kit::ColorBox& m_box;
    kit::Edit& m_edit;
    kit::AliveToken m_contentAlive; // the style's "Content" part paints the swatch while alive
};

} // namespace uKdComboColorBox
