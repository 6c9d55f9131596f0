// A busy indicator: a spinning mark that turns on the animation driver while it is enabled and
// can be seen, and costs nothing otherwise.
#pragma once

#include "kit/anim/Animation.h"
#include "kit/ui/Control.h"

#include <memory>

namespace kit {

class AnimationDriver;

// The spinner runs while the indicator is enabled and visible up the tree and sits on a form;
// hiding or disabling it (or an ancestor) or taking it off the form stops the driver's frames for it.
class BusyIndicator : public Control {
public:
    static constexpr double kTurnSeconds = 1;

    explicit BusyIndicator(AnimationDriver& driver);
    ~BusyIndicator() override;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool isSpinning() const;
    float spinAngle() const { return m_angle; } // degrees, clockwise

protected:
    void paint(Canvas& canvas) override;
    void shownChanged() override;

private:
    class Spin;
    void setSpinAngle(float degrees);

    std::unique_ptr<Spin> m_spin;
    float m_angle = 0;
};

} // namespace kit
