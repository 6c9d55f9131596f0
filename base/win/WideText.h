// UTF-8 <-> UTF-16 at the edge of Windows API calls.
#pragma once

#include <string>
#include <string_view>

namespace Win {

std::wstring toWide(std::string_view utf8);
std::string fromWide(std::wstring_view wide);
// UTF-8 to the system's ANSI code page, for APIs that take 8-bit texts; "?" for what the code
// page cannot hold.
std::string toAnsi(std::string_view utf8);

// The text of GetLastError(), for log lines at the API edge.
std::string lastErrorText();

} // namespace Win
