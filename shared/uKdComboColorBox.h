// The colour combo: a swatch that drops down a pop-up with a colour panel, a colour box and an
// edit holding the colour as "r,g,b,a" text; picking and typing both set the colour.
#pragma once

#include "kit/gfx/Text.h"
#include "kit/gfx/TextMetrics.h"
#include "kit/meta/Value.h"
#include "kit/ui/Control.h"
#include "kit/ui/StyledControl.h"

#include <string>
#include <string_view>

namespace uKdComboColorBox {

// Stand-ins for the widget set's colour box, colour panel, edit and pop-up, holding just what the
// combo needs of them, until the widget set has its own.

// A colour shown as a filled rectangle.
class ColorBox : public kit::Control {
public:
    kit::AlphaColor color() const { return m_color; }
    void setColor(kit::AlphaColor color);

protected:
    void paint(kit::Canvas& canvas) override;

private:
    kit::AlphaColor m_color = 0;
};

// The colour being chosen. A change tells onChange and shows in the linked colour box.
class ColorPanel : public kit::Control {
public:
    kit::AlphaColor color() const { return m_color; }
    void setColor(kit::AlphaColor color);
    // Whether the alpha channel may be chosen; stored for the pickers.
    bool useAlpha() const { return m_useAlpha; }
    void setUseAlpha(bool useAlpha) { m_useAlpha = useAlpha; }
    void setColorBox(ColorBox* box) { m_box = box; } // not owned; a sibling in the pop-up

    Handler onChange;

private:
    kit::AlphaColor m_color = 0xFFFFFFFF;
    bool m_useAlpha = true;
    ColorBox* m_box = nullptr;
};

// A one-line text field. Typed characters go in at the end and Backspace takes the last one
// out; Enter, or leaving the field, commits, and a commit that changed the text tells onChange.
class ColorEdit : public kit::Control {
public:
    static constexpr float kFrame = 2; // on each side of the text

    ColorEdit();
    const std::string& text() const { return m_text; }
    // Sets the text without telling onChange.
    void setText(std::string_view text);
    const kit::TextSettings& textSettings() const { return m_settings; }
    kit::TextSettings& textSettings() { return m_settings; }

    Handler onChange;

protected:
    void paint(kit::Canvas& canvas) override;
    void mouseDown(kit::MouseEvent& e) override;
    void keyDown(kit::KeyEvent& e) override;
    void focusLost() override;

private:
    void commit();

    std::string m_text;
    std::string m_committed;
    kit::TextSettings m_settings;
};

class TKdComboColorBox : public kit::StyledControl {
public:
    // metrics: measures the edit's text when the pop-up opens; outlives the control.
    explicit TKdComboColorBox(const kit::TextMetrics& metrics,
                              const kit::StyleRegistry& styles = kit::StyleRegistry::shared());

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
    std::string defaultStyleName() const override { return "comboboxstyle"; }

    // The panel's colour; a change shows in the edit and tells onChange.
    kit::AlphaColor color() const { return m_panel.color(); }
    void setColor(kit::AlphaColor color) { m_panel.setColor(color); }
    bool useAlpha() const { return m_panel.useAlpha(); }
    void setUseAlpha(bool useAlpha) { m_panel.setUseAlpha(useAlpha); }
    // A bound value: an integer is a colour; anything else is read as colour text, and text that
    // names no colour gives transparent black.
    void setBindingValue(const kit::meta::Value& value);

    bool isDroppedDown() const { return m_popup.isVisible(); }
    void dropDown();
    void closeUp() { m_popup.setVisible(false); }

    kit::Control& popup() { return m_popup; }
    ColorPanel& colorPanel() { return m_panel; }
    ColorBox& colorBox() { return m_box; }
    ColorEdit& edit() { return m_edit; }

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
    const kit::TextMetrics& m_metrics;
    kit::Control& m_popup;   // the parts are children, owned through the tree
    ColorPanel& m_panel;
    ColorBox& m_box;
    ColorEdit& m_edit;
    kit::AliveToken m_contentAlive; // the style's "Content" part paints the swatch while alive
};

} // namespace uKdComboColorBox
