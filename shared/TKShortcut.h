// One shortcut or shell link: what the dock stores and the file helpers fill in.
#pragma once

#include <cstdint>
#include <string>

struct TKShortcut {
    std::string name;
    std::string path; // the target
    std::string arguments;
    std::string iconLocation;
    std::string workingDirectory;
    std::string description;
    std::uint16_t hotkey = 0;
    std::int32_t ShowCmd = 1; // a Windows show command; 1 is a normal window
};
