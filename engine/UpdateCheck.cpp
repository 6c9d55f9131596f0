#include "engine/UpdateCheck.h"

#include "shared/KVersion.h"
#include "shared/TextCodec.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <cstdio>

namespace UpdateCheck {

namespace {

// Below this number (the digits of major, minor and release joined) a running version is taken
// for no real version: a program without a version resource reads as 1.0.0.0.
constexpr int kLowestRealVersion = 100;

constexpr char16_t kReplacement = u'\uFFFD';

bool IsShownControl(char16_t c) {
    return c == u'\t' || c == u'\r' || c == u'\n';
}

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// A spacing modifier letter as ASCII where it has a look-alike there, else U+FFFD.
char16_t ModifierLookAlike(char16_t c) {
    switch (c) {
    case u'\u02B9': case u'\u02BB': case u'\u02BC': case u'\u02BD': case u'\u02C8':
        return u'\'';
    case u'\u02BA':
        return u'"';
    case u'\u02C6':
        return u'^';
    case u'\u02CB':
        return u'`';
    case u'\u02CD':
        return u'_';
    case u'\u02D0':
        return u':';
    case u'\u02DC':
        return u'~';
    default:
        return kReplacement;
    }
}

bool IsModifierLetter(char16_t c) {
    return c >= 0x02B0 && c <= 0x02FF;
}

// The edit control wraps a line in time that grows with the square of its length (a change log of
// 256 KB on one line held the engine for more than 20 s under Wine): longer lines are broken,
// after their last blank within the length where there is one.
constexpr std::size_t kLongestShownLine = 1000;

void BreakLongLines(std::u16string& text) {
    std::size_t lineStart = 0;
    std::size_t lastBlank = std::u16string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lineStart = i + 1;
            lastBlank = std::u16string::npos;
            continue;
        }
        if (i - lineStart < kLongestShownLine) {
            if (c == u' ' || c == u'\t')
                lastBlank = i;
            continue;
        }
        const std::size_t at = lastBlank != std::u16string::npos ? lastBlank + 1 : i;
        text.insert(at, u"\r\n");
        lineStart = at + 2;
        lastBlank = std::u16string::npos;
        i = lineStart - 1;
    }
}

} // namespace

std::string TimeStamp(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return text;
}

std::string FileUrl(std::string_view site, std::string_view file, const LocalTime& time) {
    return std::string(site) + std::string(file) + "?t=" + TimeStamp(time);
}

Decision Decide(std::string_view reply, std::string_view runningVersion, std::string_view site) {
    const std::string text = kStrings::Trim(reply);
    if (text.empty())
        return {Outcome::Failed, {}};
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return {Outcome::NoNewVersion, {}};
    const std::string address = TextCase::AsciiLower(text.substr(0, equals));
    const std::string_view rest = std::string_view(text).substr(equals + 1);
    const std::string version = kStrings::Trim(rest.substr(0, rest.find('=')));
    if (KVersion::VersionSumToInt(version) <= 0 || !KVersion::ParseVersionNumbers(version))
        return {Outcome::Failed, {}};
    const std::string running = kStrings::Trim(runningVersion);
    if (running.empty() || KVersion::VersionSumToInt(running) <= kLowestRealVersion ||
        !KVersion::IsNewerVersion(version, running))
        return {Outcome::NoNewVersion, {}};
    const bool isPage = address.find("http://") != std::string::npos || address.find("https://") != std::string::npos;
    return {Outcome::NewVersion, isPage ? address : std::string(site) + "/"};
}

std::string ShownLog(std::string_view log) {
    const std::optional<std::u16string> wide = TextCodec::Utf8ToUtf16(TextCodec::Utf8WithReplacement(log));
    if (!wide)
        return {};
    std::u16string shown;
    shown.reserve(wide->size());
    for (const char16_t c : *wide) {
        if (IsControl(c) && !IsShownControl(c))
            continue;
        shown += IsModifierLetter(c) ? ModifierLookAlike(c) : c;
    }
    BreakLongLines(shown);
    return TextCodec::Utf16ToUtf8(shown);
}

} // namespace UpdateCheck
