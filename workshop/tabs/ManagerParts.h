// What the manager's tabs build their controls from: the sizes they share and the tool bar
// buttons, each placed with the manager's margins, and its one-shot timers.
#pragma once

#include "kit/time/Timer.h"
#include "kit/ui/Control.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace kit {
class SpeedButton;
}

namespace Lumivo::ManagerParts {

// Four columns of cards fill the window's width.
constexpr float kCardWidth = 258;
constexpr float kCardHeight = 146;
constexpr float kToolBarHeight = 40;
constexpr float kRowHeight = 30;
constexpr float kButtonSize = 28;
constexpr std::int64_t kSearchDelayMs = 500; // a search runs once typing paused this long

constexpr kit::Insets kMargins = {4, 5, 4, 5};

// A tool bar without margins of its own: its controls' margins line it up with the list below.
kit::Control& toolBar(kit::Control& page, std::string_view name);

kit::SpeedButton& button(kit::Control& parent, std::string_view name, kit::Align align, std::string_view text,
                         float width = kButtonSize);

// The glyph of that name, or the letter while the program has no pictures (tests without them).
kit::SpeedButton& pictureButton(kit::Control& parent, std::string_view name, kit::Align align,
                                std::string_view glyph, std::string_view letter);

// A one-shot timer: it stops itself before its work runs.
void oneShot(kit::Timer& timer, std::int64_t ms, std::function<void()> work);

} // namespace Lumivo::ManagerParts
