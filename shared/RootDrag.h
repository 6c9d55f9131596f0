// The drag of a root control by a control pressed with the left button: the root moves by the
// pointer's distance from the press point, in the pressed control's coordinates, so when the root
// carries that control along the press point stays under the pointer.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/base/Liveness.h"
#include "kit/ui/Control.h"

#include <optional>

class RootDrag {
public:
    // The control a drag moves; not owned, forgotten once it is freed.
    kit::Control* root() const { return m_rootAlive.isAlive() ? m_root : nullptr; }
    void setRoot(kit::Control* root);
    bool isDragging() const { return m_isDown; }

    // A press at point (local coordinates of the pressed control) starts a drag and brings the
    // root to front; nothing happens without a root.
    void begin(kit::PointF point);
    // Where the root's origin goes for the pointer at point (local coordinates of the pressed
    // control); nothing while no drag runs or the root is gone.
    std::optional<kit::PointF> rootOrigin(kit::PointF point) const;
    void end();

private:
    kit::Control* m_root = nullptr; // not owned
    kit::AliveToken m_rootAlive;
    kit::PointF m_ptDown; // local coordinates of the press
    bool m_isDown = false;
};
