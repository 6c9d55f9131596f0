// Theme texts as the engine receives them on its command line and by command: an optional monitor
// index and "|" before a theme folder or a theme name below the themes folder ("1|D:\Walls\Sea").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ThemeText {

struct Target {
    int monitor = 0;
    std::string nameOrFolder; // trimmed
};

// The monitor is 0 without "|", and for an index that is not a number, negative or not below
// monitorCount.
Target Parse(std::string_view text, int monitorCount);
// The same, asking for the number of monitors only when the text names a monitor (counting them
// takes the system a while).
Target Parse(std::string_view text, const std::function<int()>& monitorCount);

// The theme text of a command-line argument that begins (in any case) with "loadtheme:" or
// "debugtheme:"; nothing for any other argument.
std::optional<std::string> FromArgument(std::string_view argument);

} // namespace ThemeText
