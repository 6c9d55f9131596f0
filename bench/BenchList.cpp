#include "bench/BenchList.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>
#include <memory>
#include <string>

namespace benchlist {

namespace {

using namespace kit;

constexpr int kItems = 1000;
constexpr int kPerRow = 4;
constexpr float kPictureWidth = 258;
constexpr float kPictureHeight = 146;
constexpr float kCaptionHeight = 24;
constexpr float kGap = 12;
constexpr float kRowHeight = kPictureHeight + kCaptionHeight + 2 * kGap;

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

} // namespace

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

Control& addList(Control& parent, const std::vector<Bitmap>& pictures) {
    Control& list = part<Control>(parent, "list", Align::Client, {0, 0, parent.width(), parent.height()});
    list.setClipChildren(true);
    const int rows = (kItems + kPerRow - 1) / kPerRow;
    Control& content = part<Control>(list, "content", Align::None, {0, 0, parent.width(), rows * kRowHeight});
    content.setY(-rows * kRowHeight / 2);
    content.setAnchors({Side::Left, Side::Top, Side::Right});
    for (int r = 0; r < rows; ++r) {
        Control& row = part<Control>(content, "row", Align::Top, {0, 0, 0, kRowHeight});
        row.setClipChildren(true);
        for (int i = r * kPerRow; i < std::min(kItems, (r + 1) * kPerRow); ++i)
            addItem(row, i, pictures);
    }
    return list;
}

} // namespace benchlist
