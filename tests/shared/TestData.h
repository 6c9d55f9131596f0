// The committed files of tests/data, by name, as the program under test reaches them: by their
// Linux path natively, through Wine's drive Z: (the Linux root) under Wine.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

inline std::string TestDataFile(std::string_view name) {
    std::string path = std::string(LUMIVO_TEST_DATA) + "/" + std::string(name);
#ifdef _WIN32
    path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}
