// The message loop every program of the system runs on its main thread, kit or not.
#pragma once

#include <functional>

namespace Win::Program {

// Dispatches the thread's messages until WM_QUIT; answers its exit code. A message the system
// fails to fetch is lost, not taken for the end. onIdle runs each time the queue has been
// emptied, before the loop sleeps.
int RunMessageLoop(const std::function<void()>& onIdle = {});

} // namespace Win::Program
