// Monotonic time, injectable: the steady clock in programs, a manual clock in tests.
#pragma once

#include <cstdint>

namespace kit {

// Monotonic: never goes back. Readable from any thread.
class Clock {
public:
    virtual ~Clock() = default;

    virtual std::int64_t milliseconds() const = 0;
    virtual double seconds() const = 0;
};

// The system's steady clock, counted from an unspecified start.
class SteadyClock final : public Clock {
public:
    std::int64_t milliseconds() const override;
    double seconds() const override;
};

// The one steady clock, for code that takes a Clock and has no reason to make its own.
const Clock& steadyClock();

} // namespace kit
