// A control shown by a platform window placed over its form (an edit box, another program's
// window): where that window goes, and the view interface the platform implements.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/ui/Control.h"

namespace kit {

// Form coordinates (dips). bounds is where the control sits; visibleRect the part of it that its
// clipping ancestors and the form leave in view (empty when none). A platform window cannot be
// clipped by the tree, so the view shows only that part.
struct NativePlacement {
    RectF bounds;
    RectF visibleRect;
    bool visible = false; // shown in the tree, on a form, with some part in view
    bool enabled = false; // this control and its ancestors are enabled
    float scale = 1;      // the form's pixels per dip
    friend bool operator==(const NativePlacement&, const NativePlacement&) = default;
};

// Where the control's platform window belongs now. Rotation and scale are not shown natively: the
// window takes the axis-aligned bounds of the transformed control.
NativePlacement nativePlacement(const Control& control);

// The platform's side of a native control, owned by the control.
class NativeView {
public:
    virtual ~NativeView() = default;
    virtual void place(const NativePlacement& placement) = 0;
};

// Main thread only. The form it is tracked by (Form::trackNative) places it again after each
// paint; everything that moves, hides or disables a control repaints it, so its window follows.
class NativeControl : public Control {
public:
    // Hands the placement to the view when it differs from the last one handed over.
    void updatePlacement();
    // The control left the form whose window shows its view: the view hides.
    void withdrawPlacement();
    const NativePlacement& placement() const { return m_placement; }

protected:
    virtual NativeView* nativeView() const = 0;
    // False while the control draws itself in place of its view: the view then stays hidden.
    virtual bool isViewWanted() const { return true; }
    // A new view knows nothing yet: the next update hands it the placement whatever it is.
    void viewReplaced();

private:
    NativePlacement m_placement;
    bool m_placed = false;
};

} // namespace kit
