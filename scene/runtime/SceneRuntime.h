// The services a scene runs on, made once by the program (or a test, with the manual clock and
// timer service) and outliving every element, source and scene object that is given them.
// A program makes one with SceneRuntimeOwner over its kit services; a test with ManualSceneRuntime.
#pragma once

#include "kit/anim/AnimationDriver.h"
#include "kit/time/Clock.h"
#include "kit/time/Dispatcher.h"
#include "kit/time/TimerService.h"

namespace KTimer {
class TAniThread;
class TDelayCmdThread;
} // namespace KTimer

namespace uKdDataSource {
struct SettingWindowServices;
} // namespace uKdDataSource

namespace SysProbes {
struct TSystemServices;
} // namespace SysProbes

namespace uKdVisualizer {
class TVisualizerServices;
} // namespace uKdVisualizer
namespace FileShell {
class TFileShell;
} // namespace FileShell

namespace scene {

class SceneWorkers;
class ShellPictures;

struct SceneRuntime {
    const kit::Clock& clock;
    kit::TimerService& timers;
    kit::Dispatcher& dispatcher;
    kit::AnimationDriver& animations;
    // The shared 10 ms tick of the light timers, and the delayed-command queue.
    KTimer::TAniThread& aniThread;
    KTimer::TDelayCmdThread& delayCmds;
    // The worker threads of fetches and searches, whose results reach the main thread only while
    // the runtime lives.
    SceneWorkers& workers;
    // The forms and dialogs the data sources' setting windows are made with; nullptr where no
    // window may open (a renderer, most tests).
    const uKdDataSource::SettingWindowServices* settingWindows = nullptr;
    // The machine's probes and system actions of the system-information, drive and shortcut
    // sources; nullptr where the program gives none (they then know nothing and do nothing).
    const SysProbes::TSystemServices* system = nullptr;
    // The spectrum visualizers' audio capture and shared source; set while the program's
    // TVisualizerServices lives, nullptr where it supplies no capture (no shared source then).
    uKdVisualizer::TVisualizerServices* visualizers = nullptr;
    // The shell's pictures of files and folders; nullptr where the program gives none (a target
    // then shows no picture of its own).
    const ShellPictures* shellPictures = nullptr;
    // The shell and file system the file and shortcut list boxes work on; nullptr where the
    // program gives none (they then list and move nothing).
    FileShell::TFileShell* fileShell = nullptr;
};

} // namespace scene
