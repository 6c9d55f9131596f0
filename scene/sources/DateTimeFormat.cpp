#include "scene/sources/DateTimeFormat.h"

#include "shared/TextCase.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace DateTimeFormat {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::string Padded(int value, int digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    return text.size() - at >= word.size() && TextCase::AsciiLower(text.substr(at, word.size())) == word;
}

// The length of the am/pm marker at `at` ("am/pm", "a/p", "ampm"), 0 when there is none.
std::size_t MarkerLength(std::string_view pattern, std::size_t at) {
    for (std::string_view marker : {"am/pm", "a/p", "ampm"})
        if (StartsWithNoCase(pattern, at, marker))
            return marker.size();
    return 0;
}

// Whether an am/pm marker follows `from`, outside quoted text.
bool TwelveHourAfter(std::string_view pattern, std::size_t from) {
    for (std::size_t i = from; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos)
                return false;
            i = close;
        } else if (MarkerLength(pattern, i) > 0) {
            return true;
        }
    }
    return false;
}

std::size_t RunLength(std::string_view pattern, std::size_t at) {
    const char letter = Lower(pattern[at]);
    std::size_t end = at;
    while (end < pattern.size() && Lower(pattern[end]) == letter)
        ++end;
    return end - at;
}

template <std::size_t N> const std::string& Name(const std::array<std::string, N>& names, int oneBased) {
    static const std::string kNone;
    return oneBased >= 1 && oneBased <= static_cast<int>(N) ? names[static_cast<std::size_t>(oneBased - 1)]
                                                            : kNone;
}

int TwelveHour(int hour) {
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

class Formatter {
public:
    Formatter(const TDateTimeParts& value, const TFormatSettings& settings) : v(value), fs(settings) {}

    std::string Run(std::string_view pattern, int depth) {
        std::string out;
        std::size_t i = 0;
        while (i < pattern.size()) {
            const char c = pattern[i];
            if (c == '"' || c == '\'') {
                const std::size_t close = pattern.find(c, i + 1);
                const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
                out += pattern.substr(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            if (const std::size_t marker = MarkerLength(pattern, i)) {
                out += Marker(pattern.substr(i, marker));
                i += marker;
                continue;
            }
            if (c == '/' || c == ':') {
                out += c == '/' ? fs.DateSeparator : fs.TimeSeparator;
                ++i;
                continue;
            }
            const std::size_t run = RunLength(pattern, i);
            if (Field(pattern, i, run, depth, out)) {
                i += run;
            } else {
                out += c;
                ++i;
            }
        }
        return out;
    }

private:
    // Appends the field of a run of one letter; false for a character that stands as it is.
    bool Field(std::string_view pattern, std::size_t at, std::size_t run, int depth, std::string& out) {
        switch (Lower(pattern[at])) {
        case 'd':
            Day(run, depth, out);
            return true;
        case 'm':
            out += run == 1   ? std::to_string(v.month)
                   : run == 2 ? Padded(v.month, 2)
                   : run == 3 ? Name(fs.ShortMonthNames, v.month)
                              : Name(fs.LongMonthNames, v.month);
            return true;
        case 'y':
            out += run <= 2 ? Padded(v.year % 100, 2) : Padded(v.year, 4);
            return true;
        case 'h': {
            const int hour = TwelveHourAfter(pattern, at + run) ? TwelveHour(v.hour) : v.hour;
            out += run == 1 ? std::to_string(hour) : Padded(hour, 2);
            return true;
        }
        case 'n':
            out += run == 1 ? std::to_string(v.minute) : Padded(v.minute, 2);
            return true;
        case 's':
            out += run == 1 ? std::to_string(v.second) : Padded(v.second, 2);
            return true;
        case 'z':
            out += run == 1 ? std::to_string(v.millisecond) : Padded(v.millisecond, 3);
            return true;
        default:
            return false;
        }
    }

    void Day(std::size_t run, int depth, std::string& out) {
        switch (run) {
        case 1:
            out += std::to_string(v.day);
            break;
        case 2:
            out += Padded(v.day, 2);
            break;
        case 3:
            out += Name(fs.ShortDayNames, v.dayOfWeek);
            break;
        case 4:
            out += Name(fs.LongDayNames, v.dayOfWeek);
            break;
        default:
            // A locale's date pattern naming the short or long date again would never end.
            if (depth == 0)
                out += Run(run == 5 ? fs.ShortDateFormat : fs.LongDateFormat, depth + 1);
            break;
        }
    }

    // "am/pm" gives its first two letters or its last two, "a/p" its first letter or its last, in
    // the pattern's own case; "ampm" the plain "AM" or "PM".
    std::string Marker(std::string_view marker) const {
        const bool pm = v.hour >= 12;
        if (marker.size() == 4)
            return pm ? "PM" : "AM";
        if (marker.size() == 5)
            return std::string(pm ? marker.substr(3, 2) : marker.substr(0, 2));
        return std::string(pm ? marker.substr(2, 1) : marker.substr(0, 1));
    }

    const TDateTimeParts& v;
    const TFormatSettings& fs;
};

// Text in our quotes, as it stands: double quotes around everything but double quotes, which go
// in single ones (a quoted text ends at its first closing quote).
std::string Quoted(std::string_view text) {
    std::string quoted;
    std::size_t i = 0;
    while (i < text.size()) {
        const bool doubleQuotes = text[i] == '"';
        std::size_t end = i;
        while (end < text.size() && (text[end] == '"') == doubleQuotes)
            ++end;
        const char quote = doubleQuotes ? '\'' : '"';
        quoted += quote;
        quoted.append(text.substr(i, end - i));
        quoted += quote;
        i = end;
    }
    return quoted;
}

// Text of a system pattern that is no field: quoted where our patterns would read it as one
// (letters, separators, quotes).
std::string Literal(std::string_view text) {
    const char c = text.front();
    const bool plain =
        !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == ':' || c == '"');
    return plain ? std::string(text) : Quoted(text);
}

// The system's quoted text starting at `at` (an apostrophe), '' inside it being one apostrophe;
// `end` becomes the index after its closing apostrophe.
std::string SystemQuoted(std::string_view pattern, std::size_t at, std::size_t& end) {
    std::string literal;
    std::size_t j = at + 1;
    while (j < pattern.size()) {
        if (pattern[j] == '\'' && j + 1 < pattern.size() && pattern[j + 1] == '\'') {
            literal += '\'';
            j += 2;
        } else if (pattern[j] == '\'') {
            break;
        } else {
            literal += pattern[j++];
        }
    }
    end = j + 1;
    return literal;
}

// The value's first 17 significant digits rounded to 15, ties away from zero, as the platform's
// general text rounds (16777216.00390625 reads 16777216.0039063); the standard library's own
// rounding takes an exact tie to the even digit. Fifteen digits come back whole from a double.
double ToFifteenDigits(double value) {
    char text[48];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 16);
    const std::string_view scientific(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t e = scientific.find('e');
    std::string digits = std::string(scientific.substr(0, 1)) + std::string(scientific.substr(2, e - 2));
    int exponent = 0;
    const std::string_view power = scientific.substr(e + (scientific[e + 1] == '+' ? 2 : 1));
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(0, 1, '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    const std::string rounded = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
    double result = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return std::copysign(result, value);
}

} // namespace

TDateTimeParts Decode(KDateTime::TDateTime value) {
    if (!std::isfinite(value) || std::fabs(value) > 1e10)
        return {};
    const auto totalMs = static_cast<std::int64_t>(std::llround(value * static_cast<double>(kMsPerDay)));
    const std::int64_t day = FloorDiv(totalMs, kMsPerDay);
    const std::int64_t ms = totalMs - day * kMsPerDay;
    const KDateTime::DateParts date = KDateTime::DecodeDateTime(static_cast<double>(day));
    TDateTimeParts parts;
    parts.year = date.year;
    parts.month = date.month;
    parts.day = date.day;
    parts.dayOfWeek = date.dayOfWeek;
    parts.hour = static_cast<int>(ms / 3'600'000);
    parts.minute = static_cast<int>(ms / 60'000 % 60);
    parts.second = static_cast<int>(ms / 1000 % 60);
    parts.millisecond = static_cast<int>(ms % 1000);
    return parts;
}

std::string FormatDateTime(std::string_view pattern, const TDateTimeParts& value,
                           const TFormatSettings& settings) {
    return Formatter(value, settings).Run(pattern, 0);
}

std::string FromSystemDatePattern(std::string_view pattern) {
    std::string out;
    // The letter of the field written last, 0 after text: a field of the same letter right after
    // it (the era between them left out) is kept apart by an empty quoted text, or the two would
    // read as one ("d" and "ddd" as "dddd").
    char lastField = 0;
    const auto field = [&](char letter, std::string text) {
        if (letter == lastField)
            out += "\"\"";
        out += text;
        lastField = letter;
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'' && i + 1 < pattern.size() && pattern[i + 1] == '\'') {
            out += Quoted("'");
            lastField = 0;
            i += 2;
            continue;
        }
        if (c == '\'') {
            std::size_t end = 0;
            out += Quoted(SystemQuoted(pattern, i, end));
            lastField = 0;
            i = end;
            continue;
        }
        const std::size_t run = RunLength(pattern, i);
        switch (c) {
        case 'd':
            field('d', std::string(std::min<std::size_t>(run, 4), 'd'));
            break;
        case 'M':
            field('m', std::string(std::min<std::size_t>(run, 4), 'm'));
            break;
        case 'y':
            field('y', run <= 2 ? "yy" : "yyyy");
            break;
        case 'g':
            break;
        default:
            out += Literal(pattern.substr(i, run));
            lastField = 0;
            break;
        }
        i += run;
    }
    return out;
}

std::string FloatToText(double value) {
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, ToFifteenDigits(value), std::chars_format::general, 15);
    if (result.ec != std::errc())
        return "0";
    std::string text(buffer, result.ptr);
    return text == "-0" ? "0" : text;
}

} // namespace DateTimeFormat
