// The diagnostic line writer, switched off in shipped builds.
#pragma once

#include <string>
#include <string_view>

namespace KDebug {

inline constexpr bool DebugLogEnabled = false;

// Sends "[date time]: text" to the log window when logging is enabled.
void klog(std::string_view text);

// The window class of the log viewer the lines are sent to.
inline constexpr std::string_view kLogWindowClass = "TfrmDravikLog";

// "[" + dateTime + "]: " + text.
std::string FormatLogLine(std::string_view dateTime, std::string_view text);
// The current local date and time in the user's short format.
std::string LocalDateTimeText();
// Sends line to the log window as a WM_COPYDATA text from a short-lived thread; returns at once.
void SendLogLine(std::string line);

} // namespace KDebug
