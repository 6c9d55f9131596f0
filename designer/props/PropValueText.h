// Property descriptors as the rows read them, and the value texts of each row kind. Numbers are
// written with "." whatever the user's locale; readers take "," as a lone number's point too.
#pragma once

#include "kit/base/Color.h"
#include "shared/KJson.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PropValueText {

using Json = KJson::Json;

// The row kinds; any other "kind" makes no row.
enum class PropKind {
    SplitLine,      // "-"
    String,         // "string", also a descriptor without "kind"
    Combobox,       // "combobox"
    Vector3,        // "vector3"
    Vector2,        // "vector2"
    Number,         // "number"
    Percent,        // "percent"
    Color,          // "color"
    Checkbox,       // "checkbox"
    CheckboxLine,   // "checkboxLine"
    ImageFromBg,    // "image_from_bg"
    ImageFromBgPos, // "image_from_bg_pos"
    MinMax,         // "MinMax"
    Xyz,            // "xyz"
    Button,         // "button"
};
// The kind of a "kind" text (case ignored); nothing for one that makes no row.
std::optional<PropKind> KindOf(std::string_view kind);

// The number settings of a descriptor, defaults by kind.
struct NumberSettings {
    double min = 0;
    double max = 100;
    int decimalDigits = 2;
    bool isInteger = false; // "type" "integer"
    double smallInc = 1;
    double largeInc = 10;
};
NumberSettings ReadNumberSettings(const Json& descriptor, PropKind kind);

// --- Number lists: "vector3", "xyz" (three), "MinMax" (two)
// The pieces between commas, trimmed and read as numbers; a piece that is no number (or missing) is 0.
std::vector<double> ReadNumbers(std::string_view text, std::size_t count);
// One decimal, whole values without: "1.5,0,-2".
std::string NumberListText(std::initializer_list<double> values);

// --- "vector2": "(Vector2)" and two numbers; only the text after the first ")" is read, and a
// text without ")" reads as 0, 0. "position" is read the same way.
inline constexpr std::string_view kVector2Prefix = "(Vector2)";
std::array<double, 2> ReadVector2(std::string_view text);
std::string Vector2Text(double x, double y);

// --- "number" and "percent"; a value that is no number reads as 1.
double ReadNumberValue(std::string_view text);
// Two decimals, whole values without: "2.50", "3".
std::string NumberText(double value);
// decimalDigits decimals, whole values without; with 0 decimals the fraction is dropped.
std::string PercentText(double value, int decimalDigits);

// --- "color": "r,g,b,a" in decimal; a text that is no colour shows opaque white.
kit::AlphaColor ReadColor(std::string_view text);
std::string ColorText(kit::AlphaColor color);

// --- "checkbox", "checkboxLine": "True" or "False"; read with the default true.
bool ReadChecked(std::string_view text);
std::string CheckedText(bool checked);

// The picture file name of an instance's "image_from_bg" rows: key + ".png", "null.png" for none.
std::string PictureFileName(std::string_view key);

} // namespace PropValueText
