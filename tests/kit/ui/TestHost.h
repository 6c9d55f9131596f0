// A control host for tests: records invalidations and withdrawals, keeps capture and focus, and
// measures text with the fake metrics.
#pragma once

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/ui/Control.h"
#include "kit/ui/ControlHost.h"

#include <vector>

namespace kit::test {

class TestHost final : public ControlHost {
public:
    void invalidate(const RectF& r) override { invalidated.push_back(r); }
    PointF screenOrigin() const override { return origin; }
    float scale() const override { return pixelsPerDip; }
    void setCapture(Control* control) override { captured = control; }
    Control* capture() const override { return captured; }
    bool setFocus(Control* control) override {
        focus = control;
        return true;
    }
    Control* focused() const override { return focus; }
    void inputWithdrawn(Control& control) override {
        withdrawn.push_back(&control);
        if (focus && (focus == &control || control.isAncestorOf(*focus)))
            focus = nullptr;
        if (captured && (captured == &control || control.isAncestorOf(*captured)))
            captured = nullptr;
    }
    void cursorChanged(Control&) override {}
    const TextMetrics& textMetrics() const override { return metrics; }

    PointF origin;
    float pixelsPerDip = 1;
    std::vector<RectF> invalidated;
    std::vector<Control*> withdrawn; // identity only: may be gone
    Control* captured = nullptr;
    Control* focus = nullptr;
    FakeTextMetrics metrics;
};

} // namespace kit::test
