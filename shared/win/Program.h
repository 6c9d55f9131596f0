// What the main function of every program of the system needs: its arguments and its message loop.
#pragma once

#include <string>
#include <vector>

namespace Win::Program {

// The arguments after the program's path, split by the system's rule (quotes group, "\" is
// literal), so a path with blanks never shifts them.
std::vector<std::string> Arguments();

// Dispatches the thread's messages until WM_QUIT; answers its exit code.
int RunMessageLoop();

} // namespace Win::Program
