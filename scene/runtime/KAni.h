// The animations scene elements run (size, position, float property), their finish rules, the
// fade-slide transition effect and the flash-in of an element.
#pragma once

#include "scene/runtime/SceneRuntime.h"

#include "kit/anim/Animation.h"
#include "kit/anim/FloatAnimation.h"
#include "kit/base/Geometry.h"
#include "kit/base/Liveness.h"
#include "kit/meta/Registry.h"
#include "kit/ui/Control.h"
#include "kit/ui/Effect.h"

#include <string>
#include <string_view>

namespace KAni {

// An animation of its parent control with the element animations' finish rules: at the end the
// parent is hidden when HideOnFinish is set or its opacity is 0, then onFinish runs, then a parent
// with effects repaints, then the subclass's own finish (InverseOnFinish swaps the end values, so
// the next start plays back). Starts from the parent's current value unless told otherwise.
class TkAnimation : public kit::Animation {
public:
    bool isInverseOnFinish() const { return m_inverseOnFinish; }
    void setInverseOnFinish(bool inverse) { m_inverseOnFinish = inverse; }
    bool isHideOnFinish() const { return m_hideOnFinish; }
    void setHideOnFinish(bool hide) { m_hideOnFinish = hide; }
    kit::Control& parentControl() const { return m_parent; }

protected:
    // parent outlives the animation or ends it (its token stops the run).
    TkAnimation(kit::AnimationDriver& driver, kit::Control& parent);

    void didFinish() final;
    // After the finish rules, while the animation still lives.
    virtual void swapEnds() = 0;

private:
    kit::Control& m_parent; // not owned
    bool m_inverseOnFinish = false;
    bool m_hideOnFinish = false;
    kit::Liveness m_life; // onFinish may free the animation
};

// A point of the parent, from StartValue to StopValue; the subclass says which point it moves.
class TkPointAnimation : public TkAnimation {
public:
    kit::PointF startValue() const { return m_start; }
    void setStartValue(kit::PointF value) { m_start = value; }
    kit::PointF stopValue() const { return m_stop; }
    void setStopValue(kit::PointF value) { m_stop = value; }
    kit::PointF currentValue() const { return m_current; }

protected:
    using TkAnimation::TkAnimation;

    // The animated point as the parent has it now, and the step that sets it.
    virtual kit::PointF animatedPoint() const = 0;
    virtual void setAnimatedPoint(kit::PointF point) = 0;

    void begin() final;
    void process(double progress) final;
    void swapEnds() final;

private:
    kit::PointF m_start;
    kit::PointF m_stop;
    kit::PointF m_current;
};

// Width and height of the parent (x: width, y: height).
class TSizeAnimation final : public TkPointAnimation {
public:
    TSizeAnimation(kit::AnimationDriver& driver, kit::Control& parent);

protected:
    kit::PointF animatedPoint() const override;
    void setAnimatedPoint(kit::PointF size) override;
};

// The parent's position; for a parent whose own parent is a scroll box, that scroll box's
// position.
class TKPositionAnimation final : public TkPointAnimation {
public:
    TKPositionAnimation(kit::AnimationDriver& driver, kit::Control& parent);

protected:
    kit::PointF animatedPoint() const override;
    void setAnimatedPoint(kit::PointF position) override;

private:
    kit::PointValue& animatedPosition() const;
};

// A float property of its parent (a control, or an effect such as the fade-slide's "Progress"),
// with the finish rules of TkAnimation. Hiding applies to a control: the parent, or the control
// of the parent effect (HideOnFinish only).
class TKFloatAnimation final : public kit::FloatAnimation {
public:
    // parent lives as long as parentLife says (an effect: its control's token).
    TKFloatAnimation(kit::AnimationDriver& driver, kit::meta::Object& parent, kit::AliveToken parentLife,
                     std::string path);

    bool isInverseOnFinish() const { return m_inverseOnFinish; }
    void setInverseOnFinish(bool inverse) { m_inverseOnFinish = inverse; }
    bool isHideOnFinish() const { return m_hideOnFinish; }
    void setHideOnFinish(bool hide) { m_hideOnFinish = hide; }
    // Stored for the scene objects; the animation does not use it.
    const std::string& transitionEffectStyle() const { return m_transitionEffectStyle; }
    void setTransitionEffectStyle(std::string_view style) { m_transitionEffectStyle = style; }

protected:
    void didFinish() override;

private:
    kit::AliveToken m_parentLife;
    bool m_inverseOnFinish = false;
    bool m_hideOnFinish = false;
    std::string m_transitionEffectStyle;
    kit::Liveness m_life; // onFinish may free the animation
};

// A transition that slides the control's picture out while fading it: Progress 0 shows it in
// place, 100 has moved it a whole width (or height) in Direction ("right", "left", "top",
// "bottom"; another word fades in place) and faded it out.
class TFadeSlideTransitionEffect final : public kit::Effect {
public:
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& direction() const { return m_direction; }
    void setDirection(std::string_view direction);
    // 0..100; values outside are clamped, NaN is ignored.
    float progress() const { return m_progress; }
    void setProgress(float progress);
    // Stored only.
    float slideSpacePercent() const { return m_slideSpacePercent; }
    void setSlideSpacePercent(float percent) { m_slideSpacePercent = percent; }

    void process(kit::Bitmap& bitmap, const kit::RectF& content) override;

private:
    std::string m_direction = "right";
    float m_progress = 0;
    float m_slideSpacePercent = 0.5f;
};

// Transition effects by style name, as "FadeSlide".
using TransitionRegistry = kit::meta::Registry<kit::Effect>;
void registerTransitions(TransitionRegistry& registry);

// Two quick flashes of the control ending invisible (opacity 1, 0, 1, 0, with pending messages
// run between), then, with fade, its opacity animated to 1 over 0.3 s. Stops early when the
// messages free the control.
void AniFlashIn(kit::Control& control, bool fade, scene::SceneRuntime& runtime);

} // namespace KAni
