/*
 * Implements the swimming layer and its animated image. A timer on the runtime's animation thread
 * calls tmSwimTimer, which recomputes the swim area from the parent, TopLimit, BottomLimit and
 * BaseY, then steps the layer along the style's axis and turns it at the edges. Turns go through
 * turnTo, which updates Direction and State and fires the matching swim event; the image subclass
 * also flips its frames. Left-button presses suspend nothing but move the layer with the pointer,
 * and the drag's end refreshes BaseY and the area.
 */
#include "scene/elements/uKdSwimLayer.h"

#include "kit/base/Rounding.h"
#include "kit/meta/Declare.h"
#include "scene/runtime/SceneRuntime.h"
#include "shared/KScreen.h"
#include "shared/KUtils.h"

#include <algorithm>
#include <memory>

namespace uKdSwimLayer {

namespace {

// The fish's speed stays within 1..5; straight across it may reach 7 until the end of the step.
constexpr int kTopSpeed = 5;
// A random speed change that goes above the top sets the speed to this value, below the top.
constexpr int kOverTopSpeed = 4;
constexpr int kTopSpeedAcross = 7;
// A layer that leaves its area goes this far past the edge before it turns.
constexpr float kOutside = 2;

bool IsVertical(TSwimStyle style) {
    return style == TSwimStyle::swVert;
}

// The vertical style owns up and down; the fish and horizontal styles both own left and right.
bool LiesOnAxis(TSwimStyle style, TSwimDirection direction) {
    if (IsVertical(style))
        return direction == TSwimDirection::sdUp || direction == TSwimDirection::sdDown;
    return direction == TSwimDirection::sdRight || direction == TSwimDirection::sdLeft;
}

// Every direction not named, sdRight and sdRandom included, reads as "movingright".
const char* StateOf(TSwimDirection direction) {
    switch (direction) {
    case TSwimDirection::sdLeft:
        return "movingleft";
    case TSwimDirection::sdUp:
        return "movingup";
    case TSwimDirection::sdDown:
        return "movingdown";
    default:
        return "movingright";
    }
}

// The edge a limit gives: a share of the area's height off BaseY, BaseY itself, or the area's edge.
float LimitEdge(int limit, float baseY, float areaHeight, float areaEdge, float towards) {
    // A negative limit means no limit: the area's own edge.
    if (limit < 0)
        return areaEdge;
    // towards is -1 for the top edge and 1 for the bottom: with BaseY 300, an area 600 high and a
    // limit of 10, the top edge is 300 - 60 = 240.
    return baseY + towards * static_cast<float>(kit::roundHalfEven(areaHeight * limit / 100.0));
}

} // namespace

TSwimDirection DirectionInAxis(TSwimStyle style, TSwimDirection wanted) {
    // A direction already on the style's axis is kept.
    if (LiesOnAxis(style, wanted))
        return wanted;
    const bool vertical = IsVertical(style);
    switch (wanted) {
    case TSwimDirection::sdRandom:
        // A random wish picks either end of the axis by a coin toss on RandInt(2).
        if (KUtils::RandInt(2) > 0)
            return vertical ? TSwimDirection::sdDown : TSwimDirection::sdRight;
        return vertical ? TSwimDirection::sdUp : TSwimDirection::sdLeft;
    // Off the axis each direction is turned a quarter: swVert with sdRight gives sdDown, a
    // horizontal style with sdUp gives sdLeft, and sdDown gives sdRight.
    case TSwimDirection::sdRight:
        return TSwimDirection::sdDown;
    case TSwimDirection::sdLeft:
        return TSwimDirection::sdUp;
    case TSwimDirection::sdUp:
        return TSwimDirection::sdLeft;
    default:
        return TSwimDirection::sdRight;
    }
}

TkdSwimLayer::TkdSwimLayer(scene::SceneRuntime& runtime, kit::meta::Object*)
    : m_runtime(runtime), m_swimTimer(runtime.aniThread) {
    // State must match Direction from the start, since StepAlong moves only while the two agree.
    m_param.State = StateOf(m_param.Direction);
    // Until a parent exists, the whole screen is the area.
    m_swimRect = {0, 0, static_cast<float>(KScreen::ScreenWidth), static_cast<float>(KScreen::ScreenHeight)};
    m_swimTimer.setInterval(kSwimIntervalMs);
    m_swimTimer.onTimer = [this](KTimer::TKTimer&) { tmSwimTimer(); };
}

const kit::meta::ClassInfo& TkdSwimLayer::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdSwimLayer;
    static constexpr PropInfo props[] = {
        prop<&C::Swim, &C::setSwim>("Swim"),
        prop<&C::KeepInRange, &C::setKeepInRange>("KeepInRange"),
        prop<&C::Style, &C::setStyle>("Style"),
        prop<&C::StartDirection, &C::setStartDirection>("StartDirection"),
        prop<&C::Speed, &C::setSpeed>("Speed"),
        prop<&C::SpeedMode, &C::setSpeedMode>("SpeedMode"),
        prop<&C::allowDrag, &C::setAllowDrag>("allowDrag"),
        prop<&C::TopLimit, &C::setTopLimit>("TopLimit"),
        prop<&C::BottomLimit, &C::setBottomLimit>("BottomLimit"),
        prop<&C::BaseY, &C::setBaseY>("BaseY"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdSwimLayer", &kit::Control::staticClass, props};
    return info;
}

void TkdSwimLayer::setSwim(bool swim) {
    if (swim != Swim())
        DoSwim(swim);
}

// Left on another axis, the layer would never move: its step only moves along the style's axis.
void TkdSwimLayer::setStyle(TSwimStyle style) {
    if (style == m_param.Style)
        return;
    m_param.Style = style;
    // AxisDirection keeps the current direction when it still fits the new style.
    const TSwimDirection direction = AxisDirection();
    if (direction == m_param.Direction)
        return;
    // A swimming layer turns with its events fired; a stopped one only changes its facing.
    if (Swim())
        turnTo(direction);
    else
        faceTo(direction);
}

void TkdSwimLayer::setSpeed(int speed) {
    // Negative speeds are stored as 0.
    m_param.Speed = std::max(speed, 0);
}

TSwimDirection TkdSwimLayer::AxisDirection() const {
    const TSwimStyle style = m_param.Style;
    // Otherwise the start direction is preferred when it lies on the axis or is random; failing
    // that, the current direction is turned onto the axis.
    if (LiesOnAxis(style, m_param.Direction))
        return m_param.Direction;
    if (LiesOnAxis(style, m_startDirection) || m_startDirection == TSwimDirection::sdRandom)
        return DirectionInAxis(style, m_startDirection);
    return DirectionInAxis(style, m_param.Direction);
}

void TkdSwimLayer::faceTo(TSwimDirection direction) {
    m_param.Direction = direction;
    m_param.State = StateOf(direction);
}

void TkdSwimLayer::turnTo(TSwimDirection direction) {
    // Direction and State are set before the event, so handlers already see the new facing.
    faceTo(direction);
    switch (direction) {
    case TSwimDirection::sdLeft:
        SwimToLeft();
        break;
    case TSwimDirection::sdUp:
        SwimToUp();
        break;
    case TSwimDirection::sdDown:
        SwimToDown();
        break;
    default:
        SwimToRight();
        break;
    }
}

void TkdSwimLayer::SwimToLeft() {
    if (OnSwimToLeftEvent)
        OnSwimToLeftEvent(*this);
}

void TkdSwimLayer::SwimToRight() {
    if (OnSwimToRightEvent)
        OnSwimToRightEvent(*this);
}

void TkdSwimLayer::SwimToUp() {
    if (OnSwimToUpEvent)
        OnSwimToUpEvent(*this);
}

void TkdSwimLayer::SwimToDown() {
    if (OnSwimToDownEvent)
        OnSwimToDownEvent(*this);
}

void TkdSwimLayer::DoSwim(bool enabled, TSwimDirection startDirection) {
    // The timer stops first so no step runs while the area and direction change.
    m_swimTimer.setEnabled(false);
    UpdateSwimRect();
    const kit::AliveToken alive = token();
    // Stopping still calls turnTo with the current direction, which fires its event once more.
    turnTo(enabled ? DirectionInAxis(m_param.Style, startDirection) : m_param.Direction);
    // A swim event handler may free the layer, so nothing below may run then.
    if (!alive.isAlive())
        return;
    // Each start or stop resets the fish's drift to level.
    m_param.VerDirection = "level";
    m_swimTimer.setEnabled(enabled);
}

// A form's root is the form's client area, so a layer on it swims in client coordinates too.
void TkdSwimLayer::UpdateSwimRect() {
    const kit::RectF area = parent() ? parent()->localRect()
                                     : kit::RectF{0, 0, static_cast<float>(KScreen::ScreenWidth),
                                                  static_cast<float>(KScreen::ScreenHeight)};
    // The limit edges are clamped inside the parent's area: max keeps the top at or below
    // area.top, min keeps the bottom at or above area.bottom.
    const float top = std::max(LimitEdge(m_topLimit, m_baseY, area.height(), area.top, -1), area.top);
    const float bottom =
        std::min(LimitEdge(m_bottomLimit, m_baseY, area.height(), area.bottom, 1), area.bottom);
    m_swimRect = {area.left, top, area.right, bottom};
}

void TkdSwimLayer::tmSwimTimer() {
    // Without a parent there is no area to swim in, so the step is skipped.
    if (!parent())
        return;
    UpdateSwimRect();
    const kit::RectF area = m_swimRect;
    switch (m_param.Style) {
    case TSwimStyle::swVert:
        // StepAlong returns true after a turn, which skips that step's speed change.
        if (StepAlong(false, area))
            return;
        break;
    case TSwimStyle::swHorz:
        if (StepAlong(true, area))
            return;
        // Horizontal swimming gets an extra chance of a speed change, capped at 7 and reset to 7
        // above it, before the shared one below.
        if (m_param.IsRandomSpeed)
            ChangeSpeed(kTopSpeedAcross, kTopSpeedAcross);
        break;
    case TSwimStyle::swFishSwim:
        if (StepAlong(true, area))
            return;
        // Only the fish style drifts vertically, and Drift itself also calls ChangeSpeed.
        Drift(area);
        break;
    }
    if (m_param.IsRandomSpeed)
        ChangeSpeed(kTopSpeed, kOverTopSpeed);
}

// Returns true when the layer reached an end and turned. The position is compared with the area's
// length, not its left or top. With an area 800 wide and a layer 100 wide, KeepInRange turns at x
// 700 going right and at 0 going left; otherwise at 802 and at -102, so the layer leaves the area
// fully before it turns.
bool TkdSwimLayer::StepAlong(bool across, const kit::RectF& area) {
    const TSwimDirection forwards = across ? TSwimDirection::sdRight : TSwimDirection::sdDown;
    const TSwimDirection backwards = across ? TSwimDirection::sdLeft : TSwimDirection::sdUp;
    const float areaLength = across ? area.width() : area.height();
    const float length = across ? width() : height();
    const auto moveBy = [&](float step) { across ? setX(x() + step) : setY(y() + step); };
    const auto at = [&] { return across ? x() : y(); };
    const auto speed = static_cast<float>(m_param.Speed);
    if (m_param.Direction == forwards) {
        // The step happens only while State still names this direction; a State set to anything
        // else holds the layer in place.
        if (m_param.State == StateOf(forwards))
            moveBy(speed);
        if (at() < (m_param.KeepInRange ? areaLength - length : areaLength + kOutside))
            return false;
        turnTo(backwards);
        return true;
    }
    if (m_param.State == StateOf(backwards))
        moveBy(-speed);
    if (at() > (m_param.KeepInRange ? 0 : -length - kOutside))
        return false;
    turnTo(forwards);
    return true;
}

// A pixel a step up or down between the limits, bouncing at them, then the fish's own speed
// change and now and then a new drift.
void TkdSwimLayer::Drift(const kit::RectF& area) {
    bool bounced = false;
    std::string& drift = m_param.VerDirection;
    // With both limits 0 the fish keeps its height and only its speed and drift may change.
    if (m_topLimit != 0 || m_bottomLimit != 0) {
        if (drift == "up") {
            // Reaching the area's top turns the drift down and counts as a bounce.
            if (area.top >= y()) {
                drift = "down";
                bounced = true;
            } else {
                setY(y() - 1);
            }
        } else if (drift == "down") {
            // A lower limit bounds the fish's top edge; the area's bottom, its bottom edge.
            const bool roomBelow = m_bottomLimit > 0 ? area.bottom > y() : y() < area.bottom - height();
            if (roomBelow) {
                setY(y() + 1);
            } else {
                drift = "up";
                bounced = true;
            }
        }
    }
    ChangeSpeed(kTopSpeed, kOverTopSpeed);
    // Only r below 100 out of RandInt(10000) picks a new drift, and never on the step that
    // bounced.
    const int r = KUtils::RandInt(10000);
    if (r >= 100 || bounced)
        return;
    // At the top edge of the parent or above it, the new drift is always down.
    if (y() <= 0)
        drift = "down";
    else
        drift = r < 33 ? "up" : r < 66 ? "level" : "down";
}

void TkdSwimLayer::ChangeSpeed(int highest, int overHighest) {
    // Only r below 4 changes the speed: 0 or 1 adds one, 2 or 3 takes one away.
    const int r = KUtils::RandInt(100);
    if (r >= 4)
        return;
    int& speed = m_param.Speed;
    speed += r < 2 ? 1 : -1;
    // A speed falling to 0 jumps to 2; with highest 5 and overHighest 4, a speed reaching 6 drops
    // to 4.
    if (speed < 1)
        speed = 2;
    else if (speed > highest)
        speed = overHighest;
}

// ---- dragging

void TkdSwimLayer::mouseDown(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Control::mouseDown(e);
    if (!alive.isAlive() || e.button != kit::MouseButton::Left)
        return;
    // The second press of a double click starts no drag and ends any still marked.
    if (e.shift.contains(kit::ShiftKey::Double)) {
        m_mouseDown = false;
        return;
    }
    captureMouse();
    m_mouseDown = true;
    // The layer's position and the pointer in parent coordinates are both kept, since the layer
    // moves under the pointer during the drag.
    m_downPosition = {x(), y()};
    m_downMouse = localMatrix().map(e.point);
}

// The pointer is followed in the parent's coordinates, which do not move with the layer.
void TkdSwimLayer::mouseMove(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Control::mouseMove(e);
    if (!alive.isAlive() || !m_mouseDown || isClosing)
        return;
    const kit::PointF mouse = localMatrix().map(e.point);
    // The layer moves by the pointer's travel since the press: pressed at parent x 50 with the
    // layer at 100, a pointer at 70 puts it at 120.
    setBounds(m_downPosition.x + mouse.x - m_downMouse.x, m_downPosition.y + mouse.y - m_downMouse.y, width(),
              height());
}

void TkdSwimLayer::mouseUp(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    Control::mouseUp(e);
    if (alive.isAlive() && e.button == kit::MouseButton::Left)
        endDrag();
}

void TkdSwimLayer::dblClick() {
    m_mouseDown = false;
    Control::dblClick();
}

// A drag the release never reaches ends here, so the limits still follow the layer.
void TkdSwimLayer::captureLost() {
    endDrag();
    Control::captureLost();
}

void TkdSwimLayer::endDrag() {
    // BaseY is refreshed only for a press that began a drag; the area is then recomputed so the
    // limits follow it.
    if (m_mouseDown)
        UpdateBaseY();
    m_mouseDown = false;
    UpdateSwimRect();
}

// ---- the swimming image

TkdSwinAnimateImage::TkdSwinAnimateImage(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdSwimLayer(runtime, owner),
      m_animation(&add(std::make_unique<uKdAnimateImage::TKdMoveAnimateImage>(runtime, owner))) {
    // Presses go to the layer, which handles dragging, not to the frames.
    m_animation->setHitTestable(false);
    setAutoSize(true);
}

const kit::meta::ClassInfo& TkdSwinAnimateImage::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdSwinAnimateImage;
    static constexpr PropInfo props[] = {
        prop<&C::Src, &C::setSrc>("Src"),
        prop<&C::Zoom, &C::setZoom>("Zoom"),
        prop<&C::MoveStyle, &C::setMoveStyle>("MoveStyle"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdSwinAnimateImage", &TkdSwimLayer::staticClass, props};
    return info;
}

void TkdSwinAnimateImage::setSrc(std::string_view src) {
    // The source always resizes the layer, while zoom resizes it only under auto size.
    m_animation->SetSrc(src);
    AdjustSize();
}

void TkdSwinAnimateImage::setZoom(float zoom) {
    m_animation->SetZoom(zoom);
    if (isAutoSize())
        AdjustSize();
}

void TkdSwinAnimateImage::setMoveStyle(int style) {
    // Values outside the range from swFishSwim's number to swVert's are ignored, leaving the style
    // unchanged.
    if (style >= static_cast<int>(TSwimStyle::swFishSwim) && style <= static_cast<int>(TSwimStyle::swVert))
        setStyle(static_cast<TSwimStyle>(style));
}

void TkdSwinAnimateImage::SwimToLeft() {
    const kit::AliveToken alive = token();
    TkdSwimLayer::SwimToLeft();
    // The frames are flipped only when they do not face left already; a right turn always restarts
    // BeginMoveToRight.
    if (alive.isAlive() && !m_animation->isMovedToLeft)
        m_animation->BeginMoveToLeft();
}

void TkdSwinAnimateImage::SwimToRight() {
    const kit::AliveToken alive = token();
    TkdSwimLayer::SwimToRight();
    // The alive check guards against a swim event handler that freed the layer.
    if (alive.isAlive())
        m_animation->BeginMoveToRight();
}

void TkdSwinAnimateImage::resized() {
    TkdSwimLayer::resized();
    // The layer follows each size change of itself and of its children, so it stays the size of
    // the frames.
    AdjustSize();
}

void TkdSwinAnimateImage::childrenAligned() {
    TkdSwimLayer::childrenAligned();
    AdjustSize();
}

} // namespace uKdSwimLayer
