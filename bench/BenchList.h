// The core's benchmark list: a wallpaper browser's 1000 cards of twelve parts each (a rounded
// card, a 258 x 146 picture, a caption, buttons) in rows of four, shared by the benchmarks.
#pragma once

#include "kit/gfx/Bitmap.h"
#include "kit/ui/Control.h"

#include <vector>

namespace benchlist {

// The eight pictures the cards share.
std::vector<kit::Bitmap> makePictures();

// Adds to parent a list that fills it (Align Client, clipping) with its content scrolled to the
// middle: list > content > rows > items. pictures must outlive the list.
kit::Control& addList(kit::Control& parent, const std::vector<kit::Bitmap>& pictures);

} // namespace benchlist
