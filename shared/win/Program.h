// What the main function of every program of the system needs: its arguments and its message loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Win::Program {

// The arguments after the program's path, split as every program of the system splits them
// (CommandLine::Split: quotes group, "\" is literal), so a quoted folder keeps its final "\"
// and a path with blanks never shifts them.
std::vector<std::string> Arguments();

// Dispatches the thread's messages until WM_QUIT; answers its exit code. A message the system
// fails to fetch is lost, not taken for the end. onIdle runs each time the queue has been
// emptied, before the loop sleeps.
int RunMessageLoop(const std::function<void()>& onIdle = {});

} // namespace Win::Program
