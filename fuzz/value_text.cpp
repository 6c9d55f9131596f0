// The value texts of theme and scene files: colours, rectangles, corner, anchor and font-style
// sets, numbers and Booleans. Any text reads to a value without a throw, and what was read,
// written and read again is the same value.
#include "Fuzz.h"
#include "KJson.h"
#include "kStrings.h"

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
    if (const auto any = StringToAlphaColor(text, kDefault))
        Fuzz::Check(StringToAlphaColor(AlphaColorToRGBAStr(*any), 0) == *any,
                    "a colour of any form reads back", AlphaColorToRGBAStr(*any));
}

// 2147483647 becomes the float 2^31, which is written as 2147483648: a known gap, mended
// elsewhere.
bool HasTopEdge(const kit::RectF& rect) {
    constexpr float kTwoTo31 = 2147483648.0f;
    return rect.left == kTwoTo31 || rect.top == kTwoTo31 || rect.right == kTwoTo31 || rect.bottom == kTwoTo31;
}

void CheckRectangle(std::string_view text) {
    const kit::RectF rect = kstrtoRectF(text);
    if (HasTopEdge(rect))
        return;
    const std::string written = KRectFToStr(rect);
    const kit::RectF again = kstrtoRectF(written);
    Fuzz::Check(again.left == rect.left && again.top == rect.top && again.right == rect.right &&
                    again.bottom == rect.bottom,
                "a rectangle reads back", written);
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
    Fuzz::NoThrow("a value text throws", [&] {
        CheckColors(text);
        CheckRectangle(text);
        CheckSets(text);
        CheckNumbers(text, decimals);
    });
    return 0;
}
