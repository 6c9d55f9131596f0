// What a control tree needs from the form that shows it, so controls do not depend on the form.
#pragma once

#include "kit/base/Geometry.h"

namespace kit {

class Control;
class TextMetrics;

// Implemented by the form (and by test fixtures). The root control holds it; every control of the
// tree reaches it through host(). Form coordinates are the root's absolute coordinates, in dips.
class ControlHost {
public:
    virtual ~ControlHost() = default;

    // A part of the form needs painting again; r in form coordinates.
    virtual void invalidate(const RectF& r) = 0;

    // Screen pixels of the form's point (0, 0), and pixels per dip.
    virtual PointF screenOrigin() const = 0;
    virtual float scale() const = 0;

    // Mouse capture: while set, moves and the release go to that control. nullptr releases it.
    virtual void setCapture(Control* control) = 0;
    virtual Control* capture() const = 0;

    // Keyboard focus: one control per form. False when the control cannot take it.
    virtual bool setFocus(Control* control) = 0;
    virtual Control* focused() const = 0;

    // The control and its descendants can take no more input: it is being freed, removed from the
    // tree, hidden or disabled. Drop focus, capture, hover and press held anywhere in that subtree.
    // From a destructor the control is no longer whole: forget it without calling its hooks.
    virtual void inputWithdrawn(Control& control) = 0;

    // The control under the mouse changed its cursor.
    virtual void cursorChanged(Control& control) = 0;

    // Measures text as the form's painting lays it out, for controls that size themselves or
    // their parts to their text outside painting.
    virtual const TextMetrics& textMetrics() const = 0;
};

} // namespace kit
