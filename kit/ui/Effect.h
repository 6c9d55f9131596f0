// An effect on a control's offscreen rendering: the subtree is drawn into a bitmap, then processed.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"
#include "kit/meta/Object.h"

#include <string>
#include <string_view>

namespace kit {

class Control;

// Owned by its control (Control::addEffect). The pixel effects (blurs, shadows, glows ...) derive
// from it; their settings are properties by name, as scene files set them.
class Effect : public meta::Object {
public:
    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Stored only: the condition text scene files carry with an effect ("IsMouseOver=true").
    const std::string& trigger() const { return m_trigger; }
    void setTrigger(std::string_view trigger) { m_trigger = trigger; }

    // The control the effect belongs to; nullptr before it is added to one.
    Control* control() const { return m_control; }

    // Where the effect draws, for the control's local rectangle r: a shadow or glow reaches outside.
    virtual RectF reservedRect(const RectF& r) const { return r; }
    // bitmap holds the control's subtree drawn over the reserved rectangle, premultiplied ARGB;
    // content is where the control's own rectangle lies in it, in the bitmap's pixels.
    virtual void process(Bitmap& bitmap, const RectF& content) = 0;

protected:
    // Asks the control to paint its area again: after a setting changed, and also before, when the
    // change may shrink the reserved rectangle.
    void repaintControl();

private:
    friend class Control;

    bool m_enabled = true;
    std::string m_trigger;
    Control* m_control = nullptr; // not owned: the owner
};

} // namespace kit
