/*
 * Formats file versions as text and turns version texts into numbers. VersionParts splits a text
 * at its dots. IsDigits and ParseDigits decide which parts count as numbers. VersionSumToInt and
 * ParseVersionNumbers both walk the parts from the front and stop at the first part that is not
 * all digits.
 */
#include "shared/KVersion.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace KVersion {

namespace {

// The "."-separated parts with their leading spaces skipped.
std::vector<std::string_view> VersionParts(std::string_view text) {
    std::vector<std::string_view> parts;
    // There is always at least one part. An empty text gives one empty part, and "1..2" gives an
    // empty middle part that IsDigits later rejects.
    while (true) {
        const std::size_t dot = text.find('.');
        std::string_view part = text.substr(0, dot);
        // For a part of only spaces, find_first_not_of gives npos, and min clamps that to the
        // part's size so the whole part goes; " 2. 10" gives "2" and "10".
        part.remove_prefix(std::min(part.find_first_not_of(' '), part.size()));
        parts.push_back(part);
        if (dot == std::string_view::npos)
            return parts;
        text.remove_prefix(dot + 1);
    }
}

bool IsDigits(std::string_view part) {
    // Accepting only digits keeps out the sign and the empty text that from_chars would treat
    // differently.
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
}

template <typename Number> std::optional<Number> ParseDigits(std::string_view digits) {
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Besides the error for a value out of range (a uint32 "4294967296"), the end check refuses a
    // partial parse.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string VersionText(const std::optional<FileVersion>& version, bool shortForm) {
    if (!version)
        return shortForm ? std::string() : std::string("1.0.0.0");
    const auto& v = *version;
    std::vector<std::uint16_t> shown{v.major, v.minor};
    if (!shortForm)
        shown.insert(shown.end(), {v.release, v.build});
    else if (v.release != 0)
        shown.push_back(v.release);
    std::string text;
    for (const std::uint16_t number : shown) {
        if (!text.empty())
            text += '.';
        text += std::to_string(number);
    }
    return text;
}

int VersionSumToInt(std::string_view text) {
    const std::vector<std::string_view> parts = VersionParts(text);
    // This counts parts, not numbers: "a.b" passes here but joins to "", which from_chars rejects,
    // giving 0.
    if (parts.size() < 2)
        return 0;
    std::string digits;
    for (std::size_t i = 0; i < 3 && i < parts.size() && IsDigits(parts[i]); ++i)
        digits += parts[i];
    // Too many digits for an Integer count as no number.
    return ParseDigits<int>(digits).value_or(0);
}

std::optional<VersionNumbers> ParseVersionNumbers(std::string_view text) {
    const std::vector<std::string_view> parts = VersionParts(text);
    std::uint32_t numbers[3] = {};
    std::size_t parsed = 0;
    // Parsing stops at an overflowing part too. "1.2.99999999999" still gives {1,2,0}, while "3.x"
    // stops at 1 and gives nullopt.
    for (; parsed < 3 && parsed < parts.size() && IsDigits(parts[parsed]); ++parsed) {
        const auto number = ParseDigits<std::uint32_t>(parts[parsed]);
        if (!number)
            break;
        numbers[parsed] = *number;
    }
    if (parsed < 2)
        return std::nullopt;
    return VersionNumbers{numbers[0], numbers[1], numbers[2]};
}

bool IsNewerVersion(std::string_view candidate, std::string_view current) {
    const auto newer = ParseVersionNumbers(candidate);
    const auto older = ParseVersionNumbers(current);
    // The defaulted <=> compares major, then minor, then release, so {1,10,0} is greater than
    // {1,9,0}.
    return newer && older && *newer > *older;
}

} // namespace KVersion
