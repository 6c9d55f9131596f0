// Paints a scene of 200 elements at 1280x720 with the kit's software canvas, many times, and prints
// the time a frame takes: a full-screen picture behind a grid of pictures, texts, bars, rings and
// pies, a fifth of them on a 3D layer, first flat and then turned; and a scene of gauges alone.
// Text is drawn with the kit's block glyphs (the platform's glyphs cost what GDI charges).
// Natively the gauges are painted with AGG and cairo too, where their development files are
// installed, in turn with the kit's canvas so that all see the same load of a shared machine; the
// times, their ratios and how far the pictures differ are printed.
// Measure in an optimised build without the sanitizers, or under Wine.
#include "scene/elements/uKDControls.h"
#include "scene/elements/uKDImage.h"
#include "scene/elements/uKdText.h"

#include "bench/PictureDifference.h"
#ifdef LUMIVO_BENCH_AGG
#include "bench/AggCanvas.h"
#endif
#ifdef LUMIVO_BENCH_CAIRO
#include "bench/CairoCanvas.h"
#endif

#include "kit/gfx/FakeGlyphs.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RasterCanvas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using uKDControls::TKdCircleProgressBar;
using uKDControls::TKdLayer3D;
using uKDControls::TKdPie;
using uKDControls::TKdProgressBar;
using uKDControls::TkdLayer;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kColumns = 20;
constexpr float kCell = 64;
constexpr int kLayerRow = 8; // the rows from here down lie on the 3D layer

kit::Bitmap gradientPicture(int width, int height, std::uint32_t seed) {
    kit::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.setStraightPixel(x, y, kit::MakeColor(static_cast<std::uint8_t>(x * 255 / width),
                                                    static_cast<std::uint8_t>(y * 255 / height),
                                                    static_cast<std::uint8_t>(seed * 40)));
    return b;
}

// One element of the grid, by its index: pictures, texts and the three gauges in turn.
std::unique_ptr<kit::Control> makeElement(int i, const std::vector<kit::Bitmap>& pictures) {
    switch (i % 5) {
    case 0: {
        auto image = std::make_unique<uKDImage::TkdImage>();
        image->setBitmap(pictures[static_cast<std::size_t>(i) % pictures.size()]);
        image->setWrapMode(PictureDrawing::TkdImageWrapMode::Fit);
        return image;
    }
    case 1: {
        auto text = std::make_unique<uKdText::TkdText>();
        text->setText("CPU " + std::to_string(i % 100) + " %");
        return text;
    }
    case 2: {
        auto bar = std::make_unique<TKdProgressBar>();
        bar->setPercent(static_cast<float>(i % 100));
        bar->setXRadius(4);
        bar->setYRadius(4);
        return bar;
    }
    case 3: {
        auto ring = std::make_unique<TKdCircleProgressBar>();
        ring->setRingSize(6);
        ring->setDiscColor(kit::MakeColor(20, 30, 40, 160));
        ring->setPercent(static_cast<float>(i * 7 % 100));
        return ring;
    }
    default: {
        auto pie = std::make_unique<TKdPie>();
        pie->setPercent(static_cast<float>(i * 13 % 100));
        return pie;
    }
    }
}

// Places the element in its cell, a bar as a strip across it.
void place(kit::Control& element, int cell) {
    const float x = static_cast<float>(cell % kColumns) * kCell + 6, y = static_cast<float>(cell / kColumns) * kCell + 6;
    if (dynamic_cast<TKdProgressBar*>(&element) && !dynamic_cast<TKdCircleProgressBar*>(&element))
        element.setBounds(x, y + 20, 52, 12);
    else
        element.setBounds(x, y, 52, 52);
}

struct Scene {
    TkdLayer root;
    TKdLayer3D* layer3D = nullptr;
    int elements = 0;
};

// A full-screen picture, then 198 elements in a grid: the first 160 on the root, the last 38 on a
// 3D layer over the grid's lower rows (the layer itself is the 200th element).
std::unique_ptr<Scene> buildMixed(const std::vector<kit::Bitmap>& pictures, const kit::Bitmap& backdrop) {
    auto scene = std::make_unique<Scene>();
    scene->root.setBounds(0, 0, kWidth, kHeight);
    auto background = std::make_unique<uKDImage::TkdImage>();
    background->setBitmap(backdrop);
    background->setWrapMode(PictureDrawing::TkdImageWrapMode::Stretch);
    background->setBounds(0, 0, kWidth, kHeight);
    scene->root.add(std::move(background));
    auto layer = std::make_unique<TKdLayer3D>();
    layer->setBounds(0, kLayerRow * kCell, kWidth, kHeight - kLayerRow * kCell);
    scene->layer3D = &scene->root.add(std::move(layer));
    for (int i = 0; i < 198; ++i) {
        std::unique_ptr<kit::Control> element = makeElement(i, pictures);
        place(*element, i);
        if (i < kLayerRow * kColumns) {
            scene->root.add(std::move(element));
        } else {
            element->setY(element->y() - kLayerRow * kCell);
            scene->layer3D->addElement(std::move(element));
        }
    }
    scene->elements = 200;
    return scene;
}

std::unique_ptr<Scene> buildGauges() {
    auto scene = std::make_unique<Scene>();
    scene->root.setBounds(0, 0, kWidth, kHeight);
    std::vector<kit::Bitmap> none{kit::Bitmap(1, 1)};
    int placed = 0;
    for (int i = 0; placed < 200; ++i)
        if (i % 5 >= 2) {
            std::unique_ptr<kit::Control> element = makeElement(i, none);
            place(*element, placed++);
            scene->root.add(std::move(element));
        }
    scene->elements = placed;
    return scene;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct FrameTimes {
    std::vector<double> times;

    void time(const std::function<void()>& paint) {
        const Clock::time_point start = Clock::now();
        paint();
        times.push_back(millisecondsSince(start));
    }
    double median() const {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double best() const { return *std::min_element(times.begin(), times.end()); }
    double mean() const {
        return std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    }
    void print(const char* what, int elements) const {
        std::printf("%-34s %3d elements: %6.2f ms mean, %6.2f ms median, %6.2f ms best\n", what, elements,
                    mean(), median(), best());
    }
};

constexpr int kFrames = 100;

void timeFrames(const char* what, int elements, const std::function<void()>& paint) {
    FrameTimes frames;
    paint();
    for (int f = 0; f < kFrames; ++f)
        frames.time(paint);
    frames.print(what, elements);
}

// A canvas painting the same frame into a picture of its own, for the comparison.
struct Painter {
    const char* name;
    const kit::Bitmap& picture;
    std::function<void()> paint;
    FrameTimes frames;
};

// The painters paint in turn, frame by frame; the first is ours, the others are compared with it.
void compareFrames(const char* what, int elements, std::vector<Painter>& painters) {
    for (Painter& p : painters)
        p.paint();
    for (int f = 0; f < kFrames; ++f)
        for (Painter& p : painters)
            p.frames.time(p.paint);
    for (const Painter& p : painters) {
        const std::string label = std::string(what) + ", " + p.name;
        p.frames.print(label.c_str(), elements);
    }
    const Painter& ours = painters.front();
    for (std::size_t i = 1; i < painters.size(); ++i) {
        const Painter& peer = painters[i];
        std::printf("%s / %s: %.2f (median), %.2f (best); mean channel difference %.3f\n", ours.name,
                    peer.name, ours.frames.median() / peer.frames.median(),
                    ours.frames.best() / peer.frames.best(),
                    bench::MeanChannelDifference(ours.picture, peer.picture));
    }
}

} // namespace

int main() {
    std::vector<kit::Bitmap> pictures;
    for (std::uint32_t i = 0; i < 8; ++i)
        pictures.push_back(gradientPicture(96, 96, i));
    const kit::Bitmap backdrop = gradientPicture(kWidth, kHeight, 3);
    const kit::FakeTextMetrics metrics;
    const kit::FakeGlyphs glyphs;
    kit::Bitmap frame(kWidth, kHeight);
    kit::RasterCanvas canvas(frame, metrics, &glyphs);

    const std::unique_ptr<Scene> mixed = buildMixed(pictures, backdrop);
    const auto paintMixed = [&] {
        frame.clearToTransparent();
        mixed->root.paintTree(canvas, &glyphs);
    };
    timeFrames("scene, 3D layer flat", mixed->elements, paintMixed);
    mixed->layer3D->rotation3D().setX(20);
    mixed->layer3D->rotation3D().setY(-15);
    timeFrames("scene, 3D layer turned", mixed->elements, paintMixed);

    const std::unique_ptr<Scene> gauges = buildGauges();
    const auto paintGauges = [&](kit::Bitmap& picture, kit::Canvas& on) {
        picture.clearToTransparent();
        gauges->root.paintTree(on, &glyphs);
    };
    std::vector<Painter> painters;
    painters.push_back({"kit", frame, [&] { paintGauges(frame, canvas); }, {}});
#ifdef LUMIVO_BENCH_AGG
    kit::Bitmap aggFrame(kWidth, kHeight);
    bench::AggCanvas agg(aggFrame, metrics);
    painters.push_back({"AGG", aggFrame, [&] { paintGauges(aggFrame, agg); }, {}});
#endif
#ifdef LUMIVO_BENCH_CAIRO
    kit::Bitmap cairoFrame(kWidth, kHeight);
    bench::CairoCanvas cairo(cairoFrame, metrics);
    painters.push_back({"cairo",
                        cairoFrame,
                        [&] {
                            paintGauges(cairoFrame, cairo);
                            cairo.flush();
                        },
                        {}});
#endif
    compareFrames("gauges alone (bars, rings, pies)", gauges->elements, painters);
    return 0;
}
