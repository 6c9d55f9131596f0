// Real form windows for the backend's tests: a factory with fake text, the steady clock, the
// system's input settings, and helpers that pump messages and make forms and controls.
#pragma once

#include <windows.h>

#include "kit/gfx/Canvas.h"
#include "kit/gfx/FakeGlyphs.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/time/Clock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/ui/Form.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/FormWindowFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wintest {

// A rectangle of one colour; counts its paints.
class Swatch final : public kit::Control {
public:
    explicit Swatch(kit::AlphaColor color) : m_color(color) {}
    int paints = 0;

protected:
    void paint(kit::Canvas& canvas) override {
        ++paints;
        canvas.fillRect(localRect(), kit::Brush{kit::BrushKind::Solid, m_color, {}, {}, kit::BrushWrapMode::Tile},
                        paintOpacity());
    }

private:
    kit::AlphaColor m_color;
};

class FormWindowTest : public testing::Test {
protected:
    kit::FakeTextMetrics metrics;
    kit::FakeGlyphs glyphs;
    kit::win32::FormWindowFactory windows{metrics, &glyphs};
    kit::ManualDispatcher dispatcher;
    kit::FormServices services{windows, kit::steadyClock(), dispatcher, kit::win32::systemInputSettings()};

    // A shown form of that kind at bounds (screen pixels).
    std::unique_ptr<kit::Form> makeForm(kit::FormKind kind = kit::FormKind::Borderless,
                                        kit::Rect bounds = {100, 100, 500, 400}, std::string_view windowClass = {}) {
        auto form = std::make_unique<kit::Form>(services, windowClass);
        form->setKind(kind);
        form->setBounds(bounds);
        form->show();
        pump();
        return form;
    }

    static kit::win32::FormWindow& win(kit::Form& form) { return kit::win32::FormWindow::of(form); }
    static HWND hwnd(kit::Form& form) { return win(form).hwnd(); }

    template <class T = kit::Control, class... A> T& addControl(kit::Form& form, std::string_view name, kit::RectF r, A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->setName(name);
        c->setBounds(r);
        return form.root().add(std::move(c));
    }

    // Handles what is queued, as the program's loop does.
    static void pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
};

inline RECT windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

inline LPARAM clientPoint(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

} // namespace wintest
