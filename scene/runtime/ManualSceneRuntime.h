// Everything a scene runs on, over a manual clock, for tests: time moves only with advance().
#pragma once

#include "scene/runtime/SceneRuntimeOwner.h"

#include "kit/anim/AnimationDriver.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"

#include <cstdint>

namespace scene {

//     scene::ManualSceneRuntime rt;
//     KTimer::TKTimer timer(rt.runtime().aniThread);
//     rt.advance(100); // fires every tick, timer and animation frame due on the way
struct ManualSceneRuntime {
    explicit ManualSceneRuntime(std::int64_t startMs = 0)
        : clock(startMs), timers(clock), dispatcher(timers), animations(timers, clock),
          owner(clock, timers, dispatcher, animations) {}
    ManualSceneRuntime(const ManualSceneRuntime&) = delete;
    ManualSceneRuntime& operator=(const ManualSceneRuntime&) = delete;

    SceneRuntime& runtime() { return owner.runtime(); }
    void advance(std::int64_t ms) { timers.advance(ms); }

    kit::ManualClock clock;
    kit::ManualTimerService timers;
    kit::ManualDispatcher dispatcher;
    kit::AnimationDriver animations;
    SceneRuntimeOwner owner;
};

} // namespace scene
