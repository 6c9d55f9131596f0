#include "shared/DownloadRow.h"

#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KLang.h"
#include "shared/KZip.h"
#include "shared/ZipArchive.h"
#include "shared/kStrings.h"
#include "kit/base/Rounding.h"

#include <cmath>

namespace DownloadRow {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            const auto byte = static_cast<char>(high * 16 + low);
            if (static_cast<unsigned char>(byte) >= 0x20) // no control characters in a file name
                out += byte;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The encoded name the address carries, before decoding.
std::string_view RawName(std::string_view url) {
    url = url.substr(0, url.find('#'));
    const std::size_t fn = url.find("&fn=");
    if (fn != std::string_view::npos) {
        const std::string_view value = url.substr(fn + 4);
        return value.substr(0, value.find('&'));
    }
    url = url.substr(0, url.find('?'));
    const std::size_t slash = url.find_last_of('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

std::string_view Stem(std::string_view fileName) {
    const std::size_t dot = fileName.find_last_of('.');
    return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

} // namespace

std::optional<std::string> FileNameFromUrl(std::string_view url) {
    std::string name = kStrings::Trim(KFiles::AdjustValidFileName(PercentDecoded(RawName(kStrings::Trim(url)))));
    // Windows drops trailing dots and spaces, so "..", ". ." and "x.zip." name other things.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    const std::string stem = kStrings::Trim(Stem(name));
    if (stem.empty() || stem.find_first_not_of('.') == std::string::npos)
        return std::nullopt;
    // A device name ("nul.zip", "COM1") would open the device, not a file or a theme folder.
    if (!ZipArchive::IsSafeEntryName(name) || !ZipArchive::IsSafeEntryName(stem))
        return std::nullopt;
    return name;
}

std::string Title(std::string_view fileName) {
    return kStrings::UpperFirstWord(Stem(fileName), false);
}

std::string TargetFolder(std::string_view themesFolder, std::string_view fileName) {
    std::string folder(themesFolder);
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder + std::string(Stem(fileName)) + "\\";
}

std::optional<Plan> PlanFor(std::string_view url, std::string_view downloadFolder, std::string_view themesFolder) {
    const std::optional<std::string> fileName = FileNameFromUrl(url);
    if (!fileName)
        return std::nullopt;
    return Plan{Title(*fileName), KFiles::GetNoOverlapFilename(FileIO::WithTrailingDelimiter(downloadFolder) + *fileName),
                TargetFolder(themesFolder, *fileName)};
}

std::string ConnectingText() {
    return KLang::lang("Connecting...");
}

std::string InstallingText() {
    return KLang::lang("Installing") + "...";
}

std::string CancellingText() {
    return KLang::lang("Cancelling");
}

int Percent(std::int64_t read, std::int64_t length) {
    if (length <= 0)
        return 0;
    return static_cast<int>(kit::roundHalfEven(100.0 * static_cast<double>(read) / static_cast<double>(length)));
}

std::string ProgressSize(std::int64_t bytes) {
    // Below a tenth of a megabyte the size would read "0.0M", as if nothing had come.
    constexpr std::int64_t kKilobyte = 1024;
    constexpr std::int64_t kSmallest = 1024 * 1024 / 10;
    if (bytes > 0 && bytes < kKilobyte)
        return std::to_string(bytes) + "B";
    if (bytes > 0 && bytes < kSmallest)
        return std::to_string((bytes + kKilobyte / 2) / kKilobyte) + "K";
    return kStrings::GetFineSizeWithUnit(bytes, "0");
}

std::string ProgressText(std::int64_t read, std::int64_t length) {
    const std::string readText = ProgressSize(read);
    if (length <= 0)
        return readText;
    return readText + "/" + ProgressSize(length) + " [" + std::to_string(Percent(read, length)) + "%]";
}

std::string OutcomeText(const Outcome& outcome) {
    switch (outcome.result) {
    case Result::Installed:
        return KLang::lang("Installed");
    case Result::ConnectionFailed:
        return KLang::lang("Error:Connection Failed");
    case Result::ErrorStatus:
        return KLang::lang("Error:Download Failed") + " (HTTP " + std::to_string(outcome.status) + ")";
    case Result::Incomplete:
        return KLang::lang("Error:Download Incomplete");
    case Result::SaveFailed:
        return KLang::lang("Error:Save Failed");
    case Result::BadPackage:
        return KLang::lang(KZip::kUnPackFailedText);
    case Result::TooLarge:
        return KLang::lang("Error:Package Too Large");
    case Result::TimedOut:
        return KLang::lang("Error:Download Timed Out");
    }
    return {};
}

} // namespace DownloadRow
