// The widgets' plain default looks: the few colours every drawn widget takes its paint from.
#pragma once

#include "kit/base/Color.h"

namespace kit::palette {

inline constexpr AlphaColor kFace = MakeColor(240, 240, 240);       // panels, bars, headers
inline constexpr AlphaColor kFaceDark = MakeColor(225, 225, 225);   // tool and status bars
inline constexpr AlphaColor kFrame = MakeColor(172, 172, 172);      // outlines and separators
inline constexpr AlphaColor kText = MakeColor(0, 0, 0);
inline constexpr AlphaColor kAccent = MakeColor(0, 120, 215);       // the selected tab's mark
inline constexpr AlphaColor kSelectedFace = MakeColor(255, 255, 255);
inline constexpr AlphaColor kScrollTrack = MakeColor(0, 0, 0, 24);
inline constexpr AlphaColor kScrollThumb = MakeColor(0, 0, 0, 110);
inline constexpr AlphaColor kShapeFill = MakeColor(224, 224, 224);  // a new shape's fill
inline constexpr AlphaColor kShapeStroke = MakeColor(0, 0, 0);      // and its outline

} // namespace kit::palette
