// The scene's own services (the light timers' tick and the delayed-command queue) made over a
// program's clock, timers, dispatcher and animation driver, and the SceneRuntime handing them out.
#pragma once

#include "scene/runtime/KTimer.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/runtime/SceneWorkers.h"

namespace scene {

// Made by main() (or the scene host) after the kit's services, which it borrows, and kept until
// every element, source and scene object made on runtime() is gone. Its end waits a little for
// the workers still running and leaves the rest to end alone, so that none posts to the
// dispatcher after it.
class SceneRuntimeOwner {
public:
    SceneRuntimeOwner(const kit::Clock& clock, kit::TimerService& timers, kit::Dispatcher& dispatcher,
                      kit::AnimationDriver& animations)
        : m_aniThread(timers, clock),
          m_delayCmds(timers, clock),
          m_workers(dispatcher),
          m_runtime{clock, timers, dispatcher, animations, m_aniThread, m_delayCmds, m_workers} {}
    SceneRuntimeOwner(const SceneRuntimeOwner&) = delete;
    SceneRuntimeOwner& operator=(const SceneRuntimeOwner&) = delete;

    SceneRuntime& runtime() { return m_runtime; }

private:
    KTimer::TAniThread m_aniThread;
    KTimer::TDelayCmdThread m_delayCmds;
    SceneWorkers m_workers;
    SceneRuntime m_runtime;
};

} // namespace scene
