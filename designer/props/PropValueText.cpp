// Descriptor settings and the value texts of the row kinds.
#include "designer/props/PropValueText.h"

#include "shared/kStrings.h"

#include <cmath>

namespace PropValueText {

namespace {

struct KindName {
    std::string_view text;
    PropKind kind;
};
// KindOf searches this table in order. Each descriptor kind text maps to one row kind.
constexpr std::array<KindName, 15> kKinds = {{{"-", PropKind::SplitLine},
                                              {"string", PropKind::String},
                                              {"combobox", PropKind::Combobox},
                                              {"vector3", PropKind::Vector3},
                                              {"vector2", PropKind::Vector2},
                                              {"number", PropKind::Number},
                                              {"percent", PropKind::Percent},
                                              {"color", PropKind::Color},
                                              {"checkbox", PropKind::Checkbox},
                                              {"checkboxLine", PropKind::CheckboxLine},
                                              {"image_from_bg", PropKind::ImageFromBg},
                                              {"image_from_bg_pos", PropKind::ImageFromBgPos},
                                              {"MinMax", PropKind::MinMax},
                                              {"xyz", PropKind::Xyz},
                                              {"button", PropKind::Button}}};

// The color used when a color text does not parse.
constexpr kit::AlphaColor kOpaqueWhite = 0xFFFFFFFF;

// Number and Percent default to two decimals and increments of 1 and 10; every other kind defaults
// to one decimal and increments of 0.1 and 1.
bool IsWholeNumberKind(PropKind kind) {
    return kind == PropKind::Number || kind == PropKind::Percent;
}

// "a,b" split at the first comma, each half a number with its default.
std::array<double, 2> ReadPair(const KJson::Json& descriptor, std::string_view member, double first,
                               double second) {
    // With no comma, the tail is empty and falls back to its default: a "rang" of "5" reads as 5
    // and 100. Both halves are parsed as float.
    std::string text = KJson::getJs(descriptor, member, "");
    const std::size_t comma = text.find(',');
    const std::string head = comma == std::string::npos ? text : text.substr(0, comma);
    const std::string tail = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    return {kStrings::kstrtofloat(head, static_cast<float>(first)),
            kStrings::kstrtofloat(tail, static_cast<float>(second))};
}

// The text after the first ")"; nothing when there is none.
std::optional<std::string_view> AfterPrefix(std::string_view text) {
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    return text.substr(close + 1);
}

} // namespace

std::optional<PropKind> KindOf(std::string_view kind) {
    // The kind text is compared without case, and the first matching row wins.
    for (const KindName& k : kKinds)
        if (kStrings::eq(k.text, kind))
            return k.kind;
    return std::nullopt;
}

NumberSettings ReadNumberSettings(const Json& descriptor, PropKind kind) {
    const bool whole = IsWholeNumberKind(kind);
    NumberSettings s;
    const auto [min, max] = ReadPair(descriptor, "rang", 0, 100);
    s.min = min;
    s.max = max;
    // An absent or unparseable "decimalDigits" takes the kind's default.
    s.decimalDigits = kStrings::kstrtoint(KJson::getJs(descriptor, "decimalDigits", ""), whole ? 2 : 1);
    // Only "integer" (case ignored) makes an integer row; an absent "type" counts as "float".
    s.isInteger = kStrings::eq(KJson::getJs(descriptor, "type", "float"), "integer");
    const auto [small, large] = ReadPair(descriptor, "inc", whole ? 1 : 0.1, whole ? 10 : 1);
    s.smallInc = small;
    s.largeInc = large;
    return s;
}

std::vector<double> ReadNumbers(std::string_view text, std::size_t count) {
    // Always returns count numbers. Missing or unparseable fields are 0 and extra fields are
    // ignored: "1, 2" with a count of 3 gives 1, 2, 0.
    std::vector<double> numbers(count, 0.0);
    std::size_t start = 0;
    // start may equal the text's size, so a trailing comma still reads one empty field, which
    // becomes 0.
    for (std::size_t i = 0; i < count && start <= text.size(); ++i) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        numbers[i] = kStrings::kstrtofloat(kStrings::Trim(text.substr(start, comma - start)), 0);
        start = comma + 1;
    }
    return numbers;
}

std::string NumberListText(std::initializer_list<double> values) {
    std::string text;
    for (const double v : values) {
        if (!text.empty())
            text += ',';
        // Each value passes through float before it is formatted, so digits beyond float precision
        // are lost.
        text += kStrings::kfloattostr(static_cast<float>(v), "0", true);
    }
    return text;
}

std::array<double, 2> ReadVector2(std::string_view text) {
    const std::optional<std::string_view> rest = AfterPrefix(text);
    // Text with no ")" prefix reads as 0,0.
    if (!rest)
        return {0, 0};
    const std::vector<double> xy = ReadNumbers(*rest, 2);
    return {xy[0], xy[1]};
}

std::string Vector2Text(double x, double y) {
    return std::string(kVector2Prefix) + NumberListText({x, y});
}

double ReadNumberValue(std::string_view text) {
    // Unparseable text reads as 1, the same default the single-number row shows.
    return kStrings::kstrtofloat(kStrings::Trim(text), 1);
}

std::string NumberText(double value) {
    // Uses the "00" format, unlike the "0" format of the list fields.
    return kStrings::kfloattostr(static_cast<float>(value), "00", true);
}

std::string PercentText(double value, int decimalDigits) {
    // A fixed number of decimals; the percent row passes 0 for integer rows.
    return kStrings::FloatToFixedStr(static_cast<float>(value), decimalDigits, true);
}

kit::AlphaColor ReadColor(std::string_view text) {
    return kStrings::KStrToColor(text, kOpaqueWhite);
}

std::string ColorText(kit::AlphaColor color) {
    return kStrings::KColorToStr(color);
}

bool ReadChecked(std::string_view text) {
    // Text that does not parse counts as checked.
    return kStrings::kstrtobool(text, true);
}

std::string CheckedText(bool checked) {
    return checked ? "True" : "False";
}

std::string PictureFileName(std::string_view key) {
    // An empty key gives "null.png"; the key "mask" gives "mask.png".
    return (key.empty() ? std::string("null") : std::string(key)) + ".png";
}

} // namespace PropValueText
