// The default looks of the combos and their drop-down lists, beside the shared palette's colours.
#pragma once

#include "kit/widgets/Palette.h"

namespace kit::palette {

inline constexpr AlphaColor kField = MakeColor(255, 255, 255);   // a combo's face and its list
inline constexpr AlphaColor kHighlight = MakeColor(0, 120, 215); // the list's highlighted row
inline constexpr AlphaColor kHighlightText = MakeColor(255, 255, 255);
inline constexpr AlphaColor kArrow = MakeColor(96, 96, 96); // the drop-down mark

} // namespace kit::palette
