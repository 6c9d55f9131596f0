// Paints one 1280x720 frame of a list (a gradient background, 25 rounded cards with a border, a
// scaled picture and a trimmed label each) with the kit's software canvas, many times, and prints
// the time a frame takes. Where cairo and AGG are at hand the same frame is painted with them too,
// and the times, their ratios and how far the pictures differ are printed.
#include "bench/ListFrame.h"
#include "bench/PictureDifference.h"
#ifdef LUMIVO_BENCH_AGG
#include "bench/AggListFrame.h"
#endif
#ifdef LUMIVO_BENCH_CAIRO
#include "bench/CairoListFrame.h"
#endif

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

using namespace kit;
using namespace bench;
using Clock = std::chrono::steady_clock;

void PaintFrame(Canvas& canvas, const std::vector<Bitmap>& pictures) {
    Brush background{BrushKind::Gradient, 0, {}, {}, BrushWrapMode::Tile};
    background.gradient.points = {{kGradientTop, 0}, {kGradientBottom, 1}};
    canvas.fillRect(RectF{0, 0, kFrameWidth, kFrameHeight}, background, 1);

    const Brush card{BrushKind::Solid, kCardColor, {}, {}, BrushWrapMode::Tile};
    Stroke border;
    border.brush.color = kBorderColor;
    const TextSettings label = LabelSettings();
    const RoundRect shape({0.5f, 0.5f, kCardWidth - 0.5f, kCardHeight - 0.5f}, kCardRadius, kCardRadius);
    for (int i = 0; i < kCards; ++i) {
        const PointF origin = CardOrigin(i);
        CanvasStateSaver saver(canvas);
        canvas.setMatrix(Matrix::translation(origin.x, origin.y));
        canvas.intersectClipRect({0, 0, kCardWidth, kCardHeight});
        canvas.fillRect(shape, card, 1);
        canvas.drawRect(shape, border, 1);
        const Bitmap& picture = pictures[static_cast<std::size_t>(i) % pictures.size()];
        canvas.drawBitmap(picture,
                          {0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())},
                          kPictureBox, 1);
        canvas.fillText(kLabelBox, CardLabel(i), label, 1);
    }
}

// The times of many frames of one canvas, in milliseconds.
class FrameTimes {
public:
    template <typename Paint> void time(Paint&& paint) {
        const auto start = Clock::now();
        paint();
        m_times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double best() const { return *std::min_element(m_times.begin(), m_times.end()); }
    double median() const {
        std::vector<double> sorted = m_times;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double average() const { return std::accumulate(m_times.begin(), m_times.end(), 0.0) / m_times.size(); }
    void print(const char* who) const {
        std::printf("%-6s list frame 1280x720 (25 cards, pictures, labels): %.2f ms average, %.2f ms median, "
                    "%.2f ms best\n",
                    who, average(), median(), best());
    }

private:
    std::vector<double> m_times;
};

constexpr int kFrames = 200;

} // namespace

// The two canvases paint in turn, so that both see the same load of a shared machine.
int main() {
    const std::vector<Bitmap> pictures = MakePictures();
    const FakeTextMetrics metrics;
    const BoxGlyphs glyphs;
    Bitmap frame(kFrameWidth, kFrameHeight);
    RasterCanvas canvas(frame, metrics, &glyphs);
    const auto paintOurs = [&] { PaintFrame(canvas, pictures); };
    FrameTimes ours;
#ifdef LUMIVO_BENCH_AGG
    Bitmap aggFrame(kFrameWidth, kFrameHeight);
    AggListFrame agg(aggFrame, pictures, metrics);
    FrameTimes aggTimes;
    agg.paint(); // warm the buffers
#endif
#ifdef LUMIVO_BENCH_CAIRO
    Bitmap reference(kFrameWidth, kFrameHeight);
    CairoListFrame cairo(reference, pictures, metrics);
    const auto paintTheirs = [&] { cairo.paint(); };
    FrameTimes theirs;
    paintTheirs(); // warm the buffers
#endif
    paintOurs();
    for (int i = 0; i < kFrames; ++i) {
        ours.time(paintOurs);
#ifdef LUMIVO_BENCH_AGG
        aggTimes.time([&] { agg.paint(); });
#endif
#ifdef LUMIVO_BENCH_CAIRO
        theirs.time(paintTheirs);
#endif
    }
    ours.print("kit");
#ifdef LUMIVO_BENCH_AGG
    aggTimes.print("AGG");
    std::printf("kit / AGG: %.2f (best), %.2f (median), %.2f (average); mean channel difference %.3f\n",
                ours.best() / aggTimes.best(), ours.median() / aggTimes.median(),
                ours.average() / aggTimes.average(), MeanChannelDifference(frame, aggFrame));
#endif
#ifdef LUMIVO_BENCH_CAIRO
    theirs.print("cairo");
    std::printf("kit / cairo: %.2f (best), %.2f (median), %.2f (average); mean channel difference %.3f\n",
                ours.best() / theirs.best(), ours.median() / theirs.median(),
                ours.average() / theirs.average(), MeanChannelDifference(frame, reference));
#endif
}
