/*
 * Gathers the program's shared text helpers: locale-independent number parsing and formatting,
 * trimmed and case-folded comparison, tokens and path trimming, CR LF text files in four
 * encodings, folder placeholders, and number-to-word tables. Numbers go through std::from_chars
 * and std::to_chars and round ties to even. kfloattostr and FloatToFixedStr both end in
 * FormatFixed, and the size texts reach kfloattostr through SizeText. The name tables are filled
 * once at namespace scope and read by index.
 */
#include "shared/kStrings.h"

#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"
#include "shared/TextCodec.h"
#include "kit/base/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>
#include <type_traits>

namespace kStrings {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// --- Chinese numerals. The glyphs are spelled as UTF-8 bytes so that the table does not depend on
// the compiler's source or execution character set.
constexpr std::string_view kCnDigit[10] = {
    "\xE9\x9B\xB6", "\xE4\xB8\x80", "\xE4\xBA\x8C", "\xE4\xB8\x89", "\xE5\x9B\x9B",
    "\xE4\xBA\x94", "\xE5\x85\xAD", "\xE4\xB8\x83", "\xE5\x85\xAB", "\xE4\xB9\x9D",
};
constexpr std::string_view kCnTen = "\xE5\x8D\x81";
constexpr std::string_view kCnHundred = "\xE7\x99\xBE";
constexpr std::string_view kCnBelowZero = "\xE9\x9B\xB6\xE4\xB8\x8B";

// At most three glyphs of three bytes each.
struct CnNumeral {
    char bytes[9]{};
    std::size_t size = 0;
    // Nothing checks the bounds here; the callers append at most three three-byte glyphs, which
    // the nine bytes hold.
    constexpr void append(std::string_view glyph) {
        for (const char c : glyph)
            bytes[size++] = c;
    }
};

// Each numeral is built from its tens and units. Tens of 2 or more put their digit before kCnTen,
// and a zero units digit after a ten is dropped. So 35 is kCnDigit[3], kCnTen, kCnDigit[5]; 10 is
// kCnTen alone; 7 is kCnDigit[7]; 100 is kCnDigit[1] then kCnHundred.
constexpr std::array<CnNumeral, 101> MakeCnNumerals() {
    std::array<CnNumeral, 101> out{};
    for (int n = 0; n < 100; ++n) {
        const int tens = n / 10;
        const int units = n % 10;
        if (tens >= 2)
            out[n].append(kCnDigit[tens]);
        if (tens >= 1)
            out[n].append(kCnTen);
        if (tens == 0 || units != 0)
            out[n].append(kCnDigit[units]);
    }
    out[100].append(kCnDigit[1]);
    out[100].append(kCnHundred);
    return out;
}

constexpr std::array<CnNumeral, 101> kCnNumerals = MakeCnNumerals();

// The views point into kCnNumerals, which has static storage, so they stay valid for the program's
// life.
constexpr std::array<std::string_view, 101> MakeCnViews() {
    std::array<std::string_view, 101> out{};
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] = std::string_view(kCnNumerals[n].bytes, kCnNumerals[n].size);
    return out;
}

constexpr std::string_view kEnOnes[20] = {"Zero",    "One",     "Two",       "Three",    "Four",
                                          "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                          "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                          "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Entries 0 and 1 are never read, because NumbToEn takes every number below 20 from kEnOnes.
constexpr std::string_view kEnTens[10] = {"",      "",      "Twenty",  "Thirty", "Forty",
                                          "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// --- Numbers. Never the C or stream locale: "." is written, and "." or "," is read, so that files
// written under one locale read the same under any other.

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional sign and at least one digit, nothing else.
bool IsWholeNumberText(std::string_view text) {
    if (text.starts_with('+') || text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The whole text as a number, or nothing. A lone "," counts as the decimal separator; a leading
// "+" is allowed; words such as "inf" or "nan" and hexadecimal texts are not numbers.
template <typename T> std::optional<T> ParseNumber(std::string_view text) {
    std::string s(text);
    if constexpr (std::is_floating_point_v<T>) {
        // Example: "3,5" becomes "3.5", while "1,234.5" keeps its comma and fails, because
        // from_chars stops there.
        const auto comma = s.find(',');
        if (comma != std::string::npos && s.find('.') == std::string::npos)
            s[comma] = '.';
    }
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // std::from_chars accepts no '+', so it is stepped over here; a '-' right after it stays in
    // body and fails the digit test, so "+-5" is no number.
    const bool plus = first != last && *first == '+';
    if (plus)
        ++first;
    const char* body = (!plus && first != last && *first == '-') ? first + 1 : first;
    // A digit (or a '.' for floats) must come first, which turns away "inf" and "nan", texts that
    // from_chars would otherwise read.
    if (body == last || !(IsDigit(*body) || (std::is_floating_point_v<T> && *body == '.')))
        return std::nullopt;
    T value{};
    std::from_chars_result r;
    // chars_format::general reads no "0x" prefix, so "0x1A" stops after its "0" and fails the end
    // test below.
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(first, last, value, std::chars_format::general);
    else
        r = std::from_chars(first, last, value);
    // Anything left unread, or a value out of range for T, gives nothing rather than a partial or
    // clamped value.
    if (r.ec != std::errc() || r.ptr != last)
        return std::nullopt;
    return value;
}

// Rounded to the nearest whole number, ties to even; nothing when the result does not fit T.
template <typename T> std::optional<T> RoundTo(double value) {
    const double r = kit::roundHalfEven(value);
    // Both bounds are powers of two, so they are exact as doubles.
    const double lowest = static_cast<double>(std::numeric_limits<T>::min());
    const double limit = -lowest;
    // For int the range is [-2147483648, 2147483648), so 2147483647.5, which ties to even as
    // 2147483648, is refused; a NaN fails both comparisons and is refused too.
    if (!(r >= lowest && r < limit))
        return std::nullopt;
    return static_cast<T>(r);
}

template <typename T> std::string IntegerText(T value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

// The digit placeholders after "0.": every position up to the last "0" is always shown, the
// remaining "#" positions only when they are not trailing zeros.
struct DecimalsPattern {
    int minDigits = 0;
    int maxDigits = 0;
};

// Example: "0#0#" gives maxDigits 4 and minDigits 3, since minDigits follows the last '0'; "##"
// gives 0 and 2.
DecimalsPattern ReadDecimalsPattern(std::string_view decimals) {
    DecimalsPattern pattern;
    for (const char c : decimals) {
        if (c == '0' || c == '#')
            ++pattern.maxDigits;
        if (c == '0')
            pattern.minDigits = pattern.maxDigits;
    }
    return pattern;
}

// Rounds the exact binary value to the nearest shown digit, ties to even.
std::string FormatFixed(double value, DecimalsPattern pattern) {
    // The fixed text of the largest finite double has over 300 integer digits, so 350 plus the
    // decimals leaves room for any value.
    std::string text(std::size_t{350} + static_cast<std::size_t>(pattern.maxDigits), '\0');
    const auto r = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed,
                                 pattern.maxDigits);
    if (r.ec != std::errc())
        return {};
    text.resize(static_cast<std::size_t>(r.ptr - text.data()));
    const auto point = text.find('.');
    if (point != std::string::npos) {
        // Trailing zeros are cut only down to minDigits. With {1, 3}, 2.5 prints as "2.500" and is
        // cut to "2.5". With {0, 2}, 3.0 prints as "3.00", is cut to "3." and then to "3".
        std::size_t end = text.size();
        while (end > point + 1 + static_cast<std::size_t>(pattern.minDigits) && text[end - 1] == '0')
            --end;
        if (end == point + 1)
            end = point;
        text.resize(end);
    }
    // A value that rounds to zero shows no sign ("-0.00" would read as a different number).
    if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string SizeText(float figure, std::string_view decimals, std::string_view unit) {
    return kfloattostr(figure, decimals, true) + std::string(unit);
}

// oneBased 1 reads table[0]; 0, negative numbers and numbers past N give an empty text.
template <std::size_t N> std::string FromTable(const std::array<std::string_view, N>& table, int oneBased) {
    if (oneBased < 1 || static_cast<std::size_t>(oneBased) > N)
        return {};
    return std::string(table[static_cast<std::size_t>(oneBased - 1)]);
}

// --- Text helpers

bool IsTrimmed(char c) {
    // The unsigned cast keeps bytes from 0x80 up, which belong to UTF-8 characters, from being
    // trimmed; only ASCII controls and the space go.
    return static_cast<unsigned char>(c) <= 0x20;
}

// Every line break (CR LF, CR or LF) as CR LF.
std::string WithCrLf(std::string_view text) {
    std::string out;
    // The extra eighth leaves room for lone CR or LF breaks, each of which grows to two bytes.
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += kCrLf;
            // A CR followed by an LF is a single break, so "a\r\nb\rc\nd" becomes
            // "a\r\nb\r\nc\r\nd".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Utf16Bytes(const std::u16string& units, bool bigEndian) {
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t u : units) {
        // Example: u = 0x00E9 gives the bytes E9 00 little-endian and 00 E9 big-endian.
        const auto hi = static_cast<char>(u >> 8);
        const auto lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// The file's bytes; nothing when the text cannot be encoded. ANSI is written as UTF-8 without a
// mark: the reader takes unmarked valid UTF-8 as it is, and no character is lost to a code page.
std::optional<std::string> EncodeText(std::string_view text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return std::string(TextCodec::kUtf8Bom) + std::string(text);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const auto units = TextCodec::Utf8ToUtf16(text);
        // Text that Utf8ToUtf16 cannot convert fails the whole encoding, and saveTextToFileEncode
        // then writes nothing.
        if (!units)
            return std::nullopt;
        const bool bigEndian = encoding == TextEncoding::Utf16BE;
        return std::string(bigEndian ? "\xFE\xFF" : "\xFF\xFE") + Utf16Bytes(*units, bigEndian);
    }
    case TextEncoding::Ansi:
        return std::string(text);
    }
    return std::nullopt;
}

} // namespace

const std::array<std::string_view, 101> CnString100 = MakeCnViews();
const std::array<std::string_view, 12> MonthString = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
const std::array<std::string_view, 12> MonthStringShort = {"Jan", "Feb", "Mar",  "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sept", "Oct", "Nov", "Dec"};
const std::array<std::string_view, 7> WeekString = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
const std::array<std::string_view, 7> WeekStringShort = {"Sun", "Mon", "Tues", "Wed", "Thur", "Fri", "Sat"};

namespace {

std::string_view TrimmedView(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // Both ends walk inward over bytes up to 0x20; a text made only of such bytes gives an empty
    // view.
    while (first < last && IsTrimmed(text[first]))
        ++first;
    while (last > first && IsTrimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

} // namespace

std::string Trim(std::string_view text) {
    return std::string(TrimmedView(text));
}

// --- Comparison

namespace {

char AsciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// As AsciiLower(Trim(a)) == AsciiLower(Trim(b)), without making either text: scene objects compare
// every attribute name against their keys this way.
bool eq(std::string_view a, std::string_view b) {
    // Example: " Name " and "NAME" are equal, while bytes outside ASCII must match exactly.
    const std::string_view x = TrimmedView(a);
    const std::string_view y = TrimmedView(b);
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (AsciiLowerChar(x[i]) != AsciiLowerChar(y[i]))
            return false;
    return true;
}

// The prefix is compared on the lowered texts' code points: for valid UTF-8 a byte prefix is
// exactly a prefix of code points, and so of the same number of UTF-16 characters.
bool SameBeginStr(std::string_view text, std::string_view prefix) {
    // Unlike eq, this builds lowered copies through TextCase::LocaleLower, so letters beyond ASCII
    // fold as well.
    return TextCase::LocaleLower(Trim(text)).starts_with(TextCase::LocaleLower(Trim(prefix)));
}

bool eqStart(std::string_view text, std::string_view prefix) {
    return SameBeginStr(text, prefix);
}
bool eqBegin(std::string_view text, std::string_view prefix) {
    return SameBeginStr(text, prefix);
}

bool InSameFolder(std::string_view folder, std::string_view path) {
    // A plain byte prefix after ASCII lowering, with no trimming and no check that a delimiter
    // follows.
    return TextCase::AsciiLower(path).starts_with(TextCase::AsciiLower(folder));
}

// --- Tokens and small text edits

std::string StrToken(std::string& text, std::string_view separator, bool trimBoth) {
    // An empty separator never matches, so the whole text becomes the token. Example: "a, b, c"
    // with "," and trimBoth gives "a" and leaves "b, c" in text.
    const auto pos = separator.empty() ? std::string::npos : text.find(separator);
    std::string token;
    if (pos == std::string::npos) {
        token = std::move(text);
        text.clear();
    } else {
        token = text.substr(0, pos);
        // The separator is consumed along with the token, so repeated calls walk the text piece by
        // piece.
        text.erase(0, pos + separator.size());
    }
    if (trimBoth) {
        token = Trim(token);
        text = Trim(text);
    }
    return token;
}

std::string StrTokenAfter(std::string_view text, std::string_view separator) {
    // Only the first separator counts: "k=v=w" with "=" gives "v=w", and a missing separator gives
    // an empty text.
    const auto pos = separator.empty() ? std::string_view::npos : text.find(separator);
    if (pos == std::string_view::npos)
        return {};
    return std::string(text.substr(pos + separator.size()));
}

bool splitStr(std::string_view text, std::string_view separator, std::vector<std::string>& list) {
    list.clear();
    // A blank text or a blank separator yields an empty list; the result is true in every case.
    if (Trim(text).empty() || Trim(separator).empty())
        return true;
    std::string_view rest = text;
    for (auto pos = rest.find(separator); pos != std::string_view::npos; pos = rest.find(separator)) {
        // Inner pieces are kept even when they are empty, so "a,,b," gives "a", "", "b"; a blank
        // last piece is dropped below.
        list.emplace_back(rest.substr(0, pos));
        rest.remove_prefix(pos + separator.size());
    }
    if (!Trim(rest).empty())
        list.emplace_back(rest);
    return true;
}

void AddStrLine(std::string& text, std::string_view line) {
    // CR LF goes only between lines, so the text never starts with a break of this function's
    // making.
    if (!text.empty())
        text += kCrLf;
    text += line;
}

std::string getUnSplitedMemo(std::string_view text, std::string_view separator) {
    if (separator.empty())
        return std::string(text);
    std::string out;
    // Each separator becomes one CR LF: "a|b|c" with "|" gives three lines.
    for (auto pos = text.find(separator); pos != std::string_view::npos; pos = text.find(separator)) {
        out += text.substr(0, pos);
        out += kCrLf;
        text.remove_prefix(pos + separator.size());
    }
    out += text;
    return out;
}

std::string QuoteStrWith(std::string_view text, std::string_view quote) {
    std::string out(quote);
    out += text;
    out += quote;
    return out;
}

std::string AdjustSlash(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    return out;
}

std::string UpperFirstWord(std::string_view text, bool lowerRest) {
    if (text.empty())
        return {};
    // FirstCharLength gives the byte length of the first character, so a multi-byte UTF-8
    // character is uppercased whole.
    const std::size_t first = TextCodec::FirstCharLength(text);
    const std::string_view rest = text.substr(first);
    return TextCase::LocaleUpper(text.substr(0, first)) +
           (lowerRest ? TextCase::LocaleLower(rest) : std::string(rest));
}

std::string UpperFirstChar(std::string_view text) {
    return UpperFirstWord(text, false);
}

std::string RepeatStr(std::string_view text, int n) {
    // A count of zero or less gives one copy.
    const auto count = static_cast<std::size_t>(std::max(n, 1));
    // The division check comes before any multiplication, so text.size() * count cannot overflow;
    // an allocation failure is caught below and also gives an empty text.
    if (!text.empty() && count > std::string().max_size() / text.size())
        return {};
    try {
        std::string out;
        out.reserve(text.size() * count);
        for (std::size_t i = 0; i < count; ++i)
            out += text;
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// A root keeps its delimiter ("C:\a.txt" gives "C:\", "\a.txt" gives "\").
std::string GetUplevelPath(std::string_view filePath) {
    // Both '\\' and ':' end a level, so "C:a.txt" gives "C:"; a path with neither gives an empty
    // text.
    const auto last = filePath.find_last_of("\\:");
    if (last == std::string_view::npos)
        return {};
    // last == 0 is tested first, so filePath[last - 1] is never read at index -1. "C:\dir\a.txt"
    // is no root case and gives "C:\dir".
    const bool isRoot =
        last == 0 || filePath[last] == ':' || filePath[last - 1] == '\\' || filePath[last - 1] == ':';
    return std::string(filePath.substr(0, isRoot ? last + 1 : last));
}

std::string FormatS(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text(pattern);
    std::size_t from = 0;
    for (const std::string_view value : values) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        // The search resumes after the inserted value, so a value holding "%s" is not filled in
        // turn. Surplus values are ignored, and surplus "%s" markers stay in the text.
        from = at + value.size();
    }
    return text;
}

std::string GetUplevelPathFromFolder(std::string_view folder) {
    // One trailing backslash is dropped so that the folder itself is cut off: "C:\dir\sub\" gives
    // "C:\dir".
    if (folder.ends_with('\\'))
        folder.remove_suffix(1);
    return GetUplevelPath(folder);
}

// --- Whole-text files and streams

void saveTextToFileEncode(std::string_view fileName, std::string_view text, TextEncoding encoding) {
    if (Trim(fileName).empty())
        return;
    std::string lines = WithCrLf(text);
    // A non-empty text ends in exactly one CR LF; an empty text gives the encoding's mark alone,
    // or no bytes for Ansi.
    if (!lines.empty() && !lines.ends_with(kCrLf))
        lines += kCrLf;
    if (const auto bytes = EncodeText(lines, encoding))
        FileIO::WriteBytesAtomic(fileName, *bytes);
}

std::optional<std::string> LoadFileText(std::string_view fileName) {
    // A missing file reads as an empty text, and only a failed read as nothing, so callers can
    // tell the two cases apart.
    if (!FileIO::FileExists(fileName))
        return std::string();
    const auto bytes = FileIO::ReadBytes(fileName);
    if (!bytes)
        return std::nullopt;
    return Trim(WithCrLf(TextCodec::DecodeText(*bytes)));
}

std::string StreamToStr(std::string_view bytes, TextEncoding encoding) {
    const auto skip = [&](std::string_view mark) {
        if (bytes.starts_with(mark))
            bytes.remove_prefix(mark.size());
    };
    switch (encoding) {
    case TextEncoding::Utf8:
        skip(TextCodec::kUtf8Bom);
        // Bytes that are not valid UTF-8 are read as ANSI instead.
        return TextCodec::IsValidUtf8(bytes) ? std::string(bytes) : TextCodec::AnsiToUtf8(bytes);
    case TextEncoding::Utf16LE:
        skip("\xFF\xFE");
        return TextCodec::Utf16BytesToUtf8(bytes, false);
    case TextEncoding::Utf16BE:
        skip("\xFE\xFF");
        return TextCodec::Utf16BytesToUtf8(bytes, true);
    case TextEncoding::Ansi:
        return TextCodec::AnsiToUtf8(bytes);
    }
    return {};
}

// --- Folder placeholders

std::string DoParseXConstString(std::string_view name) {
    // Names match as eq does, trimmed and ASCII case-blind, so " temp " finds KPath::TempPath; an
    // unknown name comes back trimmed and without its brackets.
    static const struct {
        std::string_view name;
        const std::string* folder;
    } kPlaceholders[] = {
        {"desktop", &KPath::DesktopPath},
        {"Temp", &KPath::TempPath},
        {"ProgramFiles", &KPath::ProgramFilesPath},
        {"Music", &KPath::MyMusicPath},
        {"Picture", &KPath::MyPicturePath},
        {"Document", &KPath::MyDocumentPath},
        {"System", &KPath::SystemPath},
        {"themePath", &KPath::curRootPath},
    };
    for (const auto& placeholder : kPlaceholders) {
        if (eq(name, placeholder.name))
            return *placeholder.folder;
    }
    return Trim(name);
}

std::string ParseAllXConstString(std::string_view text) {
    std::string result(text);
    std::size_t from = 0;
    while (true) {
        const auto open = result.find("#[", from);
        if (open == std::string::npos)
            break;
        // An opening "#[" with no later ']' ends the scan and stays in the text as it is.
        const auto close = result.find(']', open + 2);
        if (close == std::string::npos)
            break;
        const std::string value =
            DoParseXConstString(std::string_view(result).substr(open + 2, close - open - 2));
        result.replace(open, close + 1 - open, value);
        // Go on behind the inserted value: a folder that itself holds "#[name]" must not be expanded
        // again, or expanding it would never end.
        from = open + value.size();
    }
    return result;
}

// --- Numbers, Booleans and unit conversions

int kstrtoint(std::string_view text, int def) {
    const std::string trimmed = Trim(text);
    // Without a separator only an integer text counts, so "12" gives 12 and "1e5" gives def. With
    // a separator the value rounds ties to even, so "12.5" gives 12 and "13,5" gives 14.
    if (trimmed.find_first_of(".,") == std::string::npos)
        return ParseNumber<int>(trimmed).value_or(def);
    const auto value = ParseNumber<double>(trimmed);
    return value ? RoundTo<int>(*value).value_or(def) : def;
}

std::optional<double> ReadRounded(std::string_view text) {
    const std::string trimmed = Trim(text);
    // Without a separator only a sign and digits count, as for kstrtoint: "1e5" is no number.
    if (trimmed.find_first_of(".,") == std::string::npos && !IsWholeNumberText(trimmed))
        return std::nullopt;
    // With a separator an exponent is allowed, so "1.5e3" reads as 1500.
    const auto value = ParseNumber<double>(trimmed);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return kit::roundHalfEven(*value);
}

std::optional<int> ReadWholeNumber(std::string_view text) {
    return ParseNumber<int>(Trim(text));
}

std::string kinttostr(int value) {
    return IntegerText(value);
}

float kstrtofloat(std::string_view text, float def) {
    return ParseNumber<float>(Trim(text)).value_or(def);
}

std::string kfloattostr(float value, std::string_view decimals, bool wholeAsInteger) {
    // A whole finite value ignores the pattern: 512.0 gives "512".
    if (wholeAsInteger && std::isfinite(value) && std::trunc(value) == value)
        return FormatFixed(value, {});
    return FormatFixed(value, ReadDecimalsPattern(decimals));
}

std::string FloatToFixedStr(float value, int decimals, bool wholeAsInteger) {
    if (!std::isfinite(value))
        return {};
    const bool whole = std::trunc(value) == value;
    // Decimals are shown when asked for, except when wholeAsInteger is set and the value is whole.
    // Otherwise the value is truncated, not rounded, so 2.7 with 0 decimals gives "2".
    if (decimals > 0 && (!wholeAsInteger || !whole)) {
        // More digits than a float holds would only show its binary noise.
        const int shown = std::min(decimals, 60);
        return FormatFixed(value, {shown, shown});
    }
    return FormatFixed(std::trunc(value), {});
}

bool kstrtobool(std::string_view text, bool def) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return def;
    // "-1" also counts as true. Other texts fall back to a number test, so "2.5" gives true, "0,0"
    // gives false and "yes" gives def.
    if (eq(trimmed, "true") || trimmed == "1" || trimmed == "-1")
        return true;
    if (eq(trimmed, "false") || trimmed == "0")
        return false;
    const auto number = ParseNumber<double>(trimmed);
    return number ? *number != 0 : def;
}

std::string kbooltostr(bool value) {
    return value ? "1" : "0";
}

std::string roundStr(double value) {
    const auto rounded = RoundTo<std::int64_t>(value);
    // Outside the int64 range, or for a NaN, the text is empty.
    return rounded ? IntegerText(*rounded) : std::string();
}

// A text that is no number, or too large to round, comes back as it is (after the adjustments).
std::string roundStr(std::string_view text) {
    std::string adjusted = Trim(text);
    // Example: "3." becomes "3", and ".5" becomes "0.5", which ties to even as "0".
    if (adjusted.ends_with('.'))
        adjusted.pop_back();
    if (adjusted.starts_with('.'))
        adjusted = std::string("0") + adjusted;
    const auto number = ParseNumber<double>(adjusted);
    const auto rounded = number ? RoundTo<std::int64_t>(*number) : std::nullopt;
    return rounded ? IntegerText(*rounded) : adjusted;
}

std::string GetFineSizeWithUnit(std::int64_t bytes, std::string_view decimals) {
    return GetFineSizeWithUnit(static_cast<float>(bytes), decimals);
}

std::string GetFineSizeWithUnit(float bytes, std::string_view decimals) {
    const float megabytes = bytes / 1024.0f / 1024.0f;
    // Example: 3221225472 bytes are 3072 megabytes, which is not below 1024, so the text is "3G".
    if (megabytes < 1024.0f)
        return SizeText(megabytes, decimals, "M");
    return SizeText(megabytes / 1024.0f, decimals, "G");
}

std::string GetFineSizeWithUnitM(float megabytes, std::string_view decimals) {
    if (megabytes < 1024.0f)
        return SizeText(megabytes, decimals, "M");
    // Up to and including 1048576 megabytes the figure is given in G; above that it is given in T.
    if (megabytes <= 1048576.0f)
        return SizeText(megabytes / 1024.0f, decimals, "G");
    return SizeText(megabytes / 1024.0f / 1024.0f, decimals, "T");
}

std::string ConventWindSpeedToEnUnit(std::string_view kmh) {
    // The text is rounded to an integer before the multiplication, and a non-number counts as 0;
    // "10" gives 6.2137119, shown as "6".
    return roundStr(kstrtoint(kmh, 0) * 0.62137119);
}

std::string ConventToFTxt(std::string_view celsius) {
    const std::string trimmed = Trim(celsius);
    // "--" passes through unchanged and an empty text gives "0"; a non-number counts as 0 and
    // gives "32", and "37" gives 98.6, shown as "99".
    if (trimmed == "--")
        return trimmed;
    if (trimmed.empty())
        return "0";
    // A result beyond the int64 range makes roundStr empty, which is also turned into "0".
    const std::string fahrenheit = roundStr(ParseNumber<double>(trimmed).value_or(0) * 1.8 + 32);
    return fahrenheit.empty() ? "0" : fahrenheit;
}

// Beyond the words' range (100 and above) the plain decimal text.
std::string NumbToEn(int n) {
    if (n < 0)
        return {};
    if (n < 20)
        return std::string(kEnOnes[n]);
    if (n >= 100)
        return kinttostr(n);
    // Example: 45 gives "Forty-Five", and 40 gives just "Forty".
    std::string words(kEnTens[n / 10]);
    if (n % 10 != 0)
        words.append("-").append(kEnOnes[n % 10]);
    return words;
}

std::string NumbToTemp(int n) {
    // The magnitude is widened to 64 bits because negating INT_MIN as an int would overflow.
    const std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
    if (magnitude > 100)
        return kinttostr(n);
    const std::string numeral(CnString100[static_cast<std::size_t>(magnitude)]);
    // Below zero the kCnBelowZero prefix goes before the magnitude's numeral; past 100 either way
    // the plain decimal text is returned.
    return n < 0 ? std::string(kCnBelowZero) + numeral : numeral;
}

// Numbers outside the tables give an empty text.
std::string TransMonthEn(std::string_view month) {
    // kstrtoint falls back to 1, so a text that is no number gives "January", while "13" gives an
    // empty text.
    return FromTable(MonthString, kstrtoint(month, 1));
}
std::string TransMonthEnShort(std::string_view month) {
    return FromTable(MonthStringShort, kstrtoint(month, 1));
}
std::string TransWeekEn(int weekday) {
    // Weekday 1 is "Sunday" and 7 is "Saturday".
    return FromTable(WeekString, weekday);
}
std::string TransWeekEnShort2(int weekday) {
    return FromTable(WeekStringShort, weekday);
}

} // namespace kStrings
