// Times the control tree on a wallpaper browser's workload: 1000 items of twelve parts each (a
// rounded card, a 258 x 146 picture, a caption, buttons) in rows of four, laid out, the visible
// part painted into a 1280 x 720 bitmap with the raster canvas, and 10,000 random hit tests.
#include "bench/BenchList.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/ui/Control.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kit;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Glyphs as solid cells, so text costs what compositing real glyphs would.
class BlockGlyphs final : public GlyphSource {
public:
    // Builds one mask for the whole run: its width is the per-character advance times the
    // character count, and its height is 70% of the pixel size. In each advance-wide cell, every
    // column but the last two gets coverage 200, so where the advance is 6, columns 0 to 3 are
    // filled and 4 and 5 stay empty.
    bool renderRun(const Font&, float pixelSize, std::string_view text, GlyphMask& out) const override {
        const int advance = static_cast<int>(pixelSize * FakeTextMetrics::kAdvance);
        out.width = advance * static_cast<int>(text.size());
        out.height = static_cast<int>(pixelSize * 0.7f);
        out.left = 0;
        out.top = -out.height;
        out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.coverage[static_cast<std::size_t>(y) * out.width + x] = x % advance < advance - 2 ? 200 : 0;
        return true;
    }
};

// A form that only gathers what needs painting, so repaint requests cost what they would.
class BenchHost final : public ControlHost {
public:
    // Counts every request and widens dirty to the bounding box of it and all earlier ones; main
    // resets count before the resizes, so the printed number covers only them.
    void invalidate(const RectF& r) override {
        ++count;
        dirty = {std::min(dirty.left, r.left), std::min(dirty.top, r.top), std::max(dirty.right, r.right),
                 std::max(dirty.bottom, r.bottom)};
    }
    PointF screenOrigin() const override { return {}; }
    float scale() const override { return 1; }
    // Capture and focus are refused or absent and scale is 1, so controls run as on a single
    // unscaled form that takes no input.
    void setCapture(Control*) override {}
    Control* capture() const override { return nullptr; }
    bool setFocus(Control*) override { return false; }
    Control* focused() const override { return nullptr; }
    void inputWithdrawn(Control&) override {}
    void cursorChanged(Control&) override {}
    const TextMetrics& textMetrics() const override { return metrics; }

    int count = 0;
    RectF dirty;
    FakeTextMetrics metrics;
};

struct Scene {
    Control root;
};

// root (1280 x 720) > the benchmark list.
void build(Scene& scene, const std::vector<Bitmap>& pictures) {
    scene.root.setBounds(0, 0, 1280, 720);
    benchlist::addList(scene.root, pictures);
}

// Counts c and all its descendants by recursion, one stack frame per level of the tree.
std::size_t countControls(const Control& c) {
    std::size_t n = 1;
    for (const Control* child : c.children())
        n += countControls(*child);
    return n;
}

} // namespace

int main() {
    const std::vector<Bitmap> pictures = benchlist::makePictures();
    BenchHost host;
    // The first layout of a fresh tree, five times over: the machine may be busy.
    constexpr int kBuilds = 5;
    double buildMs = 0;
    double layoutMs = 1e9;
    std::unique_ptr<Scene> scene;
    // Each tree is built between beginUpdate and endUpdate, and the first layout is timed at
    // endUpdate, apart from building; buildMs sums each build divided by kBuilds, giving the mean,
    // while layoutMs keeps the lowest.
    for (int b = 0; b < kBuilds; ++b) {
        // Assigning a new Scene frees the previous tree here, before either clock starts.
        scene = std::make_unique<Scene>();
        scene->root.setHost(&host);
        scene->root.beginUpdate();
        Clock::time_point start = Clock::now();
        build(*scene, pictures);
        buildMs += millisecondsSince(start) / kBuilds;
        start = Clock::now();
        scene->root.endUpdate();
        layoutMs = std::min(layoutMs, millisecondsSince(start));
    }
    host.count = 0;
    Clock::time_point start = Clock::now();
    constexpr int kResizes = 20;
    for (int i = 0; i < kResizes; ++i)
        scene->root.setSize({1280.0f - (i % 2) * 100, 720});
    const double resizeMs = millisecondsSince(start) / kResizes;
    std::printf("controls:            %zu\n", countControls(scene->root));
    std::printf("build:               %.2f ms mean\n", buildMs);
    std::printf("layout, whole tree:  %.2f ms best of %d\n", layoutMs, kBuilds);
    std::printf("layout on a resize:  %.3f ms (%d repaint requests in %d resizes)\n", resizeMs, host.count, kResizes);

    FakeTextMetrics metrics;
    BlockGlyphs glyphs;
    Bitmap target(1280, 720);
    RasterCanvas canvas(target, metrics, &glyphs);
    constexpr int kFrames = 50;
    double best = 1e9;
    double total = 0;
    for (int f = 0; f < kFrames; ++f) {
        start = Clock::now();
        // Clearing to white gives every frame the same starting pixels, and the clearing counts in
        // the frame time.
        target.clear(MakeColor(255, 255, 255));
        scene->root.paintTree(canvas, &glyphs);
        const double ms = millisecondsSince(start);
        best = std::min(best, ms);
        total += ms;
    }
    std::printf("frame:               %.2f ms mean, %.2f ms best (%d frames)\n", total / kFrames, best, kFrames);

    // A fixed seed gives the same 10,000 points on every run, so hit-test times compare across
    // builds.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> xs(0, 1280);
    std::uniform_real_distribution<float> ys(0, 720);
    std::vector<PointF> points(10000);
    for (PointF& p : points)
        p = {xs(random), ys(random)};
    std::size_t hits = 0;
    start = Clock::now();
    for (const PointF& p : points)
        hits += scene->root.hitTest(p) != &scene->root;
    // Milliseconds times 1000 over the point count gives microseconds per test: 5 ms for 10,000
    // points prints 0.500.
    const double hitUs = millisecondsSince(start) * 1000 / static_cast<double>(points.size());
    std::printf("hit test:            %.3f us each (%zu of %zu below the root)\n", hitUs, hits, points.size());
    return 0;
}
