// The widgets' plain default looks: the few colours every drawn widget takes its paint from.
#pragma once

#include "kit/base/Color.h"

namespace kit::palette {

// Surfaces and lines.
inline constexpr AlphaColor kFace = MakeColor(240, 240, 240);     // panels, bars, headers
inline constexpr AlphaColor kFaceDark = MakeColor(225, 225, 225); // tool and status bars, buttons
inline constexpr AlphaColor kFrame = MakeColor(172, 172, 172);    // outlines and separators
inline constexpr AlphaColor kText = MakeColor(0, 0, 0);
inline constexpr AlphaColor kAccent = MakeColor(0, 120, 215); // the selected tab's mark, the default button
inline constexpr AlphaColor kSelectedFace = MakeColor(255, 255, 255);
inline constexpr AlphaColor kBox = kSelectedFace; // check box, list and field

// Buttons.
inline constexpr AlphaColor kButtonFace = kFaceDark;
inline constexpr AlphaColor kButtonHover = MakeColor(229, 241, 251);
inline constexpr AlphaColor kButtonPressed = MakeColor(204, 228, 247);
inline constexpr AlphaColor kButtonFrame = kFrame;
inline constexpr AlphaColor kDefaultFrame = kAccent; // the default button's outline

// Marks, tracks and selection.
inline constexpr AlphaColor kMark = MakeColor(51, 51, 51);         // check mark, radio dot, spinner
inline constexpr AlphaColor kTrack = MakeColor(214, 214, 214);     // empty part of bars and switches
inline constexpr AlphaColor kSelection = MakeColor(204, 232, 255); // selected rows
inline constexpr AlphaColor kFocusFrame = MakeColor(0, 120, 215, 160);
inline constexpr AlphaColor kChecker = MakeColor(204, 204, 204); // dark squares behind colours

// Scroll bars and shapes.
inline constexpr AlphaColor kScrollTrack = MakeColor(0, 0, 0, 24);
inline constexpr AlphaColor kScrollThumb = MakeColor(0, 0, 0, 110);
inline constexpr AlphaColor kShapeFill = MakeColor(224, 224, 224); // a new shape's fill
inline constexpr AlphaColor kShapeStroke = MakeColor(0, 0, 0);     // and its outline

} // namespace kit::palette
