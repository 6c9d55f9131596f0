// Reading a received WM_COPYDATA message: every receiver of the system's text channel calls
// these, so the payload is always read within its byte count and split by one rule.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/CommandText.h"

#include <optional>
#include <string_view>

namespace Win::CopyData {

// The payload bytes (exactly cbData of them); valid only while the message is handled.
std::string_view Payload(const COPYDATASTRUCT& data);

// The command of a WM_COPYDATA message's lParam; nothing for an empty text or a null pointer.
std::optional<CommandText::Command> ReadCopyData(LPARAM lParam);

} // namespace Win::CopyData
