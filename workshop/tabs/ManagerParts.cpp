/*
 * Small builders that the manager's tabs share. toolBar, button and pictureButton add a placed
 * control to a parent and return it; the buttons show hints and use the shared margins. oneShot
 * turns a timer into one that stops itself before doing its work.
 */
#include "workshop/tabs/ManagerParts.h"

#include "kit/widgets/Layout.h"
#include "kit/widgets/SpeedButton.h"

namespace Lumivo::ManagerParts {

kit::Control& toolBar(kit::Control& page, std::string_view name) {
    return page.addPlaced<kit::Layout>({.name = name, .align = kit::Align::Top, .size = {0, kToolBarHeight}});
}

kit::SpeedButton& button(kit::Control& parent, std::string_view name, kit::Align align, std::string_view text,
                         float width) {
    auto& b = parent.addPlaced<kit::SpeedButton>(
        {.name = name, .align = align, .size = {width, kButtonSize}, .margins = kMargins, .text = text});
    b.setShowHint(true);
    return b;
}

kit::SpeedButton& pictureButton(kit::Control& parent, std::string_view name, kit::Align align,
                                std::string_view glyph, std::string_view letter) {
    auto& b = button(parent, name, align, {});
    b.setPictureOrText(glyph, letter);
    return b;
}

void oneShot(kit::Timer& timer, std::int64_t ms, std::function<void()> work) {
    timer.setInterval(ms);
    // The timer is captured by reference, so it must outlive its handler; stopping first makes the
    // work run once per start.
    timer.onTimer = [&timer, work = std::move(work)] {
        timer.stop();
        work();
    };
}

} // namespace Lumivo::ManagerParts
