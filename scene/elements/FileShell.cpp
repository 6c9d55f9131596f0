#include "scene/elements/FileShell.h"

#include "scene/runtime/SceneRuntime.h"
#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"

#include <cctype>

namespace FileShell {

namespace {

// Windows paths name the same entry whatever their case.
std::string CaseKey(std::string_view path) {
    return TextCase::LocaleLower(path);
}

// Whether the entry already lies directly in the folder, is the folder, or lies above it: moving
// it there would rename it in place or move a folder into itself.
bool StaysWhereItIs(std::string_view entry, std::string_view folder) {
    const std::string entryKey = CaseKey(KPath::ExcludeTrailingDelimiter(entry));
    const std::string folderKey = CaseKey(KPath::IncludeTrailingBackslash(folder));
    return CaseKey(KPath::ExtractFilePath(entryKey)) == folderKey ||
           folderKey.starts_with(KPath::IncludeTrailingBackslash(entryKey));
}

// A folder named from its drive or share. Anything else ("Inbox", "C:Inbox", a placeholder left
// unexpanded) would be taken from whatever folder the process stands in.
bool IsAbsoluteFolder(std::string_view folder) {
    const bool driveRoot = folder.size() == 3 && std::isalpha(static_cast<unsigned char>(folder[0])) &&
                           folder[1] == ':' && KPath::IsPathDelimiter(folder[2]);
    return driveRoot || KFiles::IsRemovableFolderPath(folder);
}

} // namespace

TFileShell* FileShellOf(const scene::SceneRuntime& runtime) {
    return runtime.fileShell;
}

std::string NumberedName(std::string_view name, bool isFolder, int n) {
    if (n < 2)
        return std::string(name);
    const std::string number = " (" + std::to_string(n) + ")";
    const std::size_t dot = name.rfind('.');
    if (isFolder || dot == std::string_view::npos || dot == 0)
        return std::string(name) + number;
    return std::string(name.substr(0, dot)) + number + std::string(name.substr(dot));
}

std::optional<std::string> MoveInto(TFileShell& shell, std::string_view path, std::string_view folder) {
    if (!KFiles::IsRemovableFolderPath(path) || !IsAbsoluteFolder(folder) || StaysWhereItIs(path, folder))
        return std::nullopt;
    const std::string source = KPath::ExcludeTrailingDelimiter(path);
    const std::string target = KPath::IncludeTrailingBackslash(folder);
    const std::string name = KPath::ExtractFileName(source);
    const bool isFolder = shell.IsFolder(source);
    for (int n = 1; n <= kMaxNameNumber; ++n) {
        const std::string candidate = target + NumberedName(name, isFolder, n);
        if (shell.Exists(candidate))
            continue;
        if (shell.MoveWithoutReplacing(source, candidate))
            return candidate;
        // Taken between the look and the move: try the next number. Anything else failed.
        if (!shell.Exists(candidate))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace FileShell
