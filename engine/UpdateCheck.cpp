#include "UpdateCheck.h"

#include "KVersion.h"
#include "TextCase.h"
#include "kStrings.h"

#include <cstdio>

namespace UpdateCheck {

namespace {

// Below this number (the digits of major, minor and release joined) a running version is taken
// for no real version: a program without a version resource reads as 1.0.0.0.
constexpr int kLowestRealVersion = 100;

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

} // namespace UpdateCheck
