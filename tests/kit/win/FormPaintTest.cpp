// Painting a form window: the tree drawn into the DIB back buffer and blitted, only the invalid
// area drawn again, layered forms by state, and a picture of a form for people to look at.
#include "tests/kit/win/FormWindowFixture.h"

// clang-format off
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "kit/ui/ControlValues.h"
#include "kit/win32/GdiText.h"
#include "base/win/DibSurface.h"
#include "base/win/GdiplusSession.h"

#include <cstring>
#include <filesystem>

namespace {

using kit::AlphaColor;
using kit::Brush;
using kit::BrushKind;
using kit::Canvas;
using kit::Control;
using kit::FormKind;
using kit::RectF;
using wintest::FormWindowTest;
using wintest::Swatch;

constexpr AlphaColor kRed = 0xFFFF0000;
constexpr AlphaColor kWhite = 0xFFFFFFFF;

TEST_F(FormWindowTest, TheTreeIsDrawnIntoTheBackBufferAndBlittedToTheScreen) {
    auto form = makeForm(FormKind::Borderless, {100, 100, 400, 300});
    addControl<Swatch>(*form, "red", {20, 20, 120, 80}, kRed);
    pump();
    const kit::Bitmap& buffer = win(*form).backBuffer();
    ASSERT_EQ(buffer.width(), 300);
    EXPECT_EQ(buffer.premulPixel(50, 50), kRed);
    EXPECT_EQ(buffer.premulPixel(200, 150), kWhite);

    Win::DibSurface screen(300, 200);
    ASSERT_TRUE(screen.captureScreen(100, 100));
    EXPECT_EQ(screen.pixel(50, 50) & 0xFFFFFF, kRed & 0xFFFFFF);
    EXPECT_EQ(screen.pixel(200, 150) & 0xFFFFFF, kWhite & 0xFFFFFF);
    EXPECT_EQ(SendMessageW(hwnd(*form), WM_ERASEBKGND, 0, 0), 1) << "no erasing under the buffer";
}

TEST_F(FormWindowTest, OnlyTheInvalidAreaIsPaintedAgain) {
    auto form = makeForm(FormKind::Borderless, {100, 100, 400, 300});
    auto& a = addControl<Swatch>(*form, "first", {10, 10, 60, 60}, kRed);
    auto& b = addControl<Swatch>(*form, "second", {200, 10, 250, 60}, 0xFF0000FF);
    pump();
    const int aPaints = a.paints, bPaints = b.paints;
    a.repaint();
    pump();
    EXPECT_EQ(a.paints, aPaints + 1);
    EXPECT_EQ(b.paints, bPaints);

    InvalidateRect(hwnd(*form), nullptr, FALSE); // uncovered by another window: blitted, not drawn
    pump();
    EXPECT_EQ(a.paints, aPaints + 1);
}

TEST_F(FormWindowTest, ALayeredFormKeepsPerPixelAlphaWithoutBlendingOverItsLastFrame) {
    auto form = makeForm(FormKind::Layered, {100, 100, 300, 200});
    form->setFill(0);
    auto& half = addControl<Swatch>(*form, "half", {0, 0, 100, 100}, 0x80FF0000);
    pump();
    const kit::Bitmap& buffer = win(*form).backBuffer();
    const kit::PremulColor expected = kit::Premultiply(0x80FF0000);
    EXPECT_EQ(buffer.premulPixel(50, 50), expected);
    EXPECT_EQ(buffer.premulPixel(150, 50), 0u) << "transparent where nothing is drawn";
    half.repaint();
    pump();
    EXPECT_EQ(buffer.premulPixel(50, 50), expected);
    EXPECT_TRUE(GetWindowLongPtrW(hwnd(*form), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(IsWindowVisible(hwnd(*form)));
}

// ---- the picture

Brush solid(AlphaColor color) {
    return Brush{BrushKind::Solid, color, {}, {}, kit::BrushWrapMode::Tile};
}

Brush gradient(AlphaColor from, AlphaColor to, kit::PointF stop, kit::GradientStyle style = kit::GradientStyle::Linear) {
    Brush brush{BrushKind::Gradient, 0, {}, {}, kit::BrushWrapMode::Tile};
    brush.gradient.points = {{from, 0}, {to, 1}};
    brush.gradient.stopPosition = stop;
    brush.gradient.style = style;
    return brush;
}

// Any drawing, given as a function, so the picture's parts stay short.
class Painted final : public Control {
public:
    explicit Painted(std::function<void(Canvas&, const RectF&, float)> draw) : m_draw(std::move(draw)) {}

protected:
    void paint(Canvas& canvas) override { m_draw(canvas, localRect(), paintOpacity()); }

private:
    std::function<void(Canvas&, const RectF&, float)> m_draw;
};

kit::Bitmap makePicture() {
    kit::Bitmap b(120, 80);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setStraightPixel(x, y, kit::MakeColor(static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 3),
                                                    static_cast<std::uint8_t>((x ^ y) * 4)));
    return b;
}

void addText(kit::Form& form, RectF r, kit::TextAlign horz, kit::TextAlign vert, const char* text) {
    kit::TextSettings settings;
    settings.font.size = 14;
    settings.horzAlign = horz;
    settings.vertAlign = vert;
    settings.fontColor = 0xFF203040;
    auto& label = form.root().add(std::make_unique<Painted>([settings, text](Canvas& c, const RectF& local, float opacity) {
        c.drawRect(local, kit::Stroke{solid(0xFFB0B8C0), 1, {}, {}, {}, {}}, opacity);
        c.fillText(kit::inset(local, {8, 5, 8, 5}), text, settings, opacity); // no glyph on the frame
    }));
    label.setBounds(r);
}

// Drawn with the system's text, as programs draw it, so people see real glyphs.
TEST_F(FormWindowTest, APictureOfAFormIsSavedForPeopleToLookAt) {
    const kit::win32::GdiText text;
    kit::win32::FormWindowFactory gdiWindows{text, &text};
    kit::FormServices gdiServices{gdiWindows, kit::steadyClock(), dispatcher, kit::win32::systemInputSettings()};
    auto form = std::make_unique<kit::Form>(gdiServices);
    form->setKind(FormKind::Borderless);
    form->setBounds({40, 40, 680, 460});
    form->show();
    form->setFill(0xFFF4F6F8);
    const auto picture = std::make_shared<const kit::Bitmap>(makePicture());
    const auto add = [&](RectF r, std::function<void(Canvas&, const RectF&, float)> draw) -> Control& {
        auto& c = form->root().add(std::make_unique<Painted>(std::move(draw)));
        c.setBounds(r);
        return c;
    };
    add({0, 0, 640, 60}, [](Canvas& c, const RectF& r, float o) { c.fillRect(r, gradient(0xFF1E3C72, 0xFF2A5298, {1, 0}), o); });
    add({20, 80, 180, 180}, [](Canvas& c, const RectF& r, float o) {
        c.fillRect(kit::RoundRect(r, 12, 12), gradient(0xFFFFB347, 0xFFFF5E62, {0, 1}), o);
        c.drawRect(kit::RoundRect(r, 12, 12), kit::Stroke{solid(0xFF803020), 2, {}, {}, {}, {}}, o);
    });
    add({200, 80, 320, 180}, [](Canvas& c, const RectF& r, float o) {
        c.fillEllipse(r, gradient(0xFFFFFFFF, 0xFF3CB371, {1, 1}, kit::GradientStyle::Radial), o);
    });
    add({340, 80, 460, 180}, [](Canvas& c, const RectF& r, float o) {
        c.fillPie({r.left + 60, r.top + 50}, {50, 50}, -90, 150, solid(0xFF6A5ACD), o);
        c.drawArc({r.left + 60, r.top + 50}, {45, 45}, 150, 180, kit::Stroke{solid(0xFFDC143C), 6, {}, {}, {}, {}}, o);
    });
    add({480, 80, 620, 180}, [picture](Canvas& c, const RectF& r, float o) {
        c.drawBitmap(*picture, {0, 0, 120, 80}, r, o);
    });
    Control& rotated = add({470, 230, 610, 290}, [](Canvas& c, const RectF& r, float o) {
        c.fillRect(kit::RoundRect(r, 8, 8), solid(0xFF008080), o);
        kit::TextSettings s;
        s.font.size = 16;
        s.fontColor = kWhite;
        s.horzAlign = kit::TextAlign::Center;
        c.fillText(r, "rotated", s, o);
    });
    rotated.setRotationAngle(-20);
    using kit::TextAlign;
    addText(*form, {20, 210, 220, 260}, TextAlign::Leading, TextAlign::Leading, "Leading, top");
    addText(*form, {240, 210, 440, 260}, TextAlign::Center, TextAlign::Center, "Centred");
    addText(*form, {20, 280, 220, 330}, TextAlign::Trailing, TextAlign::Trailing, "Trailing, bottom");
    addText(*form, {240, 280, 440, 330}, TextAlign::Center, TextAlign::Trailing, "Centre, bottom");
    add({20, 350, 620, 400}, [](Canvas& c, const RectF& r, float o) {
        c.fillRect(r, gradient(0xFFFF0000, 0x00FF0000, {1, 0}), o);
        c.drawLine({r.left, r.bottom}, {r.right, r.top}, kit::Stroke{solid(0xFF000000), 3, {}, {}, {}, {}}, o);
    });
    pump();

    const kit::Bitmap& buffer = win(*form).backBuffer();
    ASSERT_EQ(buffer.width(), 640);
    Win::DibSurface shot(buffer.width(), buffer.height());
    std::memcpy(shot.pixels(), buffer.pixels().data(), buffer.pixels().size_bytes());
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0x1E3C72u) << "the gradient's start";
    Win::GdiplusSession gdiplus;
    std::filesystem::create_directories("test-output");
    EXPECT_TRUE(shot.savePng("test-output/kit-form.png"));
}

} // namespace
