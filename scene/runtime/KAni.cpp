/*
 * Animates controls and reflected objects for the scene. TkPointAnimation interpolates a start and
 * a stop point per axis, which its subclasses apply to a control's size or position.
 * TKFloatAnimation animates a named float property. On finishing, both hide their target when
 * asked or when it is fully transparent, and may swap their ends so the next run goes back.
 * TFadeSlideTransitionEffect slides and fades a control's picture by a percentage, and AniFlashIn
 * blinks a control before an optional fade-in.
 */
#include "scene/runtime/KAni.h"

#include "scene/runtime/EffectDrawing.h"
#include "scene/runtime/kwLib.h"

#include "shared/kStrings.h"

#include "kit/meta/Reflection.h"
#include "kit/widgets/ScrollBox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace KAni {

// ---- TkAnimation

TkAnimation::TkAnimation(kit::AnimationDriver& driver, kit::Control& parent)
    : kit::Animation(driver, parent.token()), m_parent(parent) {
    // The next run starts from the control's present value rather than a stored start.
    setStartFromCurrent(true);
}

void TkAnimation::didFinish() {
    // Both tokens are taken first because the lines after kit::Animation::didFinish check them
    // before touching this animation or the parent.
    const kit::AliveToken self = m_life.token();
    kit::Control& parent = m_parent;
    const kit::AliveToken parentLife = parent.token();
    if (m_hideOnFinish || parent.opacity() <= 0)
        parent.setVisible(false);
    kit::Animation::didFinish();
    if (parentLife.isAlive() && parent.hasActiveEffects())
        parent.repaint();
    if (self.isAlive())
        swapEnds();
}

// ---- TkPointAnimation

void TkPointAnimation::begin() {
    // The start is read from the control only here, when a run begins.
    if (isStartFromCurrent()) {
        m_start = animatedPoint();
        m_current = m_start;
    }
}

void TkPointAnimation::process(double progress) {
    const auto t = static_cast<float>(progress);
    m_current = {kwLib::vgInterpolateSingle(m_start.x, m_stop.x, t), kwLib::vgInterpolateSingle(m_start.y, m_stop.y, t)};
    setAnimatedPoint(m_current);
}

void TkPointAnimation::swapEnds() {
    if (isInverseOnFinish())
        std::swap(m_start, m_stop);
}

// ---- TSizeAnimation

TSizeAnimation::TSizeAnimation(kit::AnimationDriver& driver, kit::Control& parent) : TkPointAnimation(driver, parent) {
    setDuration(0.3);
}

kit::PointF TSizeAnimation::animatedPoint() const {
    return {parentControl().width(), parentControl().height()};
}

void TSizeAnimation::setAnimatedPoint(kit::PointF size) {
    kit::Control& parent = parentControl();
    // Only the width and height change; the position is kept.
    parent.setBounds(parent.x(), parent.y(), size.x, size.y);
}

// ---- TKPositionAnimation

TKPositionAnimation::TKPositionAnimation(kit::AnimationDriver& driver, kit::Control& parent)
    : TkPointAnimation(driver, parent) {
    setDuration(0.2);
}

kit::PointValue& TKPositionAnimation::animatedPosition() const {
    // A control inside a scroll box animates the box's scroll position instead, so the content
    // scrolls to it.
    if (auto* scrollBox = dynamic_cast<kit::ScrollBox*>(parentControl().parent()))
        return scrollBox->position();
    return parentControl().position();
}

kit::PointF TKPositionAnimation::animatedPoint() const {
    return animatedPosition().point();
}

void TKPositionAnimation::setAnimatedPoint(kit::PointF position) {
    animatedPosition().setPoint(position);
}

// ---- TKFloatAnimation

TKFloatAnimation::TKFloatAnimation(kit::AnimationDriver& driver, kit::meta::Object& parent, kit::AliveToken parentLife,
                                   std::string path)
    : kit::FloatAnimation(driver, parent, parentLife, std::move(path)), m_parentLife(parentLife) {}

void TKFloatAnimation::didFinish() {
    const kit::AliveToken self = m_life.token();
    const kit::AliveToken parentLife = m_parentLife;
    kit::meta::Object& parent = target();
    // The target may be a control, an effect, or neither; each cast selects the handling that
    // applies.
    auto* control = dynamic_cast<kit::Control*>(&parent);
    if (control && (m_hideOnFinish || control->opacity() <= 0))
        control->setVisible(false);
    // An effect hides its control only on hideOnFinish; its opacity is not consulted.
    if (auto* effect = dynamic_cast<kit::Effect*>(&parent); effect && m_hideOnFinish && effect->control())
        effect->control()->setVisible(false);
    kit::Animation::didFinish();
    if (control && parentLife.isAlive() && control->hasActiveEffects())
        control->repaint();
    if (self.isAlive() && m_inverseOnFinish) {
        const double start = startValue();
        setStartValue(stopValue());
        setStopValue(start);
    }
}

// ---- TFadeSlideTransitionEffect

const kit::meta::ClassInfo& TFadeSlideTransitionEffect::staticClass() noexcept {
    using namespace kit::meta;
    using T = TFadeSlideTransitionEffect;
    static constexpr PropInfo props[] = {
        prop<&T::direction, &T::setDirection>("Direction"),
        prop<&T::progress, &T::setProgress>("Progress"),
        prop<&T::slideSpacePercent, &T::setSlideSpacePercent>("SlideSpacePercent"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TFadeSlideTransitionEffect", &kit::Effect::staticClass, props};
    return info;
}

void TFadeSlideTransitionEffect::setDirection(std::string_view direction) {
    // An unchanged direction causes no repaint.
    if (direction == m_direction)
        return;
    m_direction = direction;
    repaintControl();
}

void TFadeSlideTransitionEffect::setProgress(float progress) {
    // NaN is ignored; other values are clamped, so 150 becomes 100.
    if (std::isnan(progress))
        return;
    progress = std::clamp(progress, 0.0f, 100.0f);
    if (progress == m_progress)
        return;
    m_progress = progress;
    repaintControl();
}

void TFadeSlideTransitionEffect::process(kit::Bitmap& bitmap, const kit::RectF&) {
    // From a percentage to 0–1.
    const float p = m_progress / 100;
    const auto w = static_cast<float>(bitmap.width());
    const auto h = static_cast<float>(bitmap.height());
    // Trimmed and compared case-insensitively; an unknown direction keeps the full-size target, so
    // the picture only fades.
    const std::string direction = kStrings::Trim(m_direction);
    kit::RectF target{0, 0, w, h};
    if (kit::meta::iequals(direction, "right"))
        target = {-p * w, 0, w - p * w, h};
    else if (kit::meta::iequals(direction, "left"))
        target = {p * w, 0, w + p * w, h};
    else if (kit::meta::iequals(direction, "top"))
        target = {0, -p * h, w, h - p * h};
    else if (kit::meta::iequals(direction, "bottom"))
        target = {0, p * h, w, h + p * h};
    // The opacity falls as the slide advances: 0.75 at p = 0.25, and at 100 percent the picture is
    // gone.
    EffectDrawing::redraw(bitmap, {0, 0, w, h}, target, 1 - p, kit::Sampling::Nearest);
}

void registerTransitions(TransitionRegistry& registry) {
    // Scenes name this transition "FadeSlide".
    registry.add<TFadeSlideTransitionEffect>("FadeSlide");
}

// ---- AniFlashIn

void AniFlashIn(kit::Control& control, bool fade, scene::SceneRuntime& runtime) {
    // Each processPending can run handlers that destroy the control, so the token is checked after
    // every step.
    const kit::AliveToken alive = control.token();
    control.setOpacity(0);
    control.setVisible(true);
    // Four steps, each flushed through the dispatcher so it is shown; the last leaves the control
    // at opacity 0.
    for (const float opacity : {1.0f, 0.0f, 1.0f, 0.0f}) {
        control.setOpacity(opacity);
        runtime.dispatcher.processPending();
        if (!alive.isAlive())
            return;
    }
    // Without fade, the control stays visible at opacity 0.
    if (!fade)
        return;
    auto& animation = control.addAnimation(
        std::make_unique<kit::FloatAnimation>(runtime.animations, control, control.token(), "Opacity"));
    // From the current opacity, 0, to 1 over 0.3.
    animation.setStopValue(1.0);
    animation.setDuration(0.3);
    animation.setStartFromCurrent(true);
    // The control owns the animation; it goes once it has run.
    animation.onFinish = [&control, &animation] { control.removeAnimation(animation); };
    animation.start();
}

} // namespace KAni
