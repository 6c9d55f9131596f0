// What the main function of every program of the system needs: its arguments and its message loop.
#pragma once

#include "base/win/MessageLoop.h"

#include <string>
#include <vector>

namespace Win::Program {

// The arguments after the program's path, split as every program of the system splits them
// (CommandLine::Split: quotes group, "\" is literal), so a quoted folder keeps its final "\"
// and a path with blanks never shifts them.
std::vector<std::string> Arguments();

} // namespace Win::Program
