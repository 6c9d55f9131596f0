/*
 * Checks how the button's look follows pointer input and its down flag. Each case paints the
 * button onto a recording canvas and reduces the draw calls to a fill colour and a bitmap opacity.
 * Each test builds a fresh ButtonFixture, sets the button's state and drives the window through
 * act() before calling look(), so the look reflects the last input. The repaint test instead reads
 * the form's invalid rectangle after each change, then paints the form to clear it before the next
 * change.
 */
#include "shared/uKdButton.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using kit::AlphaColor;
using kit::DrawCall;
using kit::DrawOp;
using kit::RectF;
using uKdButton::TKdButton;

namespace {

constexpr AlphaColor kHover = 0x32FFFFFF;
constexpr AlphaColor kPress = 0x64FFFFFF;

// What the user does before the button is painted.
enum class Input { Away, Hover, Press, Release };

// What a paint shows: the background fill colour and the opacity the bitmap was drawn with. The
// opacity stays empty when no DrawBitmap call appears.
struct Look {
    AlphaColor background = 0; // 0: nothing filled
    std::optional<float> bitmapOpacity;
    friend bool operator==(const Look&, const Look&) = default;
};

struct ButtonFixture : uitest::FormFixture {
    TKdButton& button = form.root().add(std::make_unique<TKdButton>());

    ButtonFixture() {
        button.setBounds(RectF{100, 100, 200, 200});
        button.setBitmap(kit::Bitmap(50, 50));
    }

    // Away moves to (10, 10), outside the button's 100..200 bounds. Every other input first moves
    // to the centre (150, 150), so a press always follows a hover.
    void act(Input input) {
        window.move(input == Input::Away ? kit::PointF{10, 10} : kit::PointF{150, 150});
        if (input == Input::Press || input == Input::Release)
            window.press({150, 150});
        if (input == Input::Release)
            window.release({150, 150});
    }

    Look look() {
        kit::FakeTextMetrics metrics;
        kit::RecordingCanvas canvas(metrics);
        button.paintTree(canvas);
        Look look;
        for (const DrawCall& call : canvas.calls()) {
            if (call.op == DrawOp::FillRect) {
                // A fill, when present, covers the whole button in its own coordinates (100 x 100
                // from the origin) at full opacity; only its colour varies between cases.
                EXPECT_EQ(call.rect, (RectF{0, 0, 100, 100}));
                EXPECT_EQ(call.opacity, 1);
                look.background = call.brush.color;
            } else if (call.op == DrawOp::DrawBitmap) {
                look.bitmapOpacity = call.opacity;
            }
        }
        return look;
    }
};

} // namespace

TEST(TKdButton, LooksFollowHoverPressAndDown) {
    // Normal, hover and press draw the bitmap at 0.7, 0.8 and 1. The down flag alone brings the
    // hover fill, and a zero colour means no fill for that state.
    const struct {
        const char* what;
        Input input;
        bool isDown;
        AlphaColor hoverColor;
        AlphaColor pressColor;
        Look expected;
    } cases[] = {
        {"normal", Input::Away, false, kHover, kPress, {0, 0.7f}},
        {"hover", Input::Hover, false, kHover, kPress, {kHover, 0.8f}},
        {"pressed", Input::Press, false, kHover, kPress, {kPress, 1}},
        {"released", Input::Release, false, kHover, kPress, {kHover, 0.8f}},
        {"down", Input::Away, true, kHover, kPress, {kHover, 0.7f}},
        {"down and hovered", Input::Hover, true, kHover, kPress, {kHover, 0.8f}},
        {"down and pressed", Input::Press, true, kHover, kPress, {kPress, 1}},
        {"hover without a hover colour", Input::Hover, false, 0, kPress, {0, 0.8f}},
        {"pressed without a press colour", Input::Press, true, kHover, 0, {0, 1}},
    };
    for (const auto& c : cases) {
        ButtonFixture f;
        f.button.setDown(c.isDown);
        f.button.setHoverBgColor(c.hoverColor);
        f.button.setPressBgColor(c.pressColor);
        f.act(c.input);
        EXPECT_EQ(f.look(), c.expected) << c.what;
    }
}

TEST(TKdButton, OpacitiesAreSettableAndNineSliceIgnoresThem) {
    ButtonFixture f;
    f.button.setNormalBitmapOpacity(0.2f);
    f.button.setHoverBitmapOpacity(0.4f);
    f.button.setPressBitmapOpacity(0.6f);
    EXPECT_EQ(f.look().bitmapOpacity, 0.2f);
    f.act(Input::Hover);
    EXPECT_EQ(f.look().bitmapOpacity, 0.4f);
    f.act(Input::Press);
    EXPECT_EQ(f.look().bitmapOpacity, 0.6f);
    // With nine-slice margins set, the bitmap is drawn at opacity 1 whatever the pointer state.
    f.button.bitmapMargins().setInsets({10, 10, 10, 10});
    EXPECT_EQ(f.look().bitmapOpacity, 1);
}

TEST(TKdButton, EveryChangeOfLookRepaintsTheButton) {
    ButtonFixture f;
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    const auto repainted = [&] {
        const RectF& r = f.form.invalidRect();
        // The invalid rectangle must cover the button's whole form area, 100..200. Painting
        // afterwards empties it, so each check sees only the change just made.
        const bool whole = r.left <= 100 && r.top <= 100 && r.right >= 200 && r.bottom >= 200;
        f.form.paint(canvas);
        return whole;
    };
    f.form.paint(canvas);
    f.act(Input::Hover);
    EXPECT_TRUE(repainted()) << "enter";
    f.window.press({150, 150});
    EXPECT_TRUE(repainted()) << "press";
    f.window.release({150, 150});
    EXPECT_TRUE(repainted()) << "release";
    f.act(Input::Away);
    EXPECT_TRUE(repainted()) << "leave";
    f.button.setDown(true);
    EXPECT_TRUE(repainted()) << "down";
    // Setting down to the value it already has invalidates nothing.
    f.button.setDown(true);
    EXPECT_EQ(f.form.invalidRect(), RectF{}) << "down again";
}

TEST(TKdButton, StartsAsAFitPictureWithTheDefaultLooks) {
    TKdButton button;
    EXPECT_EQ(button.wrapMode(), uKdSimpleImage::TkdImageWrapMode::Fit);
    EXPECT_EQ(button.hoverBgColor(), kHover);
    EXPECT_EQ(button.pressBgColor(), kPress);
    EXPECT_FALSE(button.isDown());
    EXPECT_TRUE(button.isAllowDrag());
}
