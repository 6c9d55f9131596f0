// The mask painter's picture: the background under its overlay, fitted into the control and
// centred, painted on with the mouse, and the brush circle that follows it.
#pragma once

#include "designer/MaskPainting.h"
#include "kit/time/Timer.h"
#include "kit/ui/Control.h"

#include <functional>

namespace Tessary {

class MaskPaintView : public kit::Control {
public:
    // A drag strokes at most once per this, at the latest position.
    static constexpr std::int64_t kStrokeIntervalMs = 10;

    // The painting outlives the view.
    MaskPaintView(MaskPainting& painting, kit::TimerService& timers);

    // Dips per picture pixel as the picture is drawn now (1 before there is one to fit).
    float FitScale() const;
    // A local point to picture pixels.
    kit::PointF ClientToBitmapLocal(kit::PointF p) const;

    int penSize() const { return m_penSize; }
    void setPenSize(int size);
    BrushMode brushMode() const { return m_mode; }
    void setBrushMode(BrushMode mode);

    // Strokes with the current pen at a local point and repaints what it changed.
    void Eraser(kit::PointF local);
    // The painting changed as a whole (undo, clear, a loaded result).
    void pictureChanged() { repaint(); }

    // After each stroke made here.
    std::function<void()> onStroked;
    // A wheel turn over the picture: +1 forward, -1 back, with Ctrl held or not.
    std::function<void(int direction, bool ctrl)> onWheel;

protected:
    void paint(kit::Canvas& canvas) override;
    void mouseDown(kit::MouseEvent& e) override;
    void mouseMove(kit::MouseEvent& e) override;
    void mouseUp(kit::MouseEvent& e) override;
    void captureLost() override;
    void mouseLeave() override;
    void mouseWheel(kit::MouseWheelEvent& e) override;

private:
    kit::RectF pictureRect() const; // local
    kit::RectF circleRect() const;  // local
    void moveCircle(kit::PointF local);

    MaskPainting& m_painting; // not owned
    kit::Timer tmEraser;
    kit::PointF m_pendingPoint;
    kit::PointF m_mouse;
    bool isPaintMouseDown = false;
    bool m_circleVisible = false;
    int m_penSize = 100;
    BrushMode m_mode = BrushMode::Erase;
};

} // namespace Tessary
