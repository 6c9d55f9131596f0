// A headless form for the ui tests (manual clock and dispatcher, a 400 x 300 window at scale 1)
// and an event log that controls write their input into.
#pragma once

#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/ui/Form.h"
#include "kit/ui/HeadlessWindow.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uitest {

struct FormFixture {
    kit::ManualClock clock{1000};
    kit::ManualDispatcher dispatcher;
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::Form form{services};
    kit::HeadlessWindow& window = kit::HeadlessWindow::of(form);

    FormFixture() { window.moveTo({0, 0, 400, 300}); }

    // A named child of parent (the root by default) at x, y, w, h in the parent's coordinates.
    kit::Control& addControl(std::string_view name, kit::RectF r, kit::Control* parent = nullptr) {
        auto c = std::make_unique<kit::Control>();
        c->setName(name);
        c->setBounds(r);
        return (parent ? *parent : form.root()).add(std::move(c));
    }
};

// Events as "name event" lines; mouse events also give their local point.
class EventLog {
public:
    void watch(kit::Control& c) {
        const auto mouse = [this](std::string_view what) {
            return [this, what](kit::Control& s, kit::MouseEvent& e) {
                add(s, std::string(what) + " " + point(e.point) +
                           (e.shift.contains(kit::ShiftKey::Double) ? " double" : ""));
            };
        };
        const auto plain = [this](std::string_view what) {
            return [this, what](kit::Control& s) { add(s, std::string(what)); };
        };
        c.onMouseDown = mouse("down");
        c.onMouseMove = mouse("move");
        c.onMouseUp = mouse("up");
        c.onClick = plain("click");
        c.onDblClick = plain("dblclick");
        c.onMouseEnter = plain("enter");
        c.onMouseLeave = plain("leave");
        c.onCaptureLost = plain("capturelost");
        c.onFocusGained = plain("focus");
        c.onFocusLost = plain("blur");
    }

    void add(const kit::Control& c, const std::string& what) { m_lines.push_back(c.name() + " " + what); }
    // The lines so far, and a fresh start.
    std::vector<std::string> take() { return std::exchange(m_lines, {}); }

private:
    static std::string point(kit::PointF p) {
        const auto num = [](float v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.')
                s.pop_back();
            return s;
        };
        return num(p.x) + "," + num(p.y);
    }

    std::vector<std::string> m_lines;
};

} // namespace uitest
