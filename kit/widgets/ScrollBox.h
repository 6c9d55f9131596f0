// The scroll box: a viewport onto content larger than itself, moved by the wheel, by the scroll
// bars it draws, by scrollToControl, or by animating "ViewportPosition.X"/".Y".
#pragma once

#include "kit/ui/Control.h"

namespace kit {

// Children go into content(), which spans the viewport's size and moves by the viewport position;
// children aligned Top stack downwards past its bottom. The scrolled extent is the far edge of
// the content's visible children (with their margins and the content's padding). The viewport
// position stays within 0 and the extent less the viewport; a value outside is pulled in at once.
// A wheel notch (120) scrolls kWheelStep dips, sideways with Shift or when only that way scrolls;
// a wheel that cannot scroll further is left unhandled, so an enclosing scroll box takes it.
// The extent is read when needed: after the content shrinks, call clampViewport().
class ScrollBox : public Control {
public:
    static constexpr float kBarThickness = 8;
    static constexpr float kMinThumb = 16;
    static constexpr float kWheelStep = 48;

    ScrollBox();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    Control& content() { return *m_content; }
    PointValue& viewportPosition() { return m_viewport; }
    PointF viewport() const { return m_viewport.point(); }
    void setViewport(PointF p) { m_viewport.setPoint(p); }
    void scrollBy(float dx, float dy);
    // Scrolls the least distance that shows the whole of control (a descendant of the content),
    // or its top left part when it is larger than the viewport. Nothing moves when it is in view.
    void scrollToControl(const Control& control);
    void clampViewport();

    SizeF contentSize() const;
    // The largest viewport position on each axis (0 where the content fits).
    PointF maxViewport() const;

    bool isShowScrollBars() const { return m_showScrollBars; }
    void setShowScrollBars(bool show);

protected:
    void mouseWheel(MouseWheelEvent& e) override;
    void resized() override;

private:
    void viewportMoved();
    void placeBars();

    Control* m_content = nullptr; // owned as a child
    Control* m_vertical = nullptr;
    Control* m_horizontal = nullptr;
    PointValue m_viewport;
    bool m_showScrollBars = true;
};

} // namespace kit
