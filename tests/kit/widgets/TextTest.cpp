#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/widgets/GroupBox.h"
#include "kit/widgets/Label.h"

#include "tests/kit/meta/FakeTextRules.h"
#include "tests/kit/ui/FormFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::SizeF;

std::vector<kit::DrawCall> paint(kit::Control& c) {
    static const kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    c.paintTree(canvas);
    return canvas.calls();
}

// Fake metrics at the default 12 dips: 7.2 a character, 14.4 a line. A label made off a form
// keeps its size until it is put on one.
TEST(Text, AutoSizeMeasuresTheStoredText) {
    struct Case {
        const char* what;
        std::string text;
        bool wordWrap;
        kit::TextPrefix prefix;
        SizeF size;
    };
    const Case cases[] = {
        {"one line", "Loading...", false, kit::TextPrefix::Hide, {72, 14.4f}},
        {"two paragraphs", "ab\nabcd", false, kit::TextPrefix::Hide, {28.8f, 28.8f}},
        {"wrapped at the width", "aaaa bbbb cccc", true, kit::TextPrefix::Hide, {80, 28.8f}},
        {"hidden prefix", "Rain && Snow", false, kit::TextPrefix::Hide, {79.2f, 14.4f}},
        {"prefix drawn as it is", "Rain && Snow", false, kit::TextPrefix::None, {86.4f, 14.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<kit::Label>();
        kit::Label& label = *owned;
        label.setSize({80, 20});
        label.setWordWrap(c.wordWrap);
        label.setPrefixStyle(c.prefix);
        label.setText(c.text);
        label.setAutoSize(true);
        EXPECT_EQ(label.size(), (SizeF{80, 20}));
        uitest::FormFixture f;
        f.form.root().add(std::move(owned));
        EXPECT_NEAR(label.width(), c.size.width, 1e-3);
        EXPECT_NEAR(label.height(), c.size.height, 1e-3);
    }
}

TEST(Text, AutoSizeFollowsChangesOfTextAndFont) {
    uitest::FormFixture f;
    kit::Label& label = f.form.root().add(std::make_unique<kit::Label>());
    label.setWordWrap(false);
    label.setAutoSize(true);
    label.setText("abc");
    EXPECT_NEAR(label.width(), 21.6, 1e-3);
    label.textSettings().font().setSize(20);
    EXPECT_NEAR(label.width(), 36, 1e-3);
    EXPECT_NEAR(label.height(), 24, 1e-3);
}

TEST(Text, TrimmingEndsTheLineInAnEllipsis) {
    struct Case {
        kit::TextTrimming trimming;
        const char* line;
    };
    const Case cases[] = {
        {kit::TextTrimming::None, "Unable to Connect"},
        {kit::TextTrimming::Character, "Unable t\xE2\x80\xA6"},
        {kit::TextTrimming::Word, "Unable\xE2\x80\xA6"},
    };
    const fake::TextRules rules;
    for (const Case& c : cases) {
        kit::Label label;
        label.setBounds(0, 0, 66, 20); // room for 9 characters and a bit
        label.setWordWrap(false);
        label.setText("Unable to Connect");
        ASSERT_TRUE(kit::meta::setProp(label, "TextSettings.Trimming", std::to_string(static_cast<int>(c.trimming)), rules));
        const auto calls = paint(label);
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].layout.lines.size(), 1u);
        EXPECT_EQ(calls[0].layout.lines[0].text, c.line);
    }
}

TEST(Text, SettingsReachThePaintByPath) {
    const fake::TextRules rules;
    kit::Text text;
    text.setBounds(0, 0, 100, 30);
    text.setText("&Open");
    ASSERT_TRUE(kit::meta::setProp(text, "TextSettings.FontColor", std::string("FF112233"), rules));
    ASSERT_TRUE(kit::meta::setProp(text, "TextSettings.Font.Family", std::string("Segoe UI Light"), rules));
    ASSERT_TRUE(kit::meta::setProp(text, "TextSettings.Font.Style", std::string("1"), rules));
    ASSERT_TRUE(kit::meta::setProp(text, "PrefixStyle", std::string("0"), rules));
    const auto calls = paint(text);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].textSettings.fontColor, 0xFF112233u);
    EXPECT_EQ(calls[0].textSettings.font.family, "Segoe UI Light");
    EXPECT_EQ(calls[0].textSettings.font.style, kit::FontStyles{kit::FontStyle::Bold});
    EXPECT_EQ(calls[0].textSettings.horzAlign, kit::TextAlign::Center);
    EXPECT_EQ(calls[0].layout.lines[0].text, "Open");
    EXPECT_EQ(calls[0].layout.lines[0].underlined, 0);
}

TEST(Text, EnumSettersEqualTheirOrdinalForms) {
    kit::Text byEnum;
    byEnum.textSettings().setHorzAlign(kit::TextAlign::Trailing);
    byEnum.textSettings().setVertAlign(kit::TextAlign::Leading);
    byEnum.textSettings().setTrimming(kit::TextTrimming::Word);
    kit::Text byOrdinal;
    byOrdinal.textSettings().setHorzAlign(2);
    byOrdinal.textSettings().setVertAlign(1);
    byOrdinal.textSettings().setTrimming(2);
    EXPECT_EQ(byEnum.settings(), byOrdinal.settings());
    EXPECT_NE(byEnum.settings(), kit::Text().settings());
}

TEST(Text, ChangeSettingsTellsTheOwnerOnce) {
    int changes = 0;
    kit::TextSettingsValue value(kit::TextSettings{}, [&changes] { ++changes; });
    value.change([](kit::TextSettings& s) {
        s.font.size = 20;
        s.wordWrap = true;
    });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(value.settings().font.size, 20);
    EXPECT_TRUE(value.settings().wordWrap);
    EXPECT_EQ(value.font().size(), 20);
    value.change([](kit::TextSettings&) {});
    EXPECT_EQ(changes, 1);
}

TEST(Text, StretchScalesTheMeasuredTextOntoTheBox) {
    kit::Text text;
    text.setWordWrap(false);
    text.setStretch(true);
    text.setText("abcd"); // 28.8 x 14.4 measured
    text.setBounds(0, 0, 57.6f, 43.2f);
    auto calls = paint(text);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].matrix.m11, 2, 1e-5);
    EXPECT_NEAR(calls[0].matrix.m22, 3, 1e-5);
    EXPECT_NEAR(calls[0].rect.width(), 28.8, 1e-3);
    text.setHeight(0.01f);
    EXPECT_TRUE(paint(text).empty());
    text.setHeight(10);
    text.setText("");
    EXPECT_TRUE(paint(text).empty());
}

TEST(Text, GroupBoxDrawsItsCaptionInAGapOfTheFrame) {
    kit::GroupBox group;
    group.setBounds(0, 0, 200, 100);
    group.setText("Open Recent");
    const auto calls = paint(group);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].op, kit::DrawOp::FillText);
    EXPECT_EQ(calls[3].text, "Open Recent");
    const float captionRight = calls[3].rect.right;
    EXPECT_GT(calls[2].point1.x, captionRight); // the top line resumes after the caption
    EXPECT_LT(calls[1].point2.x, calls[3].rect.left);
}

} // namespace
