#include "kit/widgets/BusyIndicator.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/ControlPalette.h"
#include "kit/widgets/WidgetPaint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {

constexpr int kDots = 8;

} // namespace

// One turn a second, for ever, while running.
class BusyIndicator::Spin final : public Animation {
public:
    Spin(AnimationDriver& driver, BusyIndicator& owner) : Animation(driver, owner.token()), m_owner(owner) {
        setDuration(kTurnSeconds);
        setLoop(true);
    }

protected:
    void process(double progress) override { m_owner.setSpinAngle(static_cast<float>(360 * progress)); }

private:
    BusyIndicator& m_owner;
};

const meta::ClassInfo& BusyIndicator::staticClass() noexcept {
    static constexpr meta::ClassInfo info{"BusyIndicator", &Control::staticClass, {}};
    return info;
}

BusyIndicator::BusyIndicator(AnimationDriver& driver) : m_spin(std::make_unique<Spin>(driver, *this)) {
    setSize({24, 24});
    setHitTestable(false);
}

BusyIndicator::~BusyIndicator() = default;

bool BusyIndicator::isSpinning() const {
    return m_spin->isRunning();
}

void BusyIndicator::shownChanged() {
    const bool shown = isVisibleInTree() && isEnabledInTree() && host() != nullptr;
    if (shown && !m_spin->isRunning())
        m_spin->start();
    else if (!shown && m_spin->isRunning())
        m_spin->stopAtCurrent();
}

void BusyIndicator::setSpinAngle(float degrees) {
    m_angle = degrees;
    repaint();
}

// Dots round a circle, fading behind the leading one.
void BusyIndicator::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    const float size = std::min(width(), height());
    const float dot = size / 6;
    const float radius = size / 2 - dot / 2;
    const PointF centre{width() / 2, height() / 2};
    for (int i = 0; i < kDots; ++i) {
        const float degrees = m_angle - static_cast<float>(i) * 360.0f / kDots;
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        const PointF at{centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians)};
        const float fade = 1 - static_cast<float>(i) / kDots;
        canvas.fillEllipse({at.x - dot / 2, at.y - dot / 2, at.x + dot / 2, at.y + dot / 2},
                           solidBrush(palette::kMark), opacity * fade);
    }
}

} // namespace kit
