// File-name functions, folder copies, moves and deletions through the shell, folder listings,
// shell change notification for watched folders, and reading a path or shell link into a
// TKShortcut.
#pragma once

#include "shared/TKShortcut.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KFiles {

// --- Names (pure text rules; "\" and "/" both count as delimiters)
std::string GetFilePathNoExt(std::string_view path);
std::string KMakeKeywords(std::string_view text);
std::string AdjustValidFileName(std::string_view text);
std::string KMakeFileName(std::string_view title);
std::string ExtractURLFileName(std::string_view url);
std::string ExtractFileNameByFXG(std::string_view url);
std::string ExtractFolderName(std::string_view path); // asks whether path is an existing folder
std::string ExtractFileNameNoExt(std::string_view path);

// The path itself when no file of that name exists, else "name(n).ext" with the smallest free n.
std::string GetNoOverlapFilename(std::string_view path);
std::string GetUnqFilename(std::string_view path);

// Copies the file, replacing a file of that name whole or not at all; false when it could not.
bool CopyOneFile(std::string_view from, std::string_view to);

// The base name when the folder holds no sub-folder of that name, else the base name followed
// by the smallest number from 1 up that is free ("new", "new1", "new2").
std::string GetNoOverlapDirName(std::string_view folder, std::string_view baseName);

// Copies the files of srcFolder into dstFolder (created with its parents), overwriting files of
// the same names; withSubFolders copies the sub-folders too, recursively, else they are left
// out. Linked folders are not walked into: they may lead out of the source or back into it.
// False when anything could not be copied, when srcFolder is no folder, or when dstFolder is
// srcFolder or lies inside it (the copy would copy itself); what was copied stays.
bool CopyDirFiles(std::string_view srcFolder, std::string_view dstFolder, bool withSubFolders);

// Whether a folder may be recycled or moved away: an absolute path strictly below a drive root
// or a share, without "." or ".." segments.
bool IsRemovableFolderPath(std::string_view folder);

// --- File facts and listings (portable; the modification time has a native stand-in)
// Nothing for a missing file.
std::optional<std::chrono::system_clock::time_point> KGetFileModifyDateTime(std::string_view file);
// Appends every entry of folder (files too) holding the file mustContain, or every entry when
// mustContain is empty; as folder + name + delimiter when fullPath, else the bare name.
void GetSubDirList(std::string_view folder, std::vector<std::string>& list, std::string_view mustContain,
                   bool fullPath);

// --- File facts and shell operations (Windows)
void SetFileDateTime(std::string_view path, std::chrono::system_clock::time_point time);
// -1 for a missing file, a folder, or a path ending in ":" or "\".
std::int64_t KGetFileSize(std::string_view file);
// Moves src into dst (src ends as dst\<last name of src>); silent, errors swallowed.
void KMoveDir(std::string_view src, std::string_view dst);
// Sends the folder tree to the recycle bin; silent, errors swallowed.
void myRemoveDir(std::string_view folder);
// myRemoveDir of an existing folder on the shell worker (win/SerialWorker.h); returns at once.
void myRemoveDir_Thread(std::string_view folder);
// Opens the path with the shell verb "open" in a normal window; with inThread on the shell
// worker, returning at once.
void OpenFile(std::string_view path, bool inThread);

// Appends the entries matching "*." + ext (not recursive); the list is not cleared.
void GetFileList(std::string_view folder, std::vector<std::string>& list, std::string_view ext,
                 bool includeHidden, bool fullPath);

// --- Watched folders
// Sent to the registered window when a watched folder changes (WM_USER + 1).
inline constexpr unsigned kDirChangeMessage = 0x0401;

// Folder key (trimmed, locale lower-cased) -> shell registration id; only live ids are stored.
inline std::map<std::string, std::uint32_t> SHNotifyMap;
std::string DirMonitorKey(std::string_view folder);

// window is an HWND. True when the folder is watched (also when it already was).
bool KRegisterDirMonitor(std::uintptr_t window, std::string_view folder, bool recursive);
bool KUnRegisterSHNotify(std::string_view folder);

// --- Shell names and links
// The shell's normal display name; nothing when the shell cannot parse the path.
std::optional<std::string> getDisplayName(std::string_view path);
// A shell link file (".lnk").
bool IsLink(std::string_view path);
void GetPathInfo(std::string_view path, TKShortcut& shortcut);
void GetLinkInfo(std::string_view linkFile, TKShortcut& shortcut);

} // namespace KFiles
