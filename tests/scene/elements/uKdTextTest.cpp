/*
 * Checks TkdText by painting it into a recording canvas over fake text metrics and reading back
 * the one FillText call it issues. Properties are written by name as strings through KRtti, the
 * way a scene file would set them. The upper-case and substring properties change only the painted
 * text. The stored text, the binding value and auto-size measurement all keep the full, unshaped
 * text. The alignment, trimming, wrapping and style flags are checked in the text settings the
 * paint call carries.
 */
#include "scene/elements/uKdMemo.h"
#include "scene/elements/uKdText.h"

#include "shared/KRtti.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>

#include <string>

using kit::TextAlign;
using uKdText::TkdText;

namespace {

// The one text call of painting t.
kit::DrawCall paintedText(TkdText& t) {
    // Fake metrics keep measurement deterministic, and the canvas records calls instead of drawing
    // them, so the first FillText call is what the element painted.
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    t.paintTree(canvas);
    for (const kit::DrawCall& call : canvas.calls())
        if (call.op == kit::DrawOp::FillText)
            return call;
    // ADD_FAILURE is non-fatal, so a default DrawCall is returned and the caller's expectations
    // still run against its empty fields.
    ADD_FAILURE() << "no text painted";
    return {};
}

// Returns whether the property write was accepted; the tests write both "upperCase" and
// "UpperCase" and expect each to succeed.
bool set(TkdText& t, const char* path, const char* value) {
    return KRtti::KSetPropValue(&t, path, std::string(value));
}

} // namespace

TEST(TkdText, ANewTextIsWhiteCentredWrappedAndUntrimmed) {
    TkdText t;
    t.setBounds(0, 0, 100, 40);
    t.setText("Hello");
    const kit::DrawCall call = paintedText(t);
    EXPECT_EQ(call.text, "Hello");
    // White is the fully opaque 0xFFFFFFFF, and clipping is on from the start.
    EXPECT_EQ(call.textSettings.fontColor, 0xFFFFFFFFu);
    EXPECT_EQ(call.textSettings.horzAlign, TextAlign::Center);
    EXPECT_EQ(call.textSettings.vertAlign, TextAlign::Center);
    EXPECT_TRUE(call.textSettings.wordWrap);
    EXPECT_EQ(call.textSettings.trimming, kit::TextTrimming::None);
    EXPECT_TRUE(t.isClipText());
}

// subStringBegin counts from 1: "Hello World" with begin 7 starts at W, the seventh character, and
// length 3 gives "Wor". Begin 1, length 1, upper case gives "H". Begin 0 acts like 1, a length of
// 0 or a negative number takes the rest, a negative begin keeps the whole text, and begin 20 past
// the 11 characters paints nothing.
TEST(TkdText, UpperCaseAndSubstringShapeOnlyThePaintedText) {
    const struct {
        const char* text;
        const char* upperCase;
        const char* begin;
        const char* length;
        const char* painted;
    } cases[] = {
        {"Hello World", "true", "0", "0", "HELLO WORLD"},
        {"Hello World", "false", "7", "0", "World"},
        {"Hello World", "false", "0", "5", "Hello"},
        {"Hello World", "false", "20", "0", ""},
        {"Hello World", "false", "7", "3", "Wor"},
        {"Hello World", "false", "7", "50", "World"}, // a length past the end takes the rest
        {"Hello World", "true", "1", "1", "H"},
        {"Hello World", "false", "-3", "0", "Hello World"},
        {"Hello World", "false", "0", "-2", "Hello World"},
        {"café", "true", "0", "0", "CAFÉ"},
        // UTF-16 units: the emoji counts two, the accented letter one.
        {"é\xF0\x9F\x98\x80x", "false", "2", "2", "\xF0\x9F\x98\x80"},
        {"é\xF0\x9F\x98\x80x", "false", "4", "0", "x"},
    };
    for (const auto& c : cases) {
        // A fresh element for each row keeps one row's properties from leaking into the next.
        TkdText t;
        t.setBounds(0, 0, 100, 40);
        t.setText(c.text);
        // ASSERT_TRUE stops the whole test on a refused write, because later rows would mean
        // nothing with a property unset.
        ASSERT_TRUE(set(t, "upperCase", c.upperCase));
        ASSERT_TRUE(set(t, "subStringBegin", c.begin));
        ASSERT_TRUE(set(t, "subStringLength", c.length));
        EXPECT_EQ(paintedText(t).text, c.painted) << c.text << " " << c.begin << "/" << c.length;
        // The stored text stays whole whatever the painted text shows.
        EXPECT_EQ(t.text(), c.text);
    }
}

TEST(TkdText, ItsBindingValueIsTheStoredText) {
    using kit::meta::Value;
    const struct {
        Value written;
        const char* text;
    } cases[] = {
        {Value{std::string("Hello World")}, "Hello World"},
        {Value{std::int64_t{-42}}, "-42"},
        {Value{2.5}, "2.5"},
        {Value{0.1}, "0.1"},
        {Value{true}, "True"},
        {Value{}, ""},
    };
    for (const auto& c : cases) {
        TkdText t;
        t.setText("before");
        t.setUpperCase(true); // shapes the painted text only
        t.setBindingValue(c.written);
        EXPECT_EQ(t.text(), c.text);
        // Reading back gives a string Value of the stored text, not the upper-cased painted form.
        EXPECT_EQ(t.bindingValue(), Value{std::string(c.text)});
    }
}

// Each row makes one property write, and every other setting must keep its default of centred,
// centred, no trimming and wrapping on. hAlign "1" is Leading, vAlign "2" is Trailing, and
// trimming "2" and "1" are Word and Character. hAlign "7" is refused, so the defaults stay.
TEST(TkdText, AlignmentTrimmingAndWrappingByName) {
    const struct {
        const char* path;
        const char* value;
        TextAlign horz;
        TextAlign vert;
        kit::TextTrimming trimming;
        bool wordWrap;
    } cases[] = {
        {"hAlign", "1", TextAlign::Leading, TextAlign::Center, kit::TextTrimming::None, true},
        {"vAlign", "2", TextAlign::Center, TextAlign::Trailing, kit::TextTrimming::None, true},
        {"hAlign", "7", TextAlign::Center, TextAlign::Center, kit::TextTrimming::None, true}, // refused
        {"trimming", "2", TextAlign::Center, TextAlign::Center, kit::TextTrimming::Word, true},
        {"trimming", "1", TextAlign::Center, TextAlign::Center, kit::TextTrimming::Character, true},
        {"wordWrap", "false", TextAlign::Center, TextAlign::Center, kit::TextTrimming::None, false},
        {"IsAlignTopLeft", "true", TextAlign::Leading, TextAlign::Leading, kit::TextTrimming::None, true},
        {"IsAlignTopCenter", "true", TextAlign::Center, TextAlign::Leading, kit::TextTrimming::None, true},
        {"IsAlignTopRight", "true", TextAlign::Trailing, TextAlign::Leading, kit::TextTrimming::None, true},
        {"IsAlignCenterLeft", "true", TextAlign::Leading, TextAlign::Center, kit::TextTrimming::None, true},
        {"IsAlignCenterRight", "true", TextAlign::Trailing, TextAlign::Center, kit::TextTrimming::None, true},
        {"IsAlignBottomLeft", "true", TextAlign::Leading, TextAlign::Trailing, kit::TextTrimming::None, true},
        {"IsAlignBottomCenter", "true", TextAlign::Center, TextAlign::Trailing, kit::TextTrimming::None, true},
        // Any value written sets the pair, False as well.
        {"IsAlignBottomRight", "false", TextAlign::Trailing, TextAlign::Trailing, kit::TextTrimming::None, true},
    };
    for (const auto& c : cases) {
        TkdText t;
        t.setBounds(0, 0, 100, 40);
        // The write's result is not asserted because the hAlign "7" row expects a refusal.
        t.setText("Hello World");
        set(t, c.path, c.value);
        const kit::TextSettings s = paintedText(t).textSettings;
        EXPECT_EQ(s.horzAlign, c.horz) << c.path << "=" << c.value;
        EXPECT_EQ(s.vertAlign, c.vert) << c.path << "=" << c.value;
        EXPECT_EQ(s.trimming, c.trimming) << c.path << "=" << c.value;
        EXPECT_EQ(s.wordWrap, c.wordWrap) << c.path << "=" << c.value;
    }
}

// One element takes all nine writes in turn. After each write of "false", reading every flag shows
// only the one just written as true, so each write replaces the pair set by the previous one.
TEST(TkdText, TheAlignmentFlagsReadTheirPairOnly) {
    TkdText t;
    const char* const flags[] = {"IsAlignTopLeft",     "IsAlignTopCenter",   "IsAlignTopRight",
                                 "IsAlignCenterLeft",  "IsAlignCenter",      "IsAlignCenterRight",
                                 "IsAlignBottomLeft",  "IsAlignBottomCenter", "IsAlignBottomRight"};
    for (const char* written : flags) {
        ASSERT_TRUE(set(t, written, "false"));
        for (const char* read : flags) {
            const std::optional<kit::meta::Value> value = kit::meta::getProp(t, read);
            ASSERT_TRUE(value.has_value());
            // std::get<bool> throws if a flag reads back as anything but a bool.
            EXPECT_EQ(std::get<bool>(*value), std::string(read) == written) << written << " then " << read;
        }
    }
}

// Writing IsBold false clears only bold, so italic survives and the final style set is exactly
// Italic, StrikeOut and Underline.
TEST(TkdText, StyleFlagsSetOnlyTheirOwn) {
    TkdText t;
    set(t, "IsBold", "true");
    set(t, "IsItalic", "true");
    EXPECT_TRUE(t.isBold());
    EXPECT_TRUE(t.isItalic());
    set(t, "IsBold", "false");
    set(t, "IsStrikeOut", "true");
    set(t, "IsUnderLine", "true");
    EXPECT_EQ(t.settings().font.style,
              (kit::FontStyles{kit::FontStyle::Italic, kit::FontStyle::StrikeOut, kit::FontStyle::Underline}));
}

// A plain Text and a TkdText get the same text, with the TkdText cut to 3 characters and
// upper-cased. Equal auto sizes show that measurement uses the stored "Hello World", not the
// painted "HEL".
TEST(TkdText, AutoSizeMeasuresTheStoredText) {
    uitest::FormFixture f;
    auto& whole = f.form.root().add(std::make_unique<kit::Text>());
    auto& cut = f.form.root().add(std::make_unique<TkdText>());
    // The cast gives the initializer list one element type, kit::Text*.
    for (kit::Text* t : {&whole, static_cast<kit::Text*>(&cut)}) {
        t->setWordWrap(false);
        t->setText("Hello World");
    }
    cut.setSubStringLength(3);
    cut.setUpperCase(true);
    for (kit::Text* t : {&whole, static_cast<kit::Text*>(&cut)})
        t->setAutoSize(true);
    // A positive width keeps the size comparison from passing with both sizes at zero.
    EXPECT_GT(whole.width(), 0);
    EXPECT_EQ(cut.size(), whole.size());
}

// Each formatting write must invalidate the element's whole rectangle: intersecting the invalid
// area with it gives the rectangle back only when the area covers it fully.
TEST(TkdText, FormattingChangesRepaint) {
    uitest::FormFixture f;
    auto& t = f.form.root().add(std::make_unique<TkdText>());
    t.setBounds(10, 10, 110, 50);
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    for (const char* path : {"UpperCase", "SubStringBegin", "SubStringLength"}) {
        f.form.paint(canvas);
        ASSERT_TRUE(set(t, path, "1")) << path;
        const kit::RectF textRect{10, 10, 110, 50};
        EXPECT_EQ(kit::intersection(f.form.invalidRect(), textRect), textRect) << path;
    }
}

// A new TkdMemo has word wrap on without any property being set.
TEST(TkdMemo, WrapsItsLines) {
    EXPECT_TRUE(uKdMemo::TkdMemo().isWordWrap());
}
