// Times the control tree on a wallpaper browser's workload: 1000 items of twelve parts each (a
// rounded card, a 258 x 146 picture, a caption, buttons) in rows of four, laid out, the visible
// part painted into a 1280 x 720 bitmap with the raster canvas, and 10,000 random hit tests.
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

constexpr int kItems = 1000;
constexpr int kPerRow = 4;
constexpr float kPictureWidth = 258;
constexpr float kPictureHeight = 146;
constexpr float kCaptionHeight = 24;
constexpr float kGap = 12;
constexpr float kRowHeight = kPictureHeight + kCaptionHeight + 2 * kGap;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Glyphs as solid cells, so text costs what compositing real glyphs would.
class BlockGlyphs final : public GlyphSource {
public:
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
    void invalidate(const RectF& r) override {
        ++count;
        dirty = {std::min(dirty.left, r.left), std::min(dirty.top, r.top), std::max(dirty.right, r.right),
                 std::max(dirty.bottom, r.bottom)};
    }
    PointF screenOrigin() const override { return {}; }
    float scale() const override { return 1; }
    void setCapture(Control*) override {}
    Control* capture() const override { return nullptr; }
    bool setFocus(Control*) override { return false; }
    Control* focused() const override { return nullptr; }
    void inputWithdrawn(Control&) override {}
    void cursorChanged(Control&) override {}

    int count = 0;
    RectF dirty;
};

Brush solid(AlphaColor color) {
    Brush brush;
    brush.color = color;
    return brush;
}

class RoundedBox final : public Control {
public:
    RoundedBox(AlphaColor fill, AlphaColor stroke) : m_fill(solid(fill)) { m_stroke.brush = solid(stroke); }

protected:
    void paint(Canvas& canvas) override {
        const RoundRect shape(localRect(), 6, 6);
        if (m_fill.color != 0)
            canvas.fillRect(shape, m_fill, paintOpacity());
        canvas.drawRect(shape, m_stroke, paintOpacity());
    }

private:
    Brush m_fill;
    Stroke m_stroke;
};

class Picture final : public Control {
public:
    explicit Picture(const Bitmap& bitmap) : m_bitmap(bitmap) {}

protected:
    void paint(Canvas& canvas) override {
        const RectF source{0, 0, static_cast<float>(m_bitmap.width()), static_cast<float>(m_bitmap.height())};
        canvas.drawBitmap(m_bitmap, source, localRect(), paintOpacity());
    }

private:
    const Bitmap& m_bitmap; // shared by the items
};

class Caption final : public Control {
public:
    explicit Caption(std::string text, float size) : m_text(std::move(text)) {
        m_settings.font.size = size;
        m_settings.trimming = TextTrimming::Character;
    }

protected:
    void paint(Canvas& canvas) override { canvas.fillText(localRect(), m_text, m_settings, paintOpacity()); }

private:
    std::string m_text;
    TextSettings m_settings;
};

class RoundButton final : public Control {
protected:
    void paint(Canvas& canvas) override {
        canvas.fillEllipse(localRect(), solid(0xC0202020), paintOpacity());
        const float w = width();
        canvas.drawLine({w * 0.3f, w * 0.3f}, {w * 0.7f, w * 0.7f}, Stroke{}, paintOpacity());
    }
};

template <class T, class... A> T& part(Control& parent, const char* name, Align align, RectF bounds, A&&... args) {
    auto control = std::make_unique<T>(std::forward<A>(args)...);
    control->setName(name);
    control->setBounds(bounds);
    control->setAlign(align);
    return parent.add(std::move(control));
}

// One card: twelve named parts over a 258 x 170 item.
void addItem(Control& row, int index, const std::vector<Bitmap>& pictures) {
    Control& item = part<Control>(row, "item", Align::Left, {0, 0, kPictureWidth, kPictureHeight + kCaptionHeight});
    item.margins().setInsets({kGap, kGap, 0, kGap});
    item.setClipChildren(true);
    item.setCursor(Cursor::HandPoint);
    const float right = kPictureWidth;
    part<RoundedBox>(item, "rectBg", Align::Contents, {}, 0xFFF4F4F4, 0xFFD0D0D0);
    part<Picture>(item, "img", Align::Top, {0, 0, kPictureWidth, kPictureHeight}, pictures[index % pictures.size()]);
    part<Caption>(item, "text", Align::Bottom, {0, 0, 0, kCaptionHeight}, "Wallpaper number " + std::to_string(index), 12.0f);
    part<Caption>(item, "lbInfo", Align::None, {8, 120, 208, 140}, "1920 x 1080  video", 10.0f);
    part<RoundButton>(item, "imgPlay", Align::Center, {0, 0, 40, 40});
    const char* buttons[] = {"btclose", "btcfg", "btdown", "btadd"};
    for (int b = 0; b < 4; ++b) {
        Control& button = part<RoundButton>(item, buttons[b], Align::None,
                                            {right - 24.0f * (b + 1), 4, right - 24.0f * b - 4, 24});
        button.setAnchors({Side::Top, Side::Right});
        button.setVisible(b != 3 || index % 2 == 0);
    }
    part<RoundButton>(item, "imgcheck", Align::None, {4, 4, 24, 24}).setVisible(index % 5 == 0);
    part<Caption>(item, "txtNoPreview", Align::Client, {}, "No preview", 14.0f).setVisible(false);
    part<RoundedBox>(item, "rcframe", Align::Contents, {}, 0, 0xFF1E90FF).setVisible(index == 500);
}

std::vector<Bitmap> makePictures() {
    std::vector<Bitmap> pictures;
    for (int i = 0; i < 8; ++i) {
        Bitmap b(static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight));
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                b.setStraightPixel(x, y, MakeColor(static_cast<std::uint8_t>(x + i * 30),
                                                   static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(i * 32)));
        pictures.push_back(std::move(b));
    }
    return pictures;
}

struct Scene {
    Control root;
    Control* content = nullptr;
};

// root (1280 x 720) > list (Client, clipping) > content scrolled to the middle > rows > items.
void build(Scene& scene, const std::vector<Bitmap>& pictures) {
    scene.root.setBounds(0, 0, 1280, 720);
    Control& list = part<Control>(scene.root, "list", Align::Client, {0, 0, 1280, 720});
    list.setClipChildren(true);
    const int rows = (kItems + kPerRow - 1) / kPerRow;
    Control& content = part<Control>(list, "content", Align::None, {0, 0, 1280, rows * kRowHeight});
    content.setY(-rows * kRowHeight / 2);
    content.setAnchors({Side::Left, Side::Top, Side::Right});
    for (int r = 0; r < rows; ++r) {
        Control& row = part<Control>(content, "row", Align::Top, {0, 0, 0, kRowHeight});
        row.setClipChildren(true);
        for (int i = r * kPerRow; i < std::min(kItems, (r + 1) * kPerRow); ++i)
            addItem(row, i, pictures);
    }
    scene.content = &content;
}

std::size_t countControls(const Control& c) {
    std::size_t n = 1;
    for (const Control* child : c.children())
        n += countControls(*child);
    return n;
}

} // namespace

int main() {
    const std::vector<Bitmap> pictures = makePictures();
    BenchHost host;
    Scene scene;
    scene.root.setHost(&host);
    scene.root.beginUpdate();
    Clock::time_point start = Clock::now();
    build(scene, pictures);
    const double buildMs = millisecondsSince(start);
    start = Clock::now();
    scene.root.endUpdate(); // the first layout of the whole tree
    const double layoutMs = millisecondsSince(start);
    start = Clock::now();
    constexpr int kResizes = 20;
    for (int i = 0; i < kResizes; ++i)
        scene.root.setSize({1280.0f - (i % 2) * 100, 720});
    const double resizeMs = millisecondsSince(start) / kResizes;
    std::printf("controls:            %zu\n", countControls(scene.root));
    std::printf("build:               %.2f ms\n", buildMs);
    std::printf("layout, whole tree:  %.2f ms\n", layoutMs);
    std::printf("layout on a resize:  %.3f ms\n", resizeMs);
    std::printf("repaint requests:    %d\n", host.count);

    FakeTextMetrics metrics;
    BlockGlyphs glyphs;
    Bitmap target(1280, 720);
    RasterCanvas canvas(target, metrics, &glyphs);
    constexpr int kFrames = 50;
    double best = 1e9;
    double total = 0;
    for (int f = 0; f < kFrames; ++f) {
        start = Clock::now();
        target.clear(MakeColor(255, 255, 255));
        scene.root.paintTree(canvas, &glyphs);
        const double ms = millisecondsSince(start);
        best = std::min(best, ms);
        total += ms;
    }
    std::printf("frame:               %.2f ms mean, %.2f ms best (%d frames)\n", total / kFrames, best, kFrames);

    std::mt19937 random(12345);
    std::uniform_real_distribution<float> xs(0, 1280);
    std::uniform_real_distribution<float> ys(0, 720);
    std::vector<PointF> points(10000);
    for (PointF& p : points)
        p = {xs(random), ys(random)};
    std::size_t hits = 0;
    start = Clock::now();
    for (const PointF& p : points)
        hits += scene.root.hitTest(p) != &scene.root;
    const double hitUs = millisecondsSince(start) * 1000 / static_cast<double>(points.size());
    std::printf("hit test:            %.3f us each (%zu of %zu below the root)\n", hitUs, hits, points.size());
    return 0;
}
