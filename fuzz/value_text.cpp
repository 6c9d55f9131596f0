// The value texts of theme and scene files: colours, rectangles, corner, anchor and font-style
// sets, numbers and Booleans. Any text reads to a value without a throw, and what was read,
// written and read again is the same value.
//
// Input: the first byte is a count of decimals, the rest the text. Read again from the start,
// its first sixteen bytes are the edges of a rectangle, four floats.
#include "fuzz/Fuzz.h"
#include "shared/KJson.h"
#include "shared/kStrings.h"

#include <cmath>

using namespace kStrings;

namespace {

constexpr kit::AlphaColor kDefault = 0x12345678;

void CheckColors(std::string_view text) {
    const kit::AlphaColor rgba = RGBAStrToAlphaColor(text, kDefault);
    Fuzz::Check(RGBAStrToAlphaColor(AlphaColorToRGBAStr(rgba), 0) == rgba, "an r,g,b,a colour reads back",
                AlphaColorToRGBAStr(rgba));
    const kit::AlphaColor color = KStrToColor(text, kDefault);
    Fuzz::Check(KStrToColor(KColorToStr(color), 0) == color, "a colour reads back", KColorToStr(color));
    const kit::AlphaColor any = StringToAlphaColor(text, kDefault);
    Fuzz::Check(StringToAlphaColor(AlphaColorToRGBAStr(any), 0) == any, "a colour of any form reads back",
                AlphaColorToRGBAStr(any));
}

bool SameRect(const kit::RectF& a, const kit::RectF& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void CheckRectangle(std::string_view text) {
    const kit::RectF rect = kstrtoRectF(text);
    const std::string written = KRectFToStr(rect);
    Fuzz::Check(SameRect(kstrtoRectF(written), rect), "a rectangle reads back", written);
}

// Edges are whole numbers: any finite float, rounded, writes and reads back.
void CheckAnyRectangle(Fuzz::Input& input) {
    const auto edge = [&input] {
        const float any = input.number<float>();
        return std::isfinite(any) ? std::nearbyint(any) : 0.0f;
    };
    kit::RectF rect;
    rect.left = edge();
    rect.top = edge();
    rect.right = edge();
    rect.bottom = edge();
    const std::string written = KRectFToStr(rect);
    Fuzz::Check(SameRect(kstrtoRectF(written), rect), "a rectangle of whole edges reads back", written);
}

void CheckSets(std::string_view text) {
    const kit::Corners corners = KStrToCorners(text);
    Fuzz::Check(KStrToCorners(KCornersToStr(corners)) == corners, "corners read back",
                KCornersToStr(corners));
    const kit::Anchors anchors = KStrToAnchors(text);
    Fuzz::Check(KStrToAnchors(KAnchorsToStr(anchors)) == anchors, "anchors read back",
                KAnchorsToStr(anchors));
    const kit::FontStyles styles = StrToFontStyles(text);
    Fuzz::Check(StrToFontStyles(FontStylesToStr(styles)) == styles, "font styles read back",
                FontStylesToStr(styles));
}

void CheckNumbers(std::string_view text, int decimals) {
    const int whole = kstrtoint(text, -7);
    Fuzz::Check(kstrtoint(kinttostr(whole), 0) == whole, "a whole number reads back", kinttostr(whole));
    const float real = kstrtofloat(text, 0.25f);
    // The float text of files: 15 significant digits, ".".
    const std::string written = KJson::FloatText(real);
    Fuzz::Check(kstrtofloat(written, -1.0f) == real, "a float reads back", written);
    const bool flag = kstrtobool(text, false);
    Fuzz::Check(kstrtobool(kbooltostr(flag), !flag) == flag, "a Boolean reads back");
    roundStr(text);
    const std::string fixed = FloatToFixedStr(real, decimals, decimals % 2 == 0);
    if (!fixed.empty())
        Fuzz::Check(std::isfinite(kstrtofloat(fixed, 0)), "a fixed-point text reads as a number", fixed);
    kfloattostr(real, text.substr(0, 12), decimals % 2 == 0);
    ConventToFTxt(text);
    ConventWindSpeedToEnUnit(text);
    TransMonthEn(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const int decimals = input.number<std::uint8_t>() % 70;
    const std::string_view text = input.rest();
    Fuzz::Input edges(data, size);
    Fuzz::NoThrow("a value text throws", [&] {
        CheckColors(text);
        CheckRectangle(text);
        CheckAnyRectangle(edges);
        CheckSets(text);
        CheckNumbers(text, decimals);
    });
    return 0;
}
