// Version texts of program files, comparable version numbers, and whether this program runs as
// a 32-bit process on 64-bit Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KVersion {

// The fixed file version of a version resource.
struct FileVersion {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    std::uint16_t build = 0;
};

// Long form "major.minor.release.build"; short form "major.minor", plus ".release" when release
// is not 0. Without a version: "1.0.0.0" long, "" short.
std::string VersionText(const std::optional<FileVersion>& version, bool shortForm);

// The first up to three "."-separated numbers joined as digits ("2.10.1" gives 2101); 0 for
// fewer than two parts. Good only as a plausibility figure: it does not order versions.
int VersionSumToInt(std::string_view text);

struct VersionNumbers {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t release = 0;
    auto operator<=>(const VersionNumbers&) const = default;
};

// Major, minor and release of a version text (a missing release counts 0; parsing stops at the
// first part that is no number); nullopt when major and minor are not both numbers.
std::optional<VersionNumbers> ParseVersionNumbers(std::string_view text);

// True when candidate is a later version than current, comparing major, minor and release as
// numbers ("2.0.0" is newer than "1.10.0"); false when either text is no version.
bool IsNewerVersion(std::string_view candidate, std::string_view current);

// The version resource of a file; nullopt when it has none.
std::optional<FileVersion> ReadFileVersion(std::string_view file);

std::string GetAppVersion(std::string_view file, bool shortForm);
// The running program's version, long form.
std::string GetThisAppVersion();

// True when the system reports this process as a 32-bit process on 64-bit Windows; false where
// the query does not exist.
bool IsWow64();

// This process runs under 64-bit Windows; read once at start.
extern const bool Is64BitOS;

} // namespace KVersion
