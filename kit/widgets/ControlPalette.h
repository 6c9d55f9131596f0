// The default looks of the input widgets (buttons, toggles, bars, lists): their colours beside the
// shared palette's.
#pragma once

#include "kit/widgets/Palette.h"

namespace kit::palette {

inline constexpr AlphaColor kButtonFace = MakeColor(225, 225, 225);
inline constexpr AlphaColor kButtonHover = MakeColor(229, 241, 251);
inline constexpr AlphaColor kButtonPressed = MakeColor(204, 228, 247);
inline constexpr AlphaColor kButtonFrame = MakeColor(173, 173, 173);
inline constexpr AlphaColor kDefaultFrame = MakeColor(0, 120, 215); // the default button's outline
inline constexpr AlphaColor kBox = MakeColor(255, 255, 255);        // check box, list and field
inline constexpr AlphaColor kMark = MakeColor(51, 51, 51);          // check mark, radio dot, spinner
inline constexpr AlphaColor kTrack = MakeColor(214, 214, 214);      // empty part of bars and switches
inline constexpr AlphaColor kSelection = MakeColor(204, 232, 255);  // selected rows
inline constexpr AlphaColor kFocusFrame = MakeColor(0, 120, 215, 160);
inline constexpr AlphaColor kChecker = MakeColor(204, 204, 204); // dark squares behind colours

} // namespace kit::palette
