/*
 * Checks the text forms of colours, rectangles and flag sets: what each reader accepts, what it
 * falls back to, and that each writer produces text its reader takes back. Two colour readers are
 * held to the same results on comma-separated components. A wider reader also takes hex, colour
 * names and decimal values. Rectangles are read as four edges and written as whole numbers rounded
 * ties to even, and a randomised round trip covers arbitrary float bit patterns. A final loop
 * feeds random texts to every reader.
 */
#include "shared/kStrings.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace kStrings;
using kit::AlphaColor;
using kit::MakeColor;

namespace {

// The default handed to every colour reader; a result equal to it shows that the text was refused
// rather than read.
constexpr AlphaColor kDef = 0x12345678;

} // namespace

// --- Colours

TEST(kStringsValueText, RgbaTextsRead) {
    // Each case pairs a comma-separated text with the colour both RGBA readers must return.
    // Missing or unreadable components give 0, and a missing or unreadable alpha gives 255.
    struct Case {
        std::string text;
        AlphaColor color;
    } cases[] = {
        {"255,0,0,255", MakeColor(255, 0, 0, 255)},
        {" 255 , 0 , 0 ", MakeColor(255, 0, 0, 255)},
        {"10,20,30", MakeColor(10, 20, 30, 255)},
        {"10,20,30,0", MakeColor(10, 20, 30, 0)},
        {"10,20", MakeColor(10, 0, 20, 255)}, // two parts: red and blue
        {"10,", MakeColor(10, 0, 0, 255)},
        {",", MakeColor(0, 0, 0, 255)},
        {"1,2,3,x", MakeColor(1, 2, 3, 255)},
        {"1,2,3,", MakeColor(1, 2, 3, 255)},
        {"x,y,z,w", MakeColor(0, 0, 0, 255)},
        {"256,0,0,255", MakeColor(0, 0, 0, 255)},
        {"300,-1,0,255", MakeColor(44, 255, 0, 255)},
        {"-256,-255,0,-1", MakeColor(0, 1, 0, 255)},
        {"1,2,3,4,5,6", MakeColor(1, 2, 3, 4)},
        {"99999999999,2,3,99999999999", MakeColor(0, 2, 3, 255)}, // too big to read
        // Components are whole numbers; anything else reads as 0 (alpha: 255).
        {"10.6,20,30", MakeColor(0, 20, 30, 255)},
        {"10,20.4,30,128", MakeColor(10, 0, 30, 128)},
        {"10,20,30.0,128", MakeColor(10, 20, 0, 128)},
        {"10,20,30,127.5", MakeColor(10, 20, 30, 255)},
        {"10,20.6", MakeColor(10, 0, 0, 255)},
        {"+10,20,1e2,9", MakeColor(10, 20, 0, 9)},
    };
    // Components keep their low byte. For example 300 becomes 44 and -1 becomes 255, so
    // "-256,-255,0,-1" reads as 0, 1, 0 with alpha 255. Parts after the fourth are ignored.
    for (const auto& c : cases) {
        EXPECT_EQ(RGBAStrToAlphaColor(c.text, kDef), c.color) << c.text;
        EXPECT_EQ(KStrToColor(c.text, kDef), c.color) << c.text;
    }
}

// Without a comma these readers refuse even a plain number or a hex text, which only the wider
// reader takes.
TEST(kStringsValueText, ColourTextsWithoutACommaGiveTheDefault) {
    for (const std::string_view text : {"", "   ", "red", "255", "#FF0000FF"}) {
        EXPECT_EQ(RGBAStrToAlphaColor(text, kDef), kDef) << text;
        EXPECT_EQ(KStrToColor(text, kDef), kDef) << text;
    }
}

// A three-component colour writes alpha 255, and reading the written text gives back the same
// colour.
TEST(kStringsValueText, ColourWritesRgbaAndReadsBack) {
    struct Case {
        AlphaColor color;
        std::string text;
    } cases[] = {
        {MakeColor(255, 255, 255), "255,255,255,255"},
        {MakeColor(0, 0, 0), "0,0,0,255"},
        {MakeColor(128, 128, 128), "128,128,128,255"},
        {MakeColor(1, 20, 255, 0), "1,20,255,0"},
        {0, "0,0,0,0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlphaColorToRGBAStr(c.color), c.text);
        EXPECT_EQ(KColorToStr(c.color), c.text);
        EXPECT_EQ(KStrToColor(c.text, kDef), c.color) << c.text;
    }
}

// The wider reader takes comma texts, hex with a leading # or x, names with or without a "cla"
// prefix in any letter case after trimming, null and transparent as 0, and decimal values
// including negative ones.
TEST(kStringsValueText, StringToAlphaColorReadsEveryForm) {
    struct Case {
        std::string text;
        AlphaColor color;
    } cases[] = {
        {"255,0,0", MakeColor(255, 0, 0)},
        {"", 0},
        {"#FF0000FF", MakeColor(0, 0, 255)}, // AARRGGBB
        {"xff00ff00", MakeColor(0, 255, 0)},
        {"#80FF0000", MakeColor(255, 0, 0, 0x80)},
        {"#FF0000", 0x00FF0000}, // no alpha digits: transparent
        {"red", MakeColor(255, 0, 0)},
        {"Red", MakeColor(255, 0, 0)},
        {"claRed", MakeColor(255, 0, 0)},
        {"CornflowerBlue", MakeColor(0x64, 0x95, 0xED)},
        {"claLightGoldenrodYellow", MakeColor(0xFA, 0xFA, 0xD2)},
        {"grey", MakeColor(128, 128, 128)},
        {" White ", MakeColor(255, 255, 255)},
        {"Transparent", 0},
        {"Null", 0},
        {"claNull", 0},
        {" null ", 0},
        {"4278190335", MakeColor(0, 0, 255)},
        {"-1", MakeColor(255, 255, 255)},
    };
    // Each form must give exactly its colour, never the default.
    for (const auto& c : cases)
        EXPECT_EQ(StringToAlphaColor(c.text, kDef), c.color) << c.text;
    EXPECT_EQ(StringToAlphaColor("no,colour", kDef), MakeColor(0, 0, 0)); // commas: never fails
}

// A refusal returns the default whole. It never returns a partial value, as the second check with
// default 0 confirms.
TEST(kStringsValueText, StringToAlphaColorGivesTheDefaultForWhatItCannotRead) {
    // "clacla" and "claclaNull" show the prefix is stripped once only. "4294967296" is one past
    // the largest 32-bit value, and "-2147483649" is one below the smallest 32-bit int.
    for (const std::string_view text : {"#", "x", "#GG", "#1FFFFFFFF", "reddish", "cla", "clacla", "claclaNull",
                                        "4294967296", "-2147483649", "1.5", "+1", "X10", "# FF"}) {
        EXPECT_EQ(StringToAlphaColor(text, kDef), kDef) << text;
        EXPECT_EQ(StringToAlphaColor(text, 0), 0u) << text;
    }
}

// --- Rectangles

TEST(kStringsValueText, RectangleTextsRead) {
    // Texts are four edges, not a size. Fractions round ties to even, so "10.6,1.5,2.5,a" reads
    // 11, 2, 2 and then 0 for the unreadable part.
    struct Case {
        std::string text;
        kit::RectF rect;
    } cases[] = {
        {"0,0,100,50", {0, 0, 100, 50}},
        {" 1 , -2 ,3,4 ", {1, -2, 3, 4}},
        {"5,5", {5, 5, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"10.6,1.5,2.5,a", {11, 2, 2, 0}},
        {"x,y,z,w", {0, 0, 0, 0}},
        {"99999999999,1,1,1", {99999999999.0f, 1, 1, 1}},
        // Beyond int, within float; exponents are no whole numbers, and 4e38 is beyond float.
        {"2147483648,-2147483649,1e5,400000000000000000000000000000000000000", {2147483648.0f, -2147483649.0f, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kstrtoRectF(c.text), c.rect) << c.text;
}

TEST(kStringsValueText, RectangleWritesWholeEdgesTiesToEven) {
    EXPECT_EQ(KRectFToStr({0.5f, 1.5f, 10.5f, 20.4f}), "0,2,10,20");
    EXPECT_EQ(KRectFToStr({-0.4f, -1.5f, 0, 100}), "0,-2,0,100");
    // Width and height come from the edges: 103 - 3 = 100 and 54 - 4 = 50.
    const kit::RectF rect{3, 4, 103, 54};
    EXPECT_EQ(kstrtoRectF(KRectFToStr(rect)), rect);
    EXPECT_EQ(rect.width(), 100);
    EXPECT_EQ(rect.height(), 50);
}

// NaN and both infinities write as 0.
TEST(kStringsValueText, RectangleEdgesBeyondIntAreWrittenWithEveryDigit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(KRectFToStr({nan, inf, -inf, 0}), "0,0,0,0");
    // 2147483647.0f is stored as 2147483648 because a float cannot hold the odd value. Its text
    // shows the stored value.
    EXPECT_EQ(KRectFToStr({2147483647.0f, -2147483648.0f, 1e10f, -0.0f}), "2147483648,-2147483648,10000000000,0");
    // The largest float is written out digit by digit, with no exponent.
    EXPECT_EQ(KRectFToStr({std::numeric_limits<float>::max(), 0, 0, 0}),
              "340282346638528859811704183484516925440,0,0,0");
}

// Every finite edge, whole or not, reads back as its rounded value, ties to even.
TEST(kStringsValueText, RectangleTextsRoundTripEveryFiniteEdge) {
    const float max = std::numeric_limits<float>::max();
    const float chosen[] = {0, 0.5f, 1.5f, -2.5f, 8388607.5f, 16777217.0f, 2147483647.0f, -2147483648.0f,
                            4294967296.0f, 1e30f, max, -max, std::numeric_limits<float>::denorm_min()};
    // The expected value uses nearbyint, which rounds ties to even in the default rounding mode,
    // matching the writer.
    const auto roundTrips = [](float edge) {
        const kit::RectF rect{edge, -edge, edge, edge};
        const float rounded = std::nearbyint(edge);
        const kit::RectF expected{rounded, -rounded, rounded, rounded};
        EXPECT_EQ(kstrtoRectF(KRectFToStr(rect)), expected) << edge << " " << KRectFToStr(rect);
    };
    for (const float edge : chosen)
        roundTrips(edge);
    // A fixed seed keeps the 20000 random bit patterns the same on every run.
    std::mt19937 random(77);
    for (int round = 0; round < 20000; ++round) {
        // Any 32-bit pattern is reinterpreted as a float, which reaches denormals and the largest
        // exponents. NaN and infinities are skipped because they write as 0.
        const float edge = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(edge))
            roundTrips(edge);
    }
}

// --- Flag sets

TEST(kStringsValueText, CornerSets) {
    using kit::Corner;
    // Sets write in a fixed order, whatever order they were built or read in.
    EXPECT_EQ(KCornersToStr(kit::kAllCorners), "topleft,topright,bottomleft,bottomright");
    EXPECT_EQ(KCornersToStr({}), "");
    const kit::Corners two = KStrToCorners("bottomright,topleft");
    EXPECT_EQ(two, (kit::Corners{Corner::TopLeft, Corner::BottomRight}));
    // The text read as "bottomright,topleft" is written back in the fixed order.
    EXPECT_EQ(KCornersToStr(two), "topleft,bottomright");
    EXPECT_EQ(KStrToCorners("topleft,topright,bottomleft,bottomright"), kit::kAllCorners);
    // Corner names are lower-case only, so "TopLeft" matches nothing and gives an empty set.
    EXPECT_EQ(KStrToCorners("TopLeft"), kit::Corners{});
}

TEST(kStringsValueText, AnchorSets) {
    using kit::Side;
    EXPECT_EQ(KAnchorsToStr(kit::kDefaultAnchors), "left,top");
    // The output order does not follow the order the set was built in.
    EXPECT_EQ(KAnchorsToStr({Side::Bottom, Side::Right, Side::Left}), "left,right,bottom");
    EXPECT_EQ(KAnchorsToStr(kit::kDefaultAnchors | kit::Anchors{Side::Bottom}), "left,top,bottom");
    EXPECT_TRUE(KStrToAnchors("Left,Top").empty()); // names are case-sensitive
    EXPECT_EQ(KStrToAnchors("left,bottom"), (kit::Anchors{Side::Left, Side::Bottom}));
    EXPECT_EQ(KStrToAnchors(KAnchorsToStr(kit::kAllSides)), kit::kAllSides);
    EXPECT_EQ(KStrToAnchors(""), kit::Anchors{});
}

TEST(kStringsValueText, FontStyleSets) {
    using kit::FontStyle;
    EXPECT_EQ(FontStylesToStr({FontStyle::StrikeOut, FontStyle::Bold}), "bold,strikeout");
    EXPECT_EQ(FontStylesToStr({}), "");
    // Spaces also separate style names when reading, though the writer uses commas.
    EXPECT_EQ(StrToFontStyles("italic underline"),
              (kit::FontStyles{FontStyle::Italic, FontStyle::Underline}));
    EXPECT_EQ(StrToFontStyles("  "), kit::FontStyles{});
    const kit::FontStyles all{FontStyle::Bold, FontStyle::Italic, FontStyle::Underline, FontStyle::StrikeOut};
    // The writer's comma text reads back to the same four styles.
    EXPECT_EQ(FontStylesToStr(all), "bold,italic,underline,strikeout");
    EXPECT_EQ(StrToFontStyles(FontStylesToStr(all)), all);
}

// Random texts of the characters the parsers care about: nothing may crash or trip the
// sanitizers, and a colour that was read writes back to a text that reads the same.
TEST(kStringsValueText, ParsersSurviveRandomTexts) {
    // A fixed seed makes any failing text reproducible.
    std::mt19937 random(20240611);
    // The comma appears three times so it is drawn more often, since commas decide which colour
    // path a text takes. Control and high bytes test the readers on non-text input.
    const std::string_view alphabet = "0123456789,,,.- #xXabcdefABCDEF\t\x01\xFFred";
    std::uniform_int_distribution<std::size_t> length(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 5000; ++round) {
        std::string text(length(random), ' ');
        for (char& c : text)
            c = alphabet[pick(random)];
        // Texts may be 0 to 40 characters long, so empty texts are included.
        const AlphaColor color = KStrToColor(text, kDef);
        // A written colour always contains commas, so reading it back never falls to the default
        // 0, and it must equal the first read.
        EXPECT_EQ(KStrToColor(KColorToStr(color), 0), color) << text;
        (void)StringToAlphaColor(text, kDef);
        (void)KRectFToStr(kstrtoRectF(text));
        (void)KStrToCorners(text);
        (void)StrToFontStyles(text);
    }
}
