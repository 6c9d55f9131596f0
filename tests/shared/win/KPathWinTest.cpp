/*
 * Checks the Windows path globals that `InitSysPath` fills. Each must be non-empty, end in a
 * backslash and name an existing folder. Shell folders that do not exist fall back to the
 * temporary folder. Also covers lookups by name and folder id, and environment variable expansion
 * used by `kfullPath`.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"

#include <gtest/gtest.h>
#include <shlobj.h>

using namespace KPath;

TEST(KPathWin, InitSysPathFillsExistingFolders) {
    InitSysPath();
    EXPECT_TRUE(FileIO::FileExists(AppExeFilePath)) << AppExeFilePath;
    EXPECT_EQ(AppPath, ExtractFilePath(AppExeFilePath));
    // The references read the globals as `InitSysPath` left them.
    const struct {
        const char* name;
        const std::string& value;
    } folders[] = {
        {"AppPath", AppPath},
        {"TempPath", TempPath},
        {"WindowsPath", WindowsPath},
        {"SystemPath", SystemPath},
        {"systemDisk", systemDisk},
        {"MyDocumentPath", MyDocumentPath},
        {"ProgramFilesPath", ProgramFilesPath},
    };
    for (const auto& folder : folders) {
        ASSERT_FALSE(folder.value.empty()) << folder.name;
        EXPECT_EQ(folder.value.back(), '\\') << folder.name << ": " << folder.value;
        EXPECT_TRUE(FileIO::DirectoryExists(folder.value)) << folder.name << ": " << folder.value;
    }
    // The drive name comes back without a trailing backslash, e.g. "C:", so one is added to match
    // `systemDisk`.
    EXPECT_EQ(systemDisk, GetDiskNameFromPath(WindowsPath) + "\\");
    // The shell folders exist or fall back to the temporary folder.
    for (const std::string* folder :
         {&MyPicturePath, &MyMusicPath, &DesktopPath, &MyVideodPath, &MyDownloadPath}) {
        ASSERT_FALSE(folder->empty());
        EXPECT_EQ(folder->back(), '\\') << *folder;
        EXPECT_TRUE(FileIO::DirectoryExists(*folder)) << *folder;
    }
}

TEST(KPathWin, ShellFolderLookups) {
    InitSysPath();
    // An unknown shell folder name falls back to the temporary folder.
    EXPECT_EQ(GetSpDirByName("No Such Shell Folder"), TempPath);
    const std::string windows = getSpFolder(CSIDL_WINDOWS);
    // The comparison ignores case, since the shell and the path variable may differ in letter
    // case.
    EXPECT_TRUE(kStrings::eq(windows, WindowsPath)) << windows;
    EXPECT_EQ(getSpFolder(0x7FFF), ""); // no such folder id
    EXPECT_EQ(GetTempDir(), TempPath);
}

TEST(KPathWin, EnvironmentExpansion) {
    InitSysPath();
    SetEnvironmentVariableW(L"LUMIVO_TEST_FOLDER", L"  C:\\Some Folder  ");
    // The expanded value has its surrounding spaces trimmed.
    EXPECT_EQ(ExpandEnvirnnmentVariable("%LUMIVO_TEST_FOLDER%"), "C:\\Some Folder");
    EXPECT_EQ(ExpandEnvirnnmentVariable("%SystemRoot%\\"), WindowsPath);
    // An unset variable is left as the literal text.
    EXPECT_EQ(ExpandEnvirnnmentVariable("%LUMIVO_TEST_UNSET%"), "%LUMIVO_TEST_UNSET%");
    EXPECT_EQ(ExpandEnvirnnmentVariable(" plain "), " plain ");
    // Because the expanded name is absolute, the base folder "C:\T\" is ignored.
    EXPECT_EQ(kfullPath("C:\\T\\", "%SystemRoot%\\win.ini"), WindowsPath + "win.ini");
}
