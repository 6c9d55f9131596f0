// Native stand-in: there is no log window, so lines go to the standard error stream.
#include "base/KDebug.h"

#include <ctime>
#include <iostream>

namespace KDebug {

std::string LocalDateTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64] = {};
    std::strftime(buffer, sizeof buffer, "%x %X", &local);
    return buffer;
}

void SendLogLine(std::string line) {
    std::clog << line << '\n';
}

} // namespace KDebug
