// The mask painter keeping up with the mouse: one stroke segment of a 64-pixel pen on a
// 3840 x 2160 background, and the repaint of what it changed into a 1280 x 720 painter window
// (headless form, the kit's own rasterizer), timed per segment along a drag across the picture.
// Goal: under 8 ms natively, under 16 ms under Wine. Then one undo, which rebuilds the picture.
#include "designer/MaskPaintView.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/Form.h"
#include "kit/ui/HeadlessWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPictureWidth = 3840;
constexpr int kPictureHeight = 2160;
constexpr int kPenSize = 64;
constexpr int kSegments = 400;

kit::Bitmap Background() {
    kit::Bitmap bitmap(kPictureWidth, kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        const auto row = bitmap.row(y);
        for (int x = 0; x < kPictureWidth; ++x)
            row[x] = 0xFF000000u | ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x80u;
    }
    return bitmap;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * (values.size() - 1))];
}

} // namespace

int main() {
    kit::ManualClock clock{1000};
    kit::ManualDispatcher dispatcher;
    kit::ManualTimerService timers{clock};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::Form form{services};
    kit::HeadlessWindow::of(form).moveTo({0, 0, 1280, 720});

    Tessary::MaskPainting painting(Background());
    auto& view = form.root().addPlaced<Tessary::MaskPaintView>({.align = kit::Align::Client}, painting, timers);
    view.setPenSize(kPenSize);
    kit::Bitmap target(1280, 720);
    kit::RasterCanvas canvas(target, windows.textMetrics());
    form.paint(canvas);

    std::vector<double> times;
    double paintedArea = 0;
    for (int i = 0; i < kSegments; ++i) {
        // A drag across the picture, a few pen widths per segment as a quick mouse makes.
        const kit::PointF point{100.0f + i * 2.7f, 100.0f + (i % 100) * 5.0f};
        const auto start = std::chrono::steady_clock::now();
        view.Eraser(point);
        const kit::RectF painted = form.paint(canvas);
        paintedArea += painted.width() * painted.height();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("mask painter, %d x %d background, pen %d, %d segments: stroke and repaint median %.2f ms, "
                "p95 %.2f ms, max %.2f ms, %.0f pixels repainted a segment (goal 8 ms natively, 16 ms under Wine)\n",
                kPictureWidth, kPictureHeight, kPenSize, kSegments, Percentile(times, 0.5), Percentile(times, 0.95),
                Percentile(times, 1.0), paintedArea / kSegments);
    // Undo rebuilds the picture from its strokes: the whole overlay and every stroke again.
    const auto start = std::chrono::steady_clock::now();
    painting.Undo();
    view.pictureChanged();
    form.paint(canvas);
    std::printf("one undo after them, with the whole window repainted: %.2f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
