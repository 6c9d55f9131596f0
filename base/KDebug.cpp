/*
 * Formats a log line with the local time and passes it to the platform sender; nothing runs while
 * DebugLogEnabled is false.
 */
#include "base/KDebug.h"

namespace KDebug {

std::string FormatLogLine(std::string_view dateTime, std::string_view text) {
    std::string line;
    line.reserve(dateTime.size() + text.size() + 3);
    return line.append("[").append(dateTime).append("]: ").append(text);
}

void klog(std::string_view text) {
    if (!DebugLogEnabled)
        return;
    SendLogLine(FormatLogLine(LocalDateTimeText(), text));
}

} // namespace KDebug
