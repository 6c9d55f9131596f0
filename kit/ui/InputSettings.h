// The system's double-click limits, against which the router measures a second press.
#pragma once

#include <cstdint>

namespace kit {

// The backend fills these from the system (its double-click time and rectangle, converted to
// dips); the defaults are the system's own defaults.
struct InputSettings {
    // The most time from one press to the next of the same button that still makes a double click.
    std::int64_t doubleClickMs = 500;
    // The second press must lie in a rectangle of this size centred on the first, edges included.
    float doubleClickWidth = 4;
    float doubleClickHeight = 4;
};

} // namespace kit
