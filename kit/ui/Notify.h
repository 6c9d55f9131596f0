// Whether a setter raises the events a user's change would: code that mirrors a stored value
// sets it quietly.
#pragma once

#include <cstdint>

namespace kit {

enum class Notify : std::uint8_t { No, Yes };

} // namespace kit
