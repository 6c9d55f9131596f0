// Whether a setter tells the widget's change handler: code that mirrors a stored value sets it quietly.
#pragma once

#include <cstdint>

namespace kit {

enum class Notify : std::uint8_t { Yes, No };

} // namespace kit
