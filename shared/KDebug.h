// The diagnostic line writer, switched off in shipped builds.
#pragma once

#include <string_view>

namespace KDebug {

inline constexpr bool DebugLogEnabled = false;

// Sends "[date time]: text" to the log window when logging is enabled.
void klog(std::string_view text);

} // namespace KDebug
