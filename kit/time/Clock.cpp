#include "kit/time/Clock.h"

#include <chrono>

namespace kit {

std::int64_t SteadyClock::milliseconds() const {
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SteadyClock::seconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

const Clock& steadyClock() {
    static const SteadyClock clock;
    return clock;
}

} // namespace kit
