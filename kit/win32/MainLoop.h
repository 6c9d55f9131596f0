// The program's main loop: the main thread's messages (and with them the dispatcher's tasks and
// the timers' ticks) until the program quits.
#pragma once

#include <functional>

namespace kit::win32 {

// Runs until quitMainLoop, and answers the exit code it gave. onIdle runs each time the loop has
// handled everything queued, before it sleeps. A message the system fails to fetch is lost, not
// taken for the end.
int runMainLoop(const std::function<void()>& onIdle = {});
// Main thread: ends the main loop with this exit code once the current message has been handled,
// also when asked from inside a nested loop (a pump, a modal form).
void quitMainLoop(int exitCode);

} // namespace kit::win32
