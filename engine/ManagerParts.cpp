/*
 * Helpers for manager pages: a top tool bar with no margins, speed buttons that show text or a
 * picture with hints, and a timer made to fire once.
 */
#include "ManagerParts.h"

#include "kit/widgets/Layout.h"
#include "kit/widgets/SpeedButton.h"

namespace Lumivo::ManagerParts {

kit::Control& toolBar(kit::Control& page, std::string_view name) {
    auto& bar = placed<kit::Layout>(page, name, kit::Align::Top, {0, kToolBarHeight});
    bar.margins().setInsets({0, 0, 0, 0});
    return bar;
}

kit::SpeedButton& button(kit::Control& parent, std::string_view name, kit::Align align, std::string_view text,
                         float width) {
    auto& b = placed<kit::SpeedButton>(parent, name, align, {width, kButtonSize});
    b.setText(text);
    b.setShowHint(true);
    return b;
}

kit::SpeedButton& pictureButton(kit::Control& parent, std::string_view name, kit::Align align,
                                std::string_view glyph, std::string_view letter) {
    auto& b = button(parent, name, align, {});
    b.setPictureOrText(glyph, letter);
    return b;
}

// Sets only the interval and the handler, so the caller still starts the timer; the handler stops
// it before running work, so work may start it again. The timer is captured by reference and must
// outlive its handler.
void oneShot(kit::Timer& timer, std::int64_t ms, std::function<void()> work) {
    timer.setInterval(ms);
    timer.onTimer = [&timer, work = std::move(work)] {
        timer.stop();
        work();
    };
}

} // namespace Lumivo::ManagerParts
