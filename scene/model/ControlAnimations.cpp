// The animating routines of the visual commands: each animation is made on first use, owned by the
// element and reused; a new command of the same kind stops the running one where it is and goes
// on from there. Without a visible element or a duration the end value is set at once.
#include "scene/model/KControlBase.h"

#include "scene/elements/uKDControls.h"
#include "scene/runtime/SceneRuntime.h"
#include "shared/KRtti.h"
#include "shared/kStrings.h"

#include "kit/meta/Reflection.h"
#include "kit/widgets/ScrollBox.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace UKObject {

namespace {

// Beyond the animation's own time, what a "wait" allows for a busy machine.
constexpr std::int64_t kWaitMarginMs = 2000;

// The transition effects a scene may name, by style ("FadeSlide").
const KAni::TransitionRegistry& Transitions() {
    // Built on first use and kept for the life of the program, so each lookup by style reuses one
    // registry.
    static const KAni::TransitionRegistry registry = [] {
        KAni::TransitionRegistry r;
        KAni::registerTransitions(r);
        return r;
    }();
    return registry;
}

// The style a transition effect was made for: its class name without "T" and "TransitionEffect".
std::string_view TransitionStyle(const kit::Effect& effect) {
    // Example: a class named "TFadeSlideTransitionEffect" yields "FadeSlide", which is what the
    // scene names and what prepareTransition compares case-insensitively.
    std::string_view name = effect.classInfo().name;
    if (name.starts_with('T'))
        name.remove_prefix(1);
    if (name.ends_with("TransitionEffect"))
        name.remove_suffix(std::string_view("TransitionEffect").size());
    return name;
}

bool IsFade(std::string_view style) {
    return kStrings::eq(style, "fade") || kStrings::eq(style, "flashFade");
}

// A running reused animation stops where it is, without its finish steps.
void StopWhereItIs(kit::Animation& ani) {
    // The finish step is cleared first, because stopping a running animation could otherwise run
    // the old command's finish step (hiding, recording a design value) on top of the new command.
    ani.onFinish = nullptr;
    if (auto* point = dynamic_cast<KAni::TkAnimation*>(&ani))
        point->setHideOnFinish(false);
    if (auto* value = dynamic_cast<KAni::TKFloatAnimation*>(&ani))
        value->setHideOnFinish(false);
    if (ani.isRunning())
        ani.stopAtCurrent();
}

// Hide and inverse on finish are set on each command, because the animation is reused and would
// otherwise keep the previous command's choices.
template <class Ani> void ApplyEnds(Ani& ani, const TAniParams& p) {
    ani.setHideOnFinish(p.hideOnFinish);
    ani.setInverseOnFinish(p.inverseOnFinish);
}

} // namespace

// A running animation of the kind stops where it is, also before a value set at once, which it
// would otherwise go on to overwrite.
void KControlBase::stopReused(kit::Animation* ani) {
    if (ani)
        StopWhereItIs(*ani);
}

bool KControlBase::isShown(const TAniParams& p) const {
    // An element that cannot be seen, or a duration of zero or less, makes every animating routine
    // set the end value at once instead.
    return con->isVisible() && con->opacity() != 0 && p.duration > 0;
}

void KControlBase::recordDesign(std::string_view path, float scaledValue) {
    // Only a property kept as a scaled design value is recorded, and it is stored unscaled so that
    // it holds at any window scale.
    if (ScaleValue(path))
        SetScaleValue(path, conUnScale(scaledValue));
}

void KControlBase::startAnimation(kit::Animation& ani, const TAniParams& p) {
    ani.setDuration(p.duration);
    ani.setDelay(0);
    // Out-of-range numbers are clamped to the nearest valid one: -1 becomes 0 and 5 becomes 2.
    ani.setAnimationType(static_cast<kit::AnimationType>(std::clamp(p.animationType, 0, 2)));
    ani.setInterpolation(static_cast<kit::Interpolation>(
        std::clamp(p.interpolation, 0, static_cast<int>(kit::Interpolation::Bounce))));
    ani.setLoop(p.loop);
    ani.setAutoReverse(p.autoReverse);
    ani.setInverse(p.inverse);
    ani.start();
    // A looping animation never ends: waiting for it would hang the caller.
    if (!p.wait || p.loop)
        return;
    // Copies of the alive tokens are taken before yielding, because other work runs during the
    // wait and may destroy the element or this model.
    const kit::AliveToken element = m_conAlive;
    const kit::AliveToken self = m_life.token();
    const double runs = p.autoReverse ? 2 : 1;
    // A second run is allowed for autoReverse. Example: duration 1.5 with autoReverse gives
    // ceil(1.5*2*1000) = 3000, plus the 2000 margin, so the bound is 5000 ms.
    const auto boundMs = static_cast<std::int64_t>(std::ceil(p.duration * runs * 1000)) + kWaitMarginMs;
    // The alive checks come first in the condition, so the animation is not touched once the
    // element or model has gone.
    Runtime().dispatcher.yieldUntil([&] { return !element.isAlive() || !self.isAlive() || !ani.isRunning(); },
                                    boundMs);
}

void KControlBase::moveTo(const TAniParams& p, kit::PointF target) {
    stopReused(moveAni);
    if (!isShown(p)) {
        // Set at once, the width and height are kept, and the new position is recorded as design
        // values right away, because there is no finish step.
        con->setBounds(target.x, target.y, con->width(), con->height());
        recordDesign("Position.X", con->x());
        recordDesign("Position.Y", con->y());
        return;
    }
    if (!moveAni)
        moveAni = &con->addAnimation(std::make_unique<KAni::TKPositionAnimation>(Runtime().animations, *con));
    // The finish step is set again on each call, because stopReused cleared it. When the animation
    // ends, the reached position is recorded.
    moveAni->onFinish = [this] {
        recordDesign("Position.X", con->x());
        recordDesign("Position.Y", con->y());
    };
    // Starting from the current value lets a new command continue from wherever the stopped
    // animation left the element.
    moveAni->setStartFromCurrent(true);
    moveAni->setStopValue(target);
    ApplyEnds(*moveAni, p);
    startAnimation(*moveAni, p);
}

void KControlBase::resizeTo(const TAniParams& p, kit::SizeF target) {
    stopReused(sizeAni);
    if (!isShown(p)) {
        // Only the size changes, and it is recorded at once. The animated path records it in its
        // finish step.
        con->setBounds(con->x(), con->y(), target.width, target.height);
        recordDesign("width", con->width());
        recordDesign("height", con->height());
        return;
    }
    if (!sizeAni)
        sizeAni = &con->addAnimation(std::make_unique<KAni::TSizeAnimation>(Runtime().animations, *con));
    sizeAni->onFinish = [this] {
        recordDesign("width", con->width());
        recordDesign("height", con->height());
    };
    sizeAni->setStartFromCurrent(true);
    sizeAni->setStopValue({target.width, target.height});
    ApplyEnds(*sizeAni, p);
    startAnimation(*sizeAni, p);
}

void KControlBase::rotateTo(const TAniParams& p, float angle) {
    stopReused(rotateAni);
    if (!isShown(p)) {
        // Rotation is never recorded as a design value, so this routine has no finish step.
        con->setRotationAngle(angle);
        return;
    }
    if (!rotateAni) {
        // For an element inside a ScrollBox, the animation path goes through "Parent". Which path
        // is used is fixed when the animation is first made.
        const bool scrollBox = dynamic_cast<kit::ScrollBox*>(con) != nullptr;
        rotateAni = &con->addAnimation(std::make_unique<KAni::TKFloatAnimation>(
            Runtime().animations, *con, con->token(), scrollBox ? "Parent.RotationAngle" : "RotationAngle"));
    }
    rotateAni->setStartFromCurrent(true);
    rotateAni->setStopValue(angle);
    ApplyEnds(*rotateAni, p);
    startAnimation(*rotateAni, p);
}

// The scale effect already used, else the first loaded one, else a new one of its own.
KEffects::TScaleEffect& KControlBase::scaleEffect() {
    if (scaleEff)
        return *scaleEff;
    // Of the effects loaded from the scene, the first scale effect is taken and cached, so later
    // calls skip the search.
    for (kit::Effect* effect : efList)
        if (auto* scale = dynamic_cast<KEffects::TScaleEffect*>(effect))
            return *(scaleEff = scale);
    auto made = std::make_unique<KEffects::TScaleEffect>();
    // A scale effect made here starts disabled, so it changes nothing until scaleTo enables it.
    made->setEnabled(false);
    return *(scaleEff = &con->addEffect(std::move(made)));
}

void KControlBase::scaleTo(const TAniParams& p, int direction, float size) {
    KEffects::TScaleEffect& effect = scaleEffect();
    // A direction outside the named range is ignored, and the effect keeps its previous direction.
    if (direction >= 0 && direction < static_cast<int>(KEffects::kScaleDirectionNames.size()))
        effect.setDirection(static_cast<KEffects::TScaleDirection>(direction));
    stopReused(scaleAni);
    // The effect is enabled on both paths, so a size set at once takes effect too.
    effect.setEnabled(true);
    if (!isShown(p)) {
        effect.setSize(size);
        return;
    }
    // The animation targets the cached effect's "Size". freeLoadedEffects drops scaleAni along
    // with the effect, so the animation does not outlive its target.
    if (!scaleAni)
        scaleAni = &con->addAnimation(
            std::make_unique<KAni::TKFloatAnimation>(Runtime().animations, effect, con->token(), "Size"));
    scaleAni->setStartFromCurrent(true);
    scaleAni->setStopValue(size);
    ApplyEnds(*scaleAni, p);
    startAnimation(*scaleAni, p);
}

void KControlBase::flip3dTo(const TAniParams& p, bool aboutY, float angle) {
    auto* layer = dynamic_cast<uKDControls::TKdLayer3D*>(con);
    // Only 3D layers can flip. For other elements the command does nothing.
    if (!layer)
        return;
    stopReused(flip3dAni);
    if (!isShown(p)) {
        aboutY ? layer->rotation3D().setY(angle) : layer->rotation3D().setX(angle);
        return;
    }
    if (!flip3dAni)
        flip3dAni = &con->addAnimation(std::make_unique<KAni::TKFloatAnimation>(
            Runtime().animations, layer->Content(), con->token(), "RotationAngle.X"));
    // One animation serves both axes, so the path is chosen again on each call. The path given at
    // creation matters only until this line.
    flip3dAni->setPath(aboutY ? "RotationAngle.Y" : "RotationAngle.X");
    flip3dAni->setStartFromCurrent(true);
    flip3dAni->setStopValue(angle);
    ApplyEnds(*flip3dAni, p);
    startAnimation(*flip3dAni, p);
}

void KControlBase::moveZTo(const TAniParams& p, float depth) {
    auto* layer = dynamic_cast<uKDControls::TKdLayer3D*>(con);
    // Only 3D layers have depth. For other elements the command does nothing.
    if (!layer)
        return;
    stopReused(moveZAni);
    if (!isShown(p)) {
        layer->setZAxis(depth);
        return;
    }
    if (!moveZAni)
        moveZAni = &con->addAnimation(
            std::make_unique<KAni::TKFloatAnimation>(Runtime().animations, *layer, con->token(), "Z_axis"));
    moveZAni->setStartFromCurrent(true);
    moveZAni->setStopValue(depth);
    ApplyEnds(*moveZAni, p);
    startAnimation(*moveZAni, p);
}

void KControlBase::customAniTo(const TAniParams& p, std::string_view path, float stopValue) {
    stopReused(customAni);
    if (!isShown(p)) {
        // A scaled property gets the number as its design value. If the path is not scaled, or the
        // design value is refused, the raw number is set on the property through RTTI.
        if (!ScaleValue(path) || !SetScaleValue(path, conUnScale(stopValue)))
            KRtti::KSetPropValue(con, path, kit::meta::Value{static_cast<double>(stopValue)});
        return;
    }
    if (!customAni)
        customAni = &con->addAnimation(
            std::make_unique<KAni::TKFloatAnimation>(Runtime().animations, *con, con->token(), std::string(path)));
    // One animation serves every custom path, so the path is replaced on each call.
    customAni->setPath(std::string(path));
    customAni->onFinish = [this] {
        // The reached value is read back from the property, and only a double value is recorded as
        // a design value.
        const std::optional<kit::meta::Value> now = KRtti::KGetPropValue(con, customAni->path());
        if (const auto* value = now ? std::get_if<double>(&*now) : nullptr)
            recordDesign(customAni->path(), static_cast<float>(*value));
    };
    customAni->setStartFromCurrent(true);
    customAni->setStopValue(stopValue);
    ApplyEnds(*customAni, p);
    startAnimation(*customAni, p);
}

// --- Show and hide with a fade or a transition effect

// The transition effect of the style, made when the current one is of another style. False for a
// style that names no transition we draw; the element is then left as it was.
bool KControlBase::prepareTransition(std::string_view style) {
    // An effect of the same style, ignoring case, is kept together with its current progress.
    if (transitionEffect && kit::meta::iequals(TransitionStyle(*transitionEffect), style))
        return true;
    std::unique_ptr<kit::Effect> made = Transitions().create(style);
    // An unknown style returns before anything is removed, so the current effect stays in place.
    if (!made)
        return false;
    if (transitionEffect) {
        // A fade animation bound to the old effect is removed before that effect, since it
        // animates it.
        if (fadeAni && m_fadeTarget == transitionEffect) {
            StopWhereItIs(*fadeAni);
            con->removeAnimation(*std::exchange(fadeAni, nullptr));
        }
        con->removeEffect(*transitionEffect);
    }
    transitionEffect = &con->addEffect(std::move(made));
    return true;
}

// The fade animation made again only when it is to animate another object (the element or the
// transition effect); a running one stops where it is.
KAni::TKFloatAnimation& KControlBase::fadeAnimation(kit::meta::Object& target) {
    // The animation is bound to its target when made, so animating another object needs a new one.
    if (fadeAni && m_fadeTarget != &target) {
        StopWhereItIs(*fadeAni);
        con->removeAnimation(*std::exchange(fadeAni, nullptr));
    }
    if (!fadeAni) {
        fadeAni = &con->addAnimation(
            std::make_unique<KAni::TKFloatAnimation>(Runtime().animations, target, con->token(), "Opacity"));
        m_fadeTarget = &target;
    }
    // A running fade is stopped on each request, also when the animation is reused.
    StopWhereItIs(*fadeAni);
    return *fadeAni;
}

bool KControlBase::changeVisible(std::string_view style, std::string_view mode, const TAniParams& p) {
    const bool fade = IsFade(style);
    if (!fade && !prepareTransition(style))
        return false;
    // A fade animates the element itself. Any other style animates the transition effect that
    // prepareTransition has just ensured.
    KAni::TKFloatAnimation& ani = fadeAnimation(fade ? static_cast<kit::meta::Object&>(*con) : *transitionEffect);
    ani.setTransitionEffectStyle(style);
    if (fade) {
        // Inside a ScrollBox the fade works through the parent's opacity.
        ani.setPath(dynamic_cast<kit::ScrollBox*>(con->parent()) ? "Parent.Opacity" : "Opacity");
        // A transition left hiding the element would keep it hidden through the fade.
        if (transitionEffect)
            transitionEffect->setEnabled(false);
    } else {
        ani.setPath("Progress");
        transitionEffect->setEnabled(true);
    }
    // Hiding at the end is done by fadeFinished, not by hide-on-finish, which is never applied to
    // this animation.
    ani.onFinish = [this] { fadeFinished(); };
    const std::optional<std::pair<float, float>> ends = fade ? fadeEnds(mode) : transitionEnds(mode);
    // Nothing to animate still counts as handled: the ends routines have already set the element's
    // final state.
    if (!ends)
        return true;
    TAniParams run = p;
    // A fade shows when it heads to opacity 1. A transition shows when it heads to progress 0.
    const bool showing = fade ? ends->second == 1 : ends->second == 0;
    if (kStrings::eq(style, "flashFade")) {
        if (!showing) {
            // A flashFade hide lasts at most 0.2 s: a requested 1 s becomes 0.2 s, and 0.1 s stays
            // 0.1 s.
            run.duration = std::min(run.duration, 0.2f);
        } else {
            const kit::AliveToken self = m_life.token();
            KAni::AniFlashIn(*con, false, Runtime());
            // The flash may give other work a turn, so the model and element are checked again
            // before going on.
            if (!self.isAlive() || !Con())
                return true;
        }
    }
    // Remembered for the next toggle, which then heads the other way.
    m_fadeHeadsForShow = showing;
    // Starting from the current value is switched off, so the animation runs from the fixed start
    // value the ends routine chose.
    ani.setStartFromCurrent(false);
    ani.setStartValue(ends->first);
    ani.setStopValue(ends->second);
    ani.setInverseOnFinish(p.inverseOnFinish);
    startAnimation(ani, run);
    return true;
}

// Opacity from and to for a fade; nothing when the element is left as it is.
std::optional<std::pair<float, float>> KControlBase::fadeEnds(std::string_view mode) {
    const bool visible = con->isVisible();
    const float opacity = con->opacity();
    if (kStrings::eq(mode, "show")) {
        // Already fully shown, so there is nothing to animate.
        if (visible && opacity >= 1)
            return std::nullopt;
        if (!visible) {
            // A hidden element is first made visible at opacity 0, so the fade grows out of
            // nothing.
            con->setOpacity(0);
            con->setVisible(true);
        }
        return std::pair{0.0f, 1.0f};
    }
    if (kStrings::eq(mode, "hide")) {
        if (!visible) {
            // Already hidden. Opacity is zeroed so that a later show fades in from nothing.
            con->setOpacity(0);
            return std::nullopt;
        }
        if (opacity == 0) {
            // Fully transparent but still visible, so it is only made invisible.
            con->setVisible(false);
            return std::nullopt;
        }
        return std::pair{1.0f, 0.0f};
    }
    if (!visible) {
        con->setOpacity(0);
        con->setVisible(true);
        return std::pair{0.0f, 1.0f};
    }
    if (opacity == 0)
        return std::pair{0.0f, 1.0f};
    // A toggle from part opacity reverses the last direction: a fade heading for show is turned
    // into a hide from 1, and a fade heading for hide is turned into a show from 0.
    if (opacity >= 1 || m_fadeHeadsForShow)
        return std::pair{1.0f, 0.0f};
    return std::pair{0.0f, 1.0f};
}

// Progress from and to for a transition (0 shows the element, 100 hides it).
std::optional<std::pair<float, float>> KControlBase::transitionEnds(std::string_view mode) {
    const bool visible = con->isVisible();
    const auto progress = [this] {
        const std::optional<kit::meta::Value> now = KRtti::KGetPropValue(transitionEffect, "Progress");
        const auto* value = now ? std::get_if<double>(&*now) : nullptr;
        return value ? static_cast<float>(*value) : 0.0f;
    };
    if (kStrings::eq(mode, "show")) {
        if (!visible) {
            // A transition does the hiding, so the element is made fully opaque before it is
            // shown.
            con->setOpacity(1);
            con->setVisible(true);
        }
        return std::pair{100.0f, 0.0f};
    }
    if (kStrings::eq(mode, "hide")) {
        if (!visible)
            return std::nullopt;
        if (con->opacity() == 0) {
            con->setVisible(false);
            // Opacity is restored to 1 while the element is hidden, so a later transition show is
            // not held back by it.
            con->setOpacity(1);
            return std::nullopt;
        }
        return std::pair{0.0f, 100.0f};
    }
    if (!visible) {
        // Progress is put at 100 first, so the element becomes visible already fully covered, and
        // the transition then reveals it.
        KRtti::KSetPropValue(transitionEffect, "Progress", kit::meta::Value{100.0});
        con->setVisible(true);
        return std::pair{100.0f, 0.0f};
    }
    // Example: progress 40 after a hide began (not heading for show) gives 40 → 0, so it turns
    // back to showing from where it is.
    if (progress() < 100 && !m_fadeHeadsForShow)
        return std::pair{progress(), 0.0f};
    return std::pair{progress(), 100.0f};
}

bool KControlBase::stopFade() {
    if (!fadeAni || !fadeAni->isRunning())
        return false;
    StopWhereItIs(*fadeAni);
    // True only when a fade of the element itself was stopped, which leaves part opacity for
    // showAtOnce to restore. A stopped transition gives false.
    return m_fadeTarget == con;
}

// A fade that ended at opacity 0, or a transition that ended fully hidden, hides the element.
void KControlBase::fadeFinished() {
    // The element may have gone by the time the finish step runs.
    if (!fadeAni || !Con())
        return;
    if (IsFade(fadeAni->transitionEffectStyle())) {
        if (con->opacity() == 0)
            con->setVisible(false);
    } else if (fadeAni->stopValue() == 100) {
        con->setVisible(false);
    }
}

// --- Any float property, for callers of the model

void KControlBase::AnimateFloat(std::string_view path, float stopValue, float duration, int animationType,
                                int interpolation, float delay, bool hideOnFinish, bool inverseOnFinish) {
    if (KAni::TKFloatAnimation* ani = startFloatAnimation(path, stopValue, duration, animationType, interpolation,
                                                          delay, hideOnFinish, inverseOnFinish))
        ani->onFinish = [this, ani] { forgetFloatAnimation(*ani); };
}

void KControlBase::AnimateFloatWait(std::string_view path, float stopValue, float duration, int animationType,
                                    int interpolation, float delay, bool hideOnFinish, bool inverseOnFinish) {
    KAni::TKFloatAnimation* ani = startFloatAnimation(path, stopValue, duration, animationType, interpolation,
                                                      delay, hideOnFinish, inverseOnFinish);
    if (!ani)
        return;
    const kit::AliveToken element = m_conAlive;
    const kit::AliveToken self = m_life.token();
    // Negative times count as zero. Example: duration 0.5 and delay 0.25 give 750 + 2000 = 2750
    // ms.
    const auto boundMs = static_cast<std::int64_t>(std::ceil((std::max(duration, 0.0f) + std::max(delay, 0.0f)) * 1000)) +
                         kWaitMarginMs;
    Runtime().dispatcher.yieldUntil([&] { return !element.isAlive() || !self.isAlive() || !ani->isRunning(); },
                                    boundMs);
    // If the element or model went during the wait, nothing else is touched.
    if (!element.isAlive() || !self.isAlive())
        return;
    // Reached both at the end and at the time bound. In either case the animation is removed.
    forgetFloatAnimation(*ani);
    // Hiding is applied here too, because this path has no finish step of its own.
    if (hideOnFinish)
        con->setVisible(false);
}

KAni::TKFloatAnimation* KControlBase::startFloatAnimation(std::string_view path, float stopValue, float duration,
                                                          int animationType, int interpolation, float delay,
                                                          bool hideOnFinish, bool inverseOnFinish) {
    if (!Con())
        return nullptr;
    // The list is copied because forgetFloatAnimation erases from it. Animations on the same path,
    // ignoring case, are stopped and removed, so two never drive one property.
    for (KAni::TKFloatAnimation* running : std::vector(m_floatAnis))
        if (kit::meta::iequals(running->path(), path)) {
            StopWhereItIs(*running);
            forgetFloatAnimation(*running);
        }
    // Unlike the command animations, a new animation is made on each call and tracked in
    // m_floatAnis until it is removed.
    auto& ani = con->addAnimation(
        std::make_unique<KAni::TKFloatAnimation>(Runtime().animations, *con, con->token(), std::string(path)));
    m_floatAnis.push_back(&ani);
    ani.setStartFromCurrent(true);
    ani.setStopValue(stopValue);
    ani.setDuration(duration);
    ani.setDelay(delay);
    ani.setAnimationType(static_cast<kit::AnimationType>(std::clamp(animationType, 0, 2)));
    ani.setInterpolation(
        static_cast<kit::Interpolation>(std::clamp(interpolation, 0, static_cast<int>(kit::Interpolation::Bounce))));
    ani.setHideOnFinish(hideOnFinish);
    ani.setInverseOnFinish(inverseOnFinish);
    ani.start();
    return &ani;
}

void KControlBase::forgetFloatAnimation(KAni::TKFloatAnimation& ani) {
    std::erase(m_floatAnis, &ani);
    con->removeAnimation(ani);
}

// The reused animations go with the model: their finish steps would reach it.
void KControlBase::stopAnimations() {
    // Stopping clears each finish step before the animation is removed from the element.
    kit::Animation* const reused[] = {fadeAni, flip3dAni, moveZAni, rotateAni, moveAni, scaleAni, customAni, sizeAni};
    for (kit::Animation* ani : reused)
        if (ani) {
            StopWhereItIs(*ani);
            con->removeAnimation(*ani);
        }
    // The list is copied because each removal erases from it.
    for (KAni::TKFloatAnimation* ani : std::vector(m_floatAnis))
        forgetFloatAnimation(*ani);
}

} // namespace UKObject
