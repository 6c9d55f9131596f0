#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/KUtils.h"
#include "shared/KZip.h"
#include "base/win/WideText.h"

namespace KZip {

namespace {

// The bytes this user may still write on the volume of folder, asked of its nearest existing
// folder (the target is often made by the unpacking itself); 0, which refuses the package, when
// the system cannot say.
std::uint64_t FreeSpaceFor(std::string folder) {
    while (!folder.empty() && !FileIO::DirectoryExists(folder)) {
        while (!folder.empty() && FileIO::IsPathDelimiter(folder.back()))
            folder.pop_back();
        const std::size_t slash = folder.find_last_of("\\/");
        folder.resize(slash == std::string::npos ? 0 : slash + 1);
    }
    ULARGE_INTEGER available{};
    // No folder left means a relative path: the current directory's volume. A share's root is
    // only understood with its trailing delimiter.
    const std::wstring wide = Win::toWide(FileIO::WithTrailingDelimiter(folder));
    const bool known = GetDiskFreeSpaceExW(folder.empty() ? nullptr : wide.c_str(), &available, nullptr, nullptr);
    return known ? available.QuadPart : 0;
}

} // namespace

std::string CommonUnPack(std::string_view destFolder, std::string_view zipFile, std::string_view probeName,
                         std::string_view confirmText, bool confirmOverwrite, bool showError) {
    const auto ask = [](std::string_view question) { return KUtils::ShowMsg(question, 2) == IDOK; };
    UnPackOutcome outcome = UnPackPackage(destFolder, zipFile, probeName, confirmText, confirmOverwrite, ask,
                                          FreeSpaceFor(std::string(destFolder)));
    if (outcome.failed && showError)
        KUtils::ShowMsg(KLang::lang(kUnPackFailedText), 0);
    return std::move(outcome.result);
}

} // namespace KZip
