// A package download row of the gallery: the names a download takes from its address and the
// texts its row shows while it runs and when it ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace DownloadRow {

// The package's file name from its address ("&fn=" value, else the last path segment), without
// query or fragment, percent-decoded and made a valid single file name; nothing when no usable
// name is left, so an address cannot lead outside the download or themes folders.
std::optional<std::string> FileNameFromUrl(std::string_view url);

// The row's title: the file name without extension, its first letter upper-cased.
std::string Title(std::string_view fileName);

// The folder a package unpacks into: themesFolder + file name without extension + "\".
std::string TargetFolder(std::string_view themesFolder, std::string_view fileName);

// Where a download of url goes: a free local file in downloadFolder (a counter added when the
// name is taken) and its theme folder below themesFolder. Nothing without a usable file name.
struct Plan {
    std::string title;
    std::string localFile;
    std::string targetFolder;
};
std::optional<Plan> PlanFor(std::string_view url, std::string_view downloadFolder, std::string_view themesFolder);

// The state texts, translated.
std::string ConnectingText();
std::string InstallingText();
std::string CancellingText();

// Progress 0..100 of read bytes out of length; 0 while the length is unknown (0 or less).
int Percent(std::int64_t read, std::int64_t length);
// A size as the progress shows it: in fine size units, or below a tenth of a megabyte, which those
// units would show as nothing, in whole kilobytes (rounded), or in bytes below one.
std::string ProgressSize(std::int64_t bytes);
// "<read>/<length> [<percent>%]" in those sizes; only the read size while the length is unknown.
std::string ProgressText(std::int64_t read, std::int64_t length);

// How a download ended.
enum class Result {
    Installed,
    ConnectionFailed, // no reply arrived
    ErrorStatus,      // a reply other than 2xx
    Incomplete,       // the body broke off or fell short of its announced length
    SaveFailed,       // the body could not be written to the download folder
    BadPackage,       // the body is no package that unpacks safely
    TooLarge,         // the body is longer than a package may be
    TimedOut,         // the whole transfer took longer than a download may
};

struct Outcome {
    Result result = Result::Installed;
    int status = 0; // the HTTP status, when a reply arrived
    bool succeeded() const { return result == Result::Installed; }
};

// The row's text for a finished download, translated.
std::string OutcomeText(const Outcome& outcome);

} // namespace DownloadRow
