// The swimming layer: a control that wanders inside its parent on a 50 ms light timer, like a fish
// (across with a slow up and down drift), straight across or straight up and down, turns at the
// edges of its swim area, changes its speed at random and can be dragged with the mouse; and the
// swimming image, which carries a frame animation that faces the way it swims.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/ui/Control.h"
#include "scene/elements/uKdAnimateImage.h"
#include "scene/runtime/KTimer.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace scene {
struct SceneRuntime;
}

namespace uKdSwimLayer {

// Ordinals are stored in scene files: never reorder.
enum class TSwimStyle { swFishSwim, swHorz, swVert };
inline constexpr std::string_view kSwimStyleNames[] = {"swFishSwim", "swHorz", "swVert"};
constexpr std::span<const std::string_view> enumNames(TSwimStyle) { return kSwimStyleNames; }

enum class TSwimDirection { sdRight, sdLeft, sdUp, sdDown, sdRandom };
inline constexpr std::string_view kSwimDirectionNames[] = {"sdRight", "sdLeft", "sdUp", "sdDown", "sdRandom"};
constexpr std::span<const std::string_view> enumNames(TSwimDirection) { return kSwimDirectionNames; }

// The movement state. The layer moves only while State names its Direction ("movingright" for
// sdRight ...); both always lie on the axis of Style.
struct TSwimParam {
    std::string VerDirection; // the fish's drift: "up", "down", or "level" (empty counts as level)
    std::string State;
    TSwimDirection Direction = TSwimDirection::sdRight;
    TSwimStyle Style = TSwimStyle::swFishSwim;
    int Speed = 2; // pixels per step
    std::string SpeedMode = "normal"; // stored only
    bool IsRandomSpeed = true;
    // True keeps the whole layer inside the swim area; false lets it leave the area completely
    // before it turns.
    bool KeepInRange = false;
};

// The direction on the style's axis that stands for the wanted one: the wanted one when it lies
// on the axis, one of the axis's two drawn at random for sdRandom, else its counterpart (right and
// down, left and up).
TSwimDirection DirectionInAxis(TSwimStyle style, TSwimDirection wanted);

// Coordinates are the parent's (for a layer on a form's root, the form's client area). Main thread.
class TkdSwimLayer : public kit::Control {
public:
    static constexpr int kSwimIntervalMs = 50;

    // runtime outlives the layer. The owner is asked for nothing: the scene makes its elements
    // with their owner, and the layers built on this one pass it on.
    explicit TkdSwimLayer(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // Whether the layer swims: setting it starts or stops the swim timer.
    bool Swim() const { return m_swimTimer.isEnabled(); }
    void setSwim(bool swim);
    bool KeepInRange() const { return m_param.KeepInRange; }
    void setKeepInRange(bool keep) { m_param.KeepInRange = keep; }
    // A new style moves Direction onto its axis (see AxisDirection); a layer that swims turns to it.
    TSwimStyle Style() const { return m_param.Style; }
    void setStyle(TSwimStyle style);
    // The direction swimming starts in, taken onto the style's axis by DirectionInAxis.
    TSwimDirection StartDirection() const { return m_startDirection; }
    void setStartDirection(TSwimDirection direction) { m_startDirection = direction; }
    // Pixels per step; below 0 is taken as 0 (a layer with a negative speed would never turn).
    int Speed() const { return m_param.Speed; }
    void setSpeed(int speed);
    const std::string& SpeedMode() const { return m_param.SpeedMode; }
    void setSpeedMode(std::string_view mode) { m_param.SpeedMode = mode; }
    // Speed changes at random while it swims (the fish style changes it once a step in any case).
    bool isRandomSpeed() const { return m_param.IsRandomSpeed; }
    void setRandomSpeed(bool random) { m_param.IsRandomSpeed = random; }
    // Stored for the scene; dragging does not ask it.
    bool allowDrag() const { return m_allowDrag; }
    void setAllowDrag(bool allow) { m_allowDrag = allow; }
    // The swim area's upper and lower bound (UpdateSwimRect): a percentage of the parent's height
    // above or below BaseY when positive, BaseY itself when 0, the parent's edge when negative.
    int TopLimit() const { return m_topLimit; }
    void setTopLimit(int limit) { m_topLimit = limit; }
    int BottomLimit() const { return m_bottomLimit; }
    void setBottomLimit(int limit) { m_bottomLimit = limit; }
    float BaseY() const { return m_baseY; }
    void setBaseY(float y) { m_baseY = y; }

    const TSwimParam& swimParam() const { return m_param; }
    // The swim area, as the last step or drag computed it.
    const kit::RectF& swimRect() const { return m_swimRect; }
    // BaseY becomes the current Y.
    void UpdateBaseY() { m_baseY = y(); }
    void UpdateSwimRect();

    // Fired as the layer turns (and, for its current direction, as swimming starts or stops).
    using NotifyEvent = std::function<void(TkdSwimLayer& sender)>;
    NotifyEvent OnSwimToLeftEvent;
    NotifyEvent OnSwimToRightEvent;
    NotifyEvent OnSwimToUpEvent;
    NotifyEvent OnSwimToDownEvent;

protected:
    // Each fires its event; the layers built on this one turn their picture too. A handler may
    // free the layer.
    virtual void SwimToLeft();
    virtual void SwimToRight();
    virtual void SwimToUp();
    virtual void SwimToDown();

    // Stops the timer, and for a start turns to startDirection on the style's axis. The handler of
    // the (new) current direction runs either way; then the timer runs as enabled says.
    void DoSwim(bool enabled, TSwimDirection startDirection);
    void DoSwim(bool enabled) { DoSwim(enabled, m_startDirection); }

    // A left press starts a drag: the layer follows the pointer until the release, which makes the
    // dropped Y the new BaseY. A press of a double click starts none.
    void mouseDown(kit::MouseEvent& e) override;
    void mouseMove(kit::MouseEvent& e) override;
    void mouseUp(kit::MouseEvent& e) override;
    void dblClick() override;
    void captureLost() override;
    // Ends a drag without moving the layer any further.
    void cancelDrag() { m_mouseDown = false; }

    scene::SceneRuntime& runtime() const { return m_runtime; }

    // Set while the layer goes away for good: it is no longer dragged.
    bool isClosing = false;

private:
    // Where Direction goes on the current style's axis: it stays when it lies there; else the
    // start direction when that lies there (or is random), else its counterpart.
    TSwimDirection AxisDirection() const;
    void faceTo(TSwimDirection direction);
    // faceTo and the direction's handler.
    void turnTo(TSwimDirection direction);
    void tmSwimTimer();
    // One step along the axis (across: right and left; else down and up); true when the layer
    // turned, which ends the step.
    bool StepAlong(bool across, const kit::RectF& area);
    void Drift(const kit::RectF& area);
    // One draw: in 4 of 100 the speed goes up or down by one; a speed that falls below 1 becomes 2
    // and one above highest becomes overHighest.
    void ChangeSpeed(int highest, int overHighest);
    void endDrag();

    scene::SceneRuntime& m_runtime;
    TSwimParam m_param;
    TSwimDirection m_startDirection = TSwimDirection::sdRight;
    bool m_allowDrag = true;
    int m_topLimit = -2;
    int m_bottomLimit = -2;
    float m_baseY = 0;
    kit::RectF m_swimRect;
    // The drag: the layer's position and the pointer (parent coordinates) at the press.
    bool m_mouseDown = false;
    kit::PointF m_downPosition;
    kit::PointF m_downMouse;
    KTimer::TKTimer m_swimTimer;
};

// A swimming layer carrying a frame animation at its top left corner, which faces left while the
// layer swims left and right otherwise. With AutoSize (on from the start) the layer takes the
// animation's size, also after each resize of its own.
class TkdSwinAnimateImage : public TkdSwimLayer {
public:
    // The animation is made with the same owner, which resolves its picture paths.
    explicit TkdSwinAnimateImage(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    uKdAnimateImage::TKdMoveAnimateImage& animation() const { return *m_animation; }
    // The animation's.
    const std::string& Src() const { return m_animation->Src(); }
    void setSrc(std::string_view src);
    float Zoom() const { return m_animation->Zoom(); }
    void setZoom(float zoom);
    // Style's ordinal; one that names no style is ignored.
    int MoveStyle() const { return static_cast<int>(Style()); }
    void setMoveStyle(int style);

    // With AutoSize, the animation's size.
    kit::SizeF preferredSize() const override { return m_animation->size(); }
    void AdjustSize() { adjustSize(); }

protected:
    // The animation turns only when the layer turns: a second move the same way would mirror its
    // frames back.
    void SwimToLeft() override;
    void SwimToRight() override;
    void resized() override;
    void childrenAligned() override;

private:
    uKdAnimateImage::TKdMoveAnimateImage* m_animation; // a child, owned through the tree
};

} // namespace uKdSwimLayer
