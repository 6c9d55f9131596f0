// An effect on a control's offscreen rendering: the subtree is drawn into a bitmap, then processed.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"

namespace kit {

// Owned by its control. The pixel effects (blurs, shadows, glows ...) derive from it.
class Effect {
public:
    virtual ~Effect() = default;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Where the effect draws, for the control's local rectangle r: a shadow or glow reaches outside.
    virtual RectF reservedRect(const RectF& r) const { return r; }
    // bitmap holds the control's subtree drawn over the reserved rectangle, premultiplied ARGB.
    virtual void process(Bitmap& bitmap) = 0;

private:
    bool m_enabled = true;
};

} // namespace kit
