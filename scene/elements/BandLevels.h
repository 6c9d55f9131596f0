// The spectrum's bands: the magnitude spectrum divided into bands spaced logarithmically from bin 1
// to bin 1024, and one level per band, as the visualizer's source and elements read them.
#pragma once

#include <span>

namespace uKdVisualizer {

// The last bin of band i of n, after the band that ended at previousEnd (0 before the first):
// 2 to the power 10 i / (n - 1), held below fftSize, at least one bin past previousEnd, and never
// past lastBin (the buffer's last index), so bands beyond the buffer are empty. A single band
// spans the whole range, bins 1 to 1024.
int BandEnd(int i, int n, int fftSize, int previousEnd, int lastBin);

// One value per entry of values, from the spectrum's bins 1 .. (bin 0, the constant component, is
// never read): the square root of each band's sum over log10 of its width + 10, times 1.7 times
// scale, less 4, within 1 .. scale (1 when scale is below 1, and for an empty band).
void BandValues(std::span<const float> spectrum, int fftSize, int scale, std::span<int> values);

} // namespace uKdVisualizer
