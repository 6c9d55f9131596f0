// Text comparison, tokens, whole-file text, folder placeholders, forgiving number and Boolean
// texts, size texts and the English and Chinese number, month and weekday words.
// Every function catches its own failures and returns a neutral value.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kStrings {

// Removes leading and trailing characters of code U+0020 or below.
std::string Trim(std::string_view text);

// --- Comparison
bool eq(std::string_view a, std::string_view b); // trimmed, A-Z lowered
bool SameBeginStr(std::string_view text, std::string_view prefix); // trimmed, locale lowered
bool eqStart(std::string_view text, std::string_view prefix);
bool eqBegin(std::string_view text, std::string_view prefix);
bool InSameFolder(std::string_view folder, std::string_view path);

// --- Tokens and small text edits
std::string StrToken(std::string& text, std::string_view separator, bool trimBoth);
std::string StrTokenAfter(std::string_view text, std::string_view separator);
bool splitStr(std::string_view text, std::string_view separator, std::vector<std::string>& list);
void AddStrLine(std::string& text, std::string_view line);
std::string getUnSplitedMemo(std::string_view text, std::string_view separator);
std::string QuoteStrWith(std::string_view text, std::string_view quote);
std::string AdjustSlash(std::string_view text);
std::string UpperFirstWord(std::string_view text, bool lowerRest);
// The first character locale upper-cased, the rest unchanged.
std::string UpperFirstChar(std::string_view text);
// The text n times; n below 1 counts as 1.
std::string RepeatStr(std::string_view text, int n);
std::string GetUplevelPath(std::string_view filePath);
std::string GetUplevelPathFromFolder(std::string_view folder);
// Each "%s" of the pattern, in turn, replaced by the next value; "%s" left over stay, values
// left over are dropped (a translation may use fewer).
std::string FormatS(std::string_view pattern, std::initializer_list<std::string_view> values);

// --- Whole-text files and streams
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Ansi };

// Lines end in CR LF (also the last); the encoding's byte-order mark comes first.
void saveTextToFileEncode(std::string_view fileName, std::string_view text, TextEncoding encoding);
// "" for a missing file; nothing when an existing file cannot be read.
std::optional<std::string> LoadFileText(std::string_view fileName);
std::string StreamToStr(std::string_view bytes, TextEncoding encoding = TextEncoding::Utf8);

// --- Folder placeholders "#[name]"
std::string DoParseXConstString(std::string_view name);
std::string ParseAllXConstString(std::string_view text);

// --- Numbers, Booleans and unit conversions ("." in files; "," read as well)
int kstrtoint(std::string_view text, int def);
// What kstrtoint reads, over the whole range of a double: a whole-number text as it is, a text
// with "." or "," rounded ties to even. Nothing when it does not parse.
std::optional<double> ReadRounded(std::string_view text);
// The trimmed text as a whole number (an optional sign and digits); nothing for anything else,
// fractions ("2.4") included.
std::optional<int> ReadWholeNumber(std::string_view text);
std::string kinttostr(int value);
float kstrtofloat(std::string_view text, float def);
std::string kfloattostr(float value, std::string_view decimals, bool wholeAsInteger);
// With decimals above 0, and unless wholeAsInteger is set and the value is whole: the value with
// exactly that many decimals and "." ("2.50"). Otherwise the value truncated toward zero ("2" for
// 2.7). "" for a value that is not finite.
std::string FloatToFixedStr(float value, int decimals, bool wholeAsInteger);
bool kstrtobool(std::string_view text, bool def);
std::string kbooltostr(bool value);
std::string roundStr(double value);
std::string roundStr(std::string_view text);
std::string GetFineSizeWithUnit(std::int64_t bytes, std::string_view decimals);
std::string GetFineSizeWithUnit(float bytes, std::string_view decimals);
std::string GetFineSizeWithUnitM(float megabytes, std::string_view decimals);
std::string ConventWindSpeedToEnUnit(std::string_view kmh);
std::string ConventToFTxt(std::string_view celsius);
std::string NumbToEn(int n);
std::string NumbToTemp(int n);
std::string TransMonthEn(std::string_view month);
std::string TransMonthEnShort(std::string_view month);
std::string TransWeekEn(int weekday);
std::string TransWeekEnShort2(int weekday);

// --- Name tables
extern const std::array<std::string_view, 101> CnString100;
extern const std::array<std::string_view, 12> MonthString;
extern const std::array<std::string_view, 12> MonthStringShort;
extern const std::array<std::string_view, 7> WeekString;
extern const std::array<std::string_view, 7> WeekStringShort;

} // namespace kStrings

// --- Value texts: colours, rectangles, corner, anchor and font-style sets as stored in theme and
// scene files.
#include "kit/base/Color.h"
#include "kit/base/Geometry.h"
#include "kit/base/ValueSets.h"

namespace kStrings {

// "r,g,b,a", each 0-255 and whole ("10.6" counts as 0); "r,g,b" is opaque. Blank text or no
// comma gives def.
kit::AlphaColor RGBAStrToAlphaColor(std::string_view text, kit::AlphaColor def);
kit::AlphaColor KStrToColor(std::string_view text, kit::AlphaColor def);
std::string AlphaColorToRGBAStr(kit::AlphaColor color);
std::string KColorToStr(kit::AlphaColor color);
// Also "#AARRGGBB", "xAARRGGBB", colour names ("Red", "claRed", "Null") and decimal numbers; def
// for a text that is none of these.
kit::AlphaColor StringToAlphaColor(std::string_view text, kit::AlphaColor def);

// "left,top,right,bottom" as whole numbers; every finite edge reads back as its rounded value.
kit::RectF kstrtoRectF(std::string_view text);
std::string KRectFToStr(const kit::RectF& rect);

std::string KCornersToStr(kit::Corners corners);
kit::Corners KStrToCorners(std::string_view text);
std::string KAnchorsToStr(kit::Anchors anchors);
kit::Anchors KStrToAnchors(std::string_view text);
std::string FontStylesToStr(kit::FontStyles styles);
kit::FontStyles StrToFontStyles(std::string_view text);

} // namespace kStrings
