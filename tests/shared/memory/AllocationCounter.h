// Counts the bytes this test program holds through operator new, on every thread, so a test can
// tell how much memory an operation needed at its peak (allocations of C libraries such as
// zlib's own state are not seen).
#pragma once

#include <cstddef>

namespace AllocationCounter {

// Starts a new measurement from the bytes held now.
void Reset();
// The most bytes held at once since Reset, above what was held at Reset.
std::size_t PeakSinceReset();

} // namespace AllocationCounter
