// The visual model's input: the element's mouse events become event actions and clicks, and a
// press with a drag option drags the element, its parent or the host's skin.
#include "scene/model/ControlSound.h"
#include "scene/model/KControlBase.h"

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKDViewPager.h"
#include "scene/runtime/SceneRuntime.h"
#include "shared/KUtils.h"
#include "shared/kStrings.h"

#include "base/KDebug.h"

#include "kit/ui/ControlHost.h"

#include <cmath>
#include <string>

namespace UKObject {

namespace {

// A click is a release close to its press, soon after it.
constexpr std::int64_t kClickMaxMs = 800;
constexpr float kClickMaxDistance = 20;

// A local point of c where c's parent sees it drawn: through a turned 3D plane's projection, then
// c's own matrix.
kit::PointF ShownInParent(const kit::Control& c, kit::PointF p) {
    if (const auto* plane = dynamic_cast<const uKDControls::TLayer3DContent*>(&c))
        if (const std::optional<kit::PointF> shown = plane->projection().map(p))
            p = *shown;
    return c.localMatrix().map(p);
}

// A local point of from, in the coordinates of upTo's parent (upTo: from or one of its ancestors;
// the root gives absolute coordinates). Unlike the matrices alone, this finds the point where a
// turned 3D layer shows it, as the pointer found it.
kit::PointF ShownIn(const kit::Control& from, kit::PointF p, const kit::Control& upTo) {
    for (const kit::Control* c = &from; c; c = c->parent()) {
        p = ShownInParent(*c, p);
        if (c == &upTo)
            break;
    }
    return p;
}

kit::PointF ShownAbsolute(const kit::Control& c, kit::PointF local) {
    const kit::Control* root = &c;
    while (root->parent())
        root = root->parent();
    return ShownIn(c, local, *root);
}

// Screen pixels of a local point, through the form's origin and scale.
kit::Point ScreenPoint(const kit::Control& c, kit::PointF local) {
    const kit::PointF absolute = ShownAbsolute(c, local);
    const kit::ControlHost* host = c.host();
    if (!host)
        return KUtils::TruncPoint(absolute);
    const kit::PointF origin = host->screenOrigin();
    return KUtils::TruncPoint({origin.x + absolute.x * host->scale(), origin.y + absolute.y * host->scale()});
}

float Distance(kit::PointF a, kit::PointF b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// What a parent drag moves: the parent, or the 3D layer whose plane the element lies on; nothing
// for a page of a view pager, which its pager places.
kit::Control* ParentDragTarget(kit::Control& element) {
    kit::Control* parent = element.parent();
    if (!parent || dynamic_cast<uKDViewPager::TkdPage*>(parent))
        return nullptr;
    if (dynamic_cast<uKDControls::TLayer3DContent*>(parent))
        return parent->parent();
    return parent;
}

void MoveKeepingSize(kit::Control& c, kit::PointF to) {
    c.setBounds(to.x, to.y, c.width(), c.height());
}

} // namespace

void KControlBase::playSound(const std::string& file) {
    if (!file.empty())
        ControlSound::Play(FullPath(file));
}

void KControlBase::ConMouseDown(kit::Control& sender, const kit::MouseEvent& e) {
    if (!Con())
        return;
    if (IsEditMode) {
        if (FOnEditModeMouseDown)
            FOnEditModeMouseDown(sender, e);
        return;
    }
    const kit::AliveToken self = m_life.token();
    if (FOnRunTimeMouseDown) {
        FOnRunTimeMouseDown(sender, e);
        if (!self.isAlive() || !Con())
            return;
    }
    KDebug::klog(con->name() + " OnMouseDown");
    IsPressed = true;
    lastMouseDownTime = static_cast<std::uint32_t>(Runtime().clock.milliseconds());
    lastMouseDownPt = ShownAbsolute(*con, e.point);
    playSound(FPressSound);
    DoAction(FOnMouseDown);
    if (!self.isAlive() || !Con())
        return;
    DragSkinControl = nullptr;
    if (e.button == kit::MouseButton::Left && (FAllowDrag || FAllowDragParent || FAllowDragSkin))
        beginDrag(e);
}

// The skin moves in screen pixels, which its own move does not change; the element or its parent
// moves in its parent's coordinates, where the pointer is found through any turned plane.
void KControlBase::beginDrag(const kit::MouseEvent& e) {
    con->captureMouse();
    FIsDrgMouseDown = true;
    FDragDownPos = ScreenPoint(*con, e.point);
    if (FAllowDragSkin) {
        DragSkinControl = StartDragSkin();
        m_dragSkinAlive = DragSkinControl ? DragSkinControl->token() : kit::AliveToken();
    }
    m_dragged = FAllowDragParent ? ParentDragTarget(*con) : con;
    m_draggedAlive = m_dragged ? m_dragged->token() : kit::AliveToken();
    if (m_dragged) {
        m_dragDownInParent = ShownIn(*con, e.point, *m_dragged);
        m_draggedOldPos = m_dragged->position().point();
    }
    kit::Control* skin = dragSkinControl();
    FDragConOldPos = (skin ? skin : con)->position().point();
}

void KControlBase::dragTo(const kit::MouseEvent& e) {
    kit::Control* dragged = m_draggedAlive.isAlive() ? m_dragged : nullptr;
    if (FAllowDragParent) {
        if (!dragged)
            return;
        const kit::PointF pointer = ShownIn(*con, e.point, *dragged);
        MoveKeepingSize(*dragged, {m_draggedOldPos.x + pointer.x - m_dragDownInParent.x,
                                   m_draggedOldPos.y + pointer.y - m_dragDownInParent.y});
        return;
    }
    if (kit::Control* skin = FAllowDragSkin ? dragSkinControl() : nullptr) {
        const kit::Point pointer = ScreenPoint(*con, e.point);
        MoveKeepingSize(*skin, {FDragConOldPos.x + static_cast<float>(pointer.x - FDragDownPos.x),
                                FDragConOldPos.y + static_cast<float>(pointer.y - FDragDownPos.y)});
        return;
    }
    if (FAllowDrag && dragged) {
        const kit::PointF pointer = ShownIn(*con, e.point, *dragged);
        MoveKeepingSize(*dragged, {m_draggedOldPos.x + pointer.x - m_dragDownInParent.x,
                                   m_draggedOldPos.y + pointer.y - m_dragDownInParent.y});
    }
}

// A dragged element keeps its new place at any window scale.
void KControlBase::endDrag() {
    const bool movedSelf = FIsDrgMouseDown && FAllowDrag && !FAllowDragParent && m_dragged == con && Con();
    FIsDrgMouseDown = false;
    m_dragged = nullptr;
    m_draggedAlive = {};
    if (movedSelf) {
        recordDesign("Position.X", con->x());
        recordDesign("Position.Y", con->y());
    }
}

void KControlBase::ConMouseMove(kit::Control&, const kit::MouseEvent& e) {
    if (!Con() || IsEditMode)
        return;
    const kit::AliveToken self = m_life.token();
    DoAction(FOnMouseMove);
    if (self.isAlive() && Con() && FIsDrgMouseDown)
        dragTo(e);
}

void KControlBase::ConMouseUp(kit::Control& sender, const kit::MouseEvent& e) {
    if (!Con())
        return;
    DragSkinControl = nullptr;
    endDrag();
    StopDragSkin();
    if (IsEditMode) {
        if (FOnEditModeMouseUp)
            FOnEditModeMouseUp(sender, e);
        return;
    }
    const kit::AliveToken self = m_life.token();
    if (FOnRunTimeMouseUp) {
        FOnRunTimeMouseUp(sender, e);
        if (!self.isAlive() || !Con())
            return;
    }
    KDebug::klog(con->name() + " OnMouseUp");
    const bool pressed = std::exchange(IsPressed, false);
    const std::int64_t heldMs = Runtime().clock.milliseconds() - static_cast<std::int64_t>(lastMouseDownTime);
    if (e.button == kit::MouseButton::Left && pressed && con->pointInObject(e.point) && heldMs < kClickMaxMs &&
        Distance(ShownAbsolute(*con, e.point), lastMouseDownPt) < kClickMaxDistance) {
        DoOnConClick(sender);
        if (!self.isAlive() || !Con())
            return;
    }
    DoAction(FOnMouseUp);
}

void KControlBase::DoOnConClick(kit::Control& sender) {
    if (IsEditMode || !Con())
        return;
    KDebug::klog(con->name() + " OnClick");
    if (!kStrings::Trim(FOnClick).empty())
        DoAction(FOnClick);
    else if (iw)
        iw->DoContainerClick(&sender);
}

void KControlBase::ConDblClick(kit::Control& sender) {
    if (!Con())
        return;
    StopDragSkin();
    KDebug::klog(con->name() + " OnDblclick");
    if (!FOnDblClick.empty())
        DoAction(FOnDblClick);
    else if (iw)
        iw->DoContainerDblClick(&sender);
}

void KControlBase::ConMouseEnter(kit::Control&) {
    if (!Con() || IsEditMode)
        return;
    playSound(FHoverSound);
    DoAction(FOnMouseEnter);
}

void KControlBase::ConMouseLeave(kit::Control&) {
    if (Con())
        DoAction(FOnMouseLeave);
}

void KControlBase::ConMouseWheel(kit::Control&, const kit::MouseWheelEvent& e) {
    if (!Con() || IsEditMode)
        return;
    if (e.delta > 0) {
        KDebug::klog(con->name() + " OnMouseWheelUp");
        DoAction(FOnMouseWheelUp);
    } else {
        DoAction(FOnMouseWheelDown);
    }
}

kit::Control* KControlBase::StartDragSkin() {
    return !IsEditMode && iw ? iw->StartDragSkin() : nullptr;
}

void KControlBase::StopDragSkin() {
    if (!IsEditMode && iw)
        iw->StopDragSkin();
}

} // namespace UKObject
