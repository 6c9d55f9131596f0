#include "shared/win/Program.h"

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/CommandLine.h"
#include "base/win/WideText.h"

namespace Win::Program {

std::vector<std::string> Arguments() {
    std::vector<std::string> words = CommandLine::Split(fromWide(GetCommandLineW()));
    if (!words.empty())
        words.erase(words.begin());
    return words;
}

} // namespace Win::Program
