// The per-user autorun value (HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Run).
#pragma once

#include <string>
#include <string_view>

namespace Win::KRegistry {

// The Run data for a program: the quoted program path, and a space and the quoted parameter
// when one is given. Quoting keeps a path with blanks ("Program Files") from being split.
std::wstring AutoRunData(std::wstring_view programPath, std::wstring_view parameter);

// Enabling writes the value unless the present data already names the same command
// (case-insensitively, quoted or not); disabling deletes it. Errors are swallowed.
void RegAutoRun(std::string_view valueName, std::string_view programPath, bool enable,
                std::string_view parameter = {});

} // namespace Win::KRegistry
