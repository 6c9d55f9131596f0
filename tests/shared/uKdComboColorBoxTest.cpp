/*
 * Checks the colour combo, a swatch that opens a pop-up holding a colour panel and an edit. The
 * colour can be typed as comma-separated numbers, picked on the panel, set in code or bound from a
 * value. ComboFixture places the combo at (20, 20) on a form and attaches a headless view to the
 * edit so tests can type. It also counts onChange events, so each path can be checked to raise
 * exactly the expected number of changes. The swatch tests paint the combo alone onto a recording
 * canvas and check the draw calls in order.
 */
#include "shared/uKdComboColorBox.h"

#include "shared/kStrings.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/HeadlessNativeViews.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kit::AlphaColor;
using kit::DrawCall;
using kit::DrawOp;
using kit::RectF;
using uKdComboColorBox::TKdComboColorBox;

namespace {

constexpr AlphaColor kRed = 0xFFFF0000;
constexpr AlphaColor kWhite = 0xFFFFFFFF;
// The combo is 60 x 22 at (20, 20), so (25, 30) lies on it and its pop-up opens at (20, 42).
constexpr kit::PointF kCombo{25, 30};  // a point on the combo itself
constexpr kit::PointF kEdit{200, 70};  // on the edit of the open pop-up

// The combo at (20, 20) on a form that measures with the fake metrics; its edit shown by a
// headless view, through which the user types.
struct ComboFixture : uitest::FormFixture {
    TKdComboColorBox& combo = form.root().add(std::make_unique<TKdComboColorBox>());
    kit::HeadlessTextEntryView& editView = kit::HeadlessTextEntryView::attach(combo.edit());
    int changes = 0;

    ComboFixture() {
        combo.position().setPoint({20, 20});
        combo.onChange = [this](kit::Control&) { ++changes; };
    }

    // Opens the pop-up, clicks into the edit, types text over what it holds and ends with Enter.
    void type(std::string_view text) {
        // Clicking the combo while the pop-up is open closes it, so the click is made only when
        // the pop-up is shut.
        if (!combo.isDroppedDown())
            window.click(kCombo);
        window.click(kEdit);
        editView.focusIn();
        editView.type(std::string(text));
        editView.pressEnter();
    }
};

std::vector<DrawCall> paintCalls(kit::Control& control) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    control.paintTree(canvas);
    return canvas.calls();
}

} // namespace

TEST(TKdComboColorBox, TypingAColourTextSetsTheColour) {
    // The text is read as red, green, blue and alpha, with alpha 255 when left out and surrounding
    // spaces trimmed; the edit then shows all four numbers. Every case, even text without a comma,
    // raises exactly one change.
    const struct {
        std::string typed;
        AlphaColor color;
        std::string shown;
    } cases[] = {
        {"255,0,0,255", kRed, "255,0,0,255"},
        {"255,0,0", kRed, "255,0,0,255"},
        {" 0,0,255,128 ", 0x800000FF, "0,0,255,128"},
        {"#FFFF0000", 0, "0,0,0,0"}, // without a comma: transparent black while typing
    };
    for (const auto& c : cases) {
        ComboFixture f;
        f.type(c.typed);
        EXPECT_EQ(f.combo.color(), c.color) << c.typed;
        EXPECT_EQ(f.combo.colorBox().color(), c.color) << c.typed;
        EXPECT_EQ(f.combo.edit().text(), c.shown) << c.typed;
        EXPECT_EQ(f.changes, 1) << c.typed;
    }
}

TEST(TKdComboColorBox, LeavingTheEditCommitsWhatWasTyped) {
    ComboFixture f;
    f.window.click(kCombo);
    f.window.click(kEdit);
    f.editView.focusIn();
    f.editView.type("255,255,255,250");
    // Typing without Enter leaves the colour white; moving focus to the combo commits the text.
    EXPECT_EQ(f.combo.color(), kWhite);
    f.combo.setFocus();
    EXPECT_EQ(f.combo.color(), 0xFAFFFFFF); // "255,255,255,250"
    EXPECT_EQ(f.changes, 1);
}

TEST(TKdComboColorBox, PickingAColourShowsItsText) {
    ComboFixture f;
    EXPECT_EQ(f.combo.color(), kWhite);
    EXPECT_EQ(f.combo.edit().text(), "255,255,255,255");
    // The panel's colour reaches the edit, the box and the combo, with one change event.
    f.combo.colorPanel().setColor(0x8000FF00);
    EXPECT_EQ(f.combo.edit().text(), "0,255,0,128");
    EXPECT_EQ(f.combo.colorBox().color(), 0x8000FF00u);
    EXPECT_EQ(f.combo.color(), 0x8000FF00u);
    EXPECT_EQ(f.changes, 1);
    f.combo.setColor(kRed);
    EXPECT_EQ(f.combo.edit().text(), "255,0,0,255");
    EXPECT_EQ(f.changes, 2);
    f.combo.setColor(kRed);
    EXPECT_EQ(f.changes, 2); // no change, no event
}

TEST(TKdComboColorBox, AColourPickedOnThePanelShowsInTheBoxAndTheEdit) {
    ComboFixture f;
    f.window.click(kCombo);
    kit::ColorPanel& panel = f.combo.colorPanel();
    const kit::RectF quad = panel.quadRect();
    const kit::PointF nearTopRight{quad.right - 1, quad.top + 1};
    f.window.press(panel.localToAbsolute(nearTopRight));
    // The pointer leaves the square up and to the right, but the pick is held at its corner, so
    // the colour differs from white. The pop-up stays open throughout.
    f.window.move(panel.localToAbsolute({quad.right + 40, quad.top - 40})); // held to the square
    f.window.release(panel.localToAbsolute({quad.right + 40, quad.top - 40}));
    const AlphaColor picked = f.combo.color();
    EXPECT_NE(picked, kWhite);
    EXPECT_EQ(picked, panel.color());
    EXPECT_EQ(f.combo.colorBox().color(), picked);
    EXPECT_EQ(f.combo.edit().text(), kStrings::KColorToStr(picked));
    EXPECT_EQ(f.changes, 2); // the press, then the drag to the corner
    EXPECT_TRUE(f.combo.isDroppedDown());
}

TEST(TKdComboColorBox, EscapeOrAPressOutsideClosesThePopup) {
    ComboFixture f;
    f.window.click(kCombo);
    f.window.keyDown(kit::kKeyEscape);
    EXPECT_FALSE(f.combo.isDroppedDown());
    f.window.click(kCombo);
    int pressesBelow = 0;
    f.form.root().onMouseDown = [&](kit::Control&, kit::MouseEvent&) { ++pressesBelow; };
    // (390, 290) lies outside both the combo and the pop-up; the press that closes the pop-up is
    // not passed on to the root.
    f.window.click({390, 290});
    EXPECT_FALSE(f.combo.isDroppedDown());
    EXPECT_EQ(pressesBelow, 0); // the closing press goes no further
}

TEST(TKdComboColorBox, BoundValuesAreReadAsColours) {
    // Integers are taken as colours, and text as numbers, hex or a colour name. Text that names no
    // colour, and a flag, both give 0.
    const struct {
        const char* what;
        kit::meta::Value value;
        AlphaColor color;
    } cases[] = {
        {"a colour", std::int64_t{0x8000FF00}, 0x8000FF00},
        {"rgba text", std::string("255,0,0"), kRed},
        {"hex text", std::string("#80FF0000"), 0x80FF0000},
        {"a colour name", std::string("Red"), kRed},
        {"a number", 4278190335.0, 0xFF0000FF},
        {"text that names no colour", std::string("not a colour"), 0},
        {"a flag", true, 0},
    };
    for (const auto& c : cases) {
        ComboFixture f;
        f.combo.setBindingValue(c.value);
        EXPECT_EQ(f.combo.color(), c.color) << c.what;
    }
}

TEST(TKdComboColorBox, ALeftPressTogglesThePopup) {
    ComboFixture f;
    EXPECT_EQ(f.combo.size(), (kit::SizeF{60, 22}));
    EXPECT_FALSE(f.combo.isDroppedDown());
    // A right click leaves the pop-up shut; only a left press toggles it.
    f.window.click(kCombo, kit::MouseButton::Right);
    EXPECT_FALSE(f.combo.isDroppedDown());
    f.window.click(kCombo);
    ASSERT_TRUE(f.combo.isDroppedDown());
    EXPECT_EQ(f.combo.popup().position().point(), (kit::PointF{20, 42})); // under the combo, on the form
    EXPECT_EQ(f.combo.colorPanel().boundsRect(), (RectF{5, 5, 161, 155}));
    f.window.click(kEdit); // inside the pop-up: stays open
    EXPECT_TRUE(f.combo.isDroppedDown());
    f.window.click(kCombo);
    EXPECT_FALSE(f.combo.isDroppedDown());
}

TEST(TKdComboColorBox, OpeningWidensTheEditForTheWidestColourText) {
    // In both rows the pop-up is 172 wider than the edit (164 + edit + 8), so an edit of 130 gives
    // 302 and one of 166 gives 338.
    const struct {
        float fontSize;
        float editWidth;
        float popupWidth;
    } cases[] = {
        {12, 130, 302},                 // 9 x 7.2 + frame fits in 130; the pop-up holds the edit and 8
        {30, 9 * 18 + 4, 164 + 166 + 8}, // a big font widens both
    };
    for (const auto& c : cases) {
        ComboFixture f;
        kit::Font font;
        font.size = c.fontSize;
        f.combo.edit().setFont(font);
        f.combo.dropDown();
        EXPECT_FLOAT_EQ(f.combo.edit().width(), c.editWidth) << c.fontSize;
        EXPECT_FLOAT_EQ(f.combo.popup().width(), c.popupWidth) << c.fontSize;
    }
}

TEST(TKdComboColorBox, TheSwatchShowsTheColourOverACheckerboard) {
    ComboFixture f;
    f.combo.setColor(0x80FF0000);
    const std::vector<DrawCall> calls = paintCalls(f.combo);
    // The swatch spans 3..58 across and 3..20 down. Its 5-pixel squares form 11 columns and 4
    // rows, with the last row cut to 2 pixels. Alternate squares are grey, so the 44 cells give 22
    // grey fills.
    ASSERT_EQ(calls.size(), 25u); // white, 22 grey squares, the colour, the frame
    const RectF swatch{3, 3, 58, 20};
    EXPECT_EQ(calls[0].rect, swatch);
    EXPECT_EQ(calls[0].brush.color, kWhite);
    EXPECT_EQ(calls[1].rect, (RectF{8, 3, 13, 8}));
    EXPECT_EQ(calls[1].brush.color, 0xFFD3D3D3);
    EXPECT_EQ(calls[22].rect, (RectF{53, 18, 58, 20})); // cut at the swatch's edge
    EXPECT_EQ(calls[23].rect, swatch);
    EXPECT_EQ(calls[23].brush.color, 0x80FF0000);
    EXPECT_EQ(calls[24].op, DrawOp::DrawRect);
    EXPECT_EQ(calls[24].rect, swatch);
}

TEST(TKdComboColorBox, AStylesContentPartPaintsTheSwatch) {
    kit::StyleRegistry styles;
    styles.add("comboboxstyle", [] {
        auto root = std::make_unique<kit::Control>();
        auto& content = root->add(std::make_unique<kit::Control>());
        content.setName("Content");
        content.setBounds(kit::RectF{10, 2, 50, 20});
        return root;
    });
    TKdComboColorBox combo(styles);
    combo.setColor(kRed);
    combo.applyStyleLookup();
    const std::vector<DrawCall> calls = paintCalls(combo);
    ASSERT_FALSE(calls.empty());
    // The content part is 40 x 18, so the swatch runs from 3 to 38 across and 3 to 16 down inside
    // it, and the matrix moves its origin to the part's corner (10, 2). The colour is the
    // second-to-last call, drawn just before the frame.
    EXPECT_EQ(calls.front().rect, (RectF{3, 3, 38, 16}));
    EXPECT_EQ(calls.front().matrix.map({0, 0}), (kit::PointF{10, 2}));
    EXPECT_EQ(calls[calls.size() - 2].brush.color, kRed);
}
