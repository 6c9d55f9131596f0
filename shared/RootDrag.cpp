#include "shared/RootDrag.h"

void RootDrag::setRoot(kit::Control* root) {
    m_root = root;
    m_rootAlive = root ? root->token() : kit::AliveToken();
}

void RootDrag::begin(kit::PointF point) {
    kit::Control* control = root();
    if (!control)
        return;
    m_ptDown = point;
    m_isDown = true;
    control->bringToFront();
}

std::optional<kit::PointF> RootDrag::rootOrigin(kit::PointF point) const {
    const kit::Control* control = root();
    if (!m_isDown || !control)
        return std::nullopt;
    return kit::PointF{point.x + control->x() - m_ptDown.x, point.y + control->y() - m_ptDown.y};
}

void RootDrag::end() {
    m_isDown = false;
    m_ptDown = {};
}
