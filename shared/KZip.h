// The theme package: a zip of a theme folder with a derived unique name, and its unpacking.
#pragma once

#include "shared/ZipArchive.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace KZip {

using Compression = ZipArchive::Method;

// How packing runs: the threads that read and compress the files, in blocks of a fixed size (the
// blocks are written in list order, so the package does not depend on the threads), and the time
// stamp of every entry.
struct PackSettings {
    unsigned workers = 1;
    ZipArchive::DosTime stamp;
};

// Packs every file below each folder of list, and each file of list, into zipFile (replaced when
// present). Entry names are the paths relative to baseFolder with "/" between folders. A file
// that cannot be read, or that lies outside baseFolder, is left out. Nothing happens when list is
// missing. False when no package was written. Without settings, entries are compressed on every
// core and stamped with the current local time.
bool ZipFiles(std::string_view zipFile, const std::vector<std::string>* list, std::string_view baseFolder,
              Compression compression);
bool ZipFiles(std::string_view zipFile, const std::vector<std::string>* list, std::string_view baseFolder,
              Compression compression, const PackSettings& settings);
bool ZipFolder(std::string_view zipFile, std::string_view folder, std::string_view baseFolder,
               Compression compression);

// Packs the theme folder rootFolder + name (a blank name means "unknown"), with extraItems when
// given, into packFile or else a unique "<name with spaces as _><ext>" in outFolder. Answers the
// package path, or outFolder when the theme folder does not exist or the package could not be
// written.
std::string CommonPack(std::string_view baseFolder, std::string_view rootFolder, std::string_view outFolder,
                       std::string_view name, std::string_view ext,
                       const std::vector<std::string>* extraItems, std::string_view packFile);

// Asks whether the file named in question may be overwritten; true for OK.
using OverwriteQuestion = std::function<bool(std::string_view question)>;

// What unpacking came to. result is what CommonUnPack answers: the path of the probed entry (or
// ""), and "false" when the user declined or the package failed; failed says the package was
// broken or could not be written, which CommonUnPack reports.
struct UnPackOutcome {
    std::string result;
    bool failed = false;
};

inline constexpr std::string_view kUnPackFalse = "false";
inline constexpr std::string_view kUnPackFailedText = "UnCompress package failed.";

// The unpacking of CommonUnPack with the question and the free space of destFolder's volume
// (in bytes) passed in. A package with any unsafe, repeated or damaged entry, or one that would
// take more than freeSpace, writes nothing at all.
UnPackOutcome UnPackPackage(std::string_view destFolder, std::string_view zipFile, std::string_view probeName,
                            std::string_view confirmText, bool confirmOverwrite, const OverwriteQuestion& ask,
                            std::uint64_t freeSpace);

// UnPackPackage with the question box of ShowMsg and the free space the system reports; when the
// package fails and showError is set, an information box says so. Windows only.
std::string CommonUnPack(std::string_view destFolder, std::string_view zipFile, std::string_view probeName,
                         std::string_view confirmText, bool confirmOverwrite, bool showError);

} // namespace KZip
