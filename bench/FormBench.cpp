// Times a full repaint of a form window holding the benchmark list at 1280 x 720 under the real
// backend: the tree drawn into the DIB back buffer with GDI's text, then blitted to the window. Prints
// the median over many frames, with the drawing alone beside it. Run under Wine by hand:
// tools/wine-run build/win/bench/form_bench.exe
#include <windows.h>

#include "bench/BenchList.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/time/Clock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/ui/Form.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/FormWindowFactory.h"
#include "kit/win32/GdiText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Uses a double-valued millisecond duration so that fractions of a millisecond survive; integer
// milliseconds would round most frames to 0 or 1.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Drains every message queued for this thread without blocking. After show it lets the new window
// handle its first messages before anything is timed; inside the loop it keeps messages produced
// by a frame out of the next frame's time.
void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

struct Figures {
    double median = 0;
    double best = 0;
    double worst = 0;
};

// Takes the times by value, so sorting leaves the caller's order alone. The list must not be
// empty. For an even count the median is the upper middle: with 200 frames it is index 100, the
// 101st smallest.
Figures summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

} // namespace

int main() {
    constexpr int kFrames = 200;
    kit::win32::GdiText text;
    kit::win32::FormWindowFactory windows(text, &text);
    kit::ManualDispatcher dispatcher;
    kit::FormServices services{windows, kit::steadyClock(), dispatcher, kit::win32::systemInputSettings()};
    kit::Form form(services, kit::formWindowClass("TFrmBench"));
    form.setKind(kit::FormKind::Borderless);
    form.setBounds({0, 0, 1280, 720});
    const std::vector<kit::Bitmap> pictures = benchlist::makePictures();
    benchlist::addList(form.root(), pictures);
    form.show();
    pump();
    kit::win32::FormWindow& window = kit::win32::FormWindow::of(form);

    std::vector<double> frames;
    for (int f = 0; f < kFrames; ++f) {
        // Marks the whole root dirty before each frame, so every paint redraws the full tree
        // instead of an empty or partial damage region.
        form.invalidate(form.root().localRect());
        const Clock::time_point start = Clock::now();
        window.paintNow();
        // GDI may batch calls; flushing before the clock is read makes the blit's cost land in
        // this frame's time.
        GdiFlush();
        frames.push_back(millisecondsSince(start));
        pump();
    }

    // Gives the drawing-only loop the same size and the same text objects as the window, so the
    // gap between the two medians is the cost of the back buffer and the blit.
    kit::Bitmap target(1280, 720);
    kit::RasterCanvas canvas(target, text, &text);
    std::vector<double> paints;
    for (int f = 0; f < kFrames; ++f) {
        form.invalidate(form.root().localRect());
        const Clock::time_point start = Clock::now();
        form.paint(canvas);
        paints.push_back(millisecondsSince(start));
    }

    const Figures frame = summarise(frames);
    const Figures paint = summarise(paints);
    std::printf("window %d x %d, scale %.2f, %d frames\n", window.backBuffer().width(), window.backBuffer().height(),
                form.scale(), kFrames);
    std::printf("full repaint, drawn and blitted: %.2f ms median (best %.2f, worst %.2f)\n", frame.median, frame.best,
                frame.worst);
    std::printf("drawing alone, into a bitmap:    %.2f ms median (best %.2f, worst %.2f)\n", paint.median, paint.best,
                paint.worst);
    return 0;
}
