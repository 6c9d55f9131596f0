// The process-wide folder globals and the conversion between absolute paths and paths
// relative to a theme or base folder. Folder values end with a backslash.
#pragma once

#include <string>
#include <string_view>

namespace KPath {

inline std::string AppExeFilePath;
inline std::string AppPath;
inline std::string TempPath;
inline std::string WindowsPath;
inline std::string SystemPath;
inline std::string systemDisk;
inline std::string MyDocumentPath;
inline std::string MyPicturePath;
inline std::string MyMusicPath;
inline std::string DesktopPath;
inline std::string MyVideodPath;
inline std::string MyDownloadPath;
inline std::string ProgramFilesPath;
inline std::string ResPath;     // set by the settings component
inline std::string curRootPath; // the open project of the designer; empty in the engine

// Fills the globals; every program calls it first thing in main.
void InitSysPath();

std::string kfullPath(std::string_view base, std::string_view path);
std::string kfullPath(std::string_view path);
std::string kshortPath(std::string_view baseFile, std::string_view path);
std::string kshortPath(std::string_view path);
std::string GetAbsolutePath(std::string_view base, std::string_view rel);
std::string GetRelativePath(std::string_view base, std::string_view path);
std::string GetShortPathNoRoot(std::string_view baseFile, std::string_view path);
std::string ExpandEnvirnnmentVariable(std::string_view text);
std::string GetSpDirByName(std::string_view valueName);
std::string getSpFolder(int csidl);
std::string GetDiskNameFromPath(std::string_view path);
void CreateMyDir(std::string_view path);
std::string GetTempDir();

// Small path-text helpers; "\" and "/" both count as delimiters.
bool IsPathDelimiter(char c);
std::string IncludeTrailingBackslash(std::string_view path);
std::string ExcludeTrailingDelimiter(std::string_view path);
std::string ExtractFilePath(std::string_view path); // up to and with the last delimiter or ":"
std::string ExtractFileName(std::string_view path); // after the last delimiter or ":"

} // namespace KPath
