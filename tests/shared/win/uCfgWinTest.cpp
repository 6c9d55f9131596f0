/*
 * Runs the engine start-up in uCfg::InitAppVar against a temporary tree and the current user's
 * registry. The KPath globals are pointed into the temporary folder and a settings.ini is written
 * there. The test then checks the created data folders, the values read back, the monitor theme
 * paths, the string resource path and the autorun value under the Run key. A second start, after
 * AutoRun is set to false, must remove that value.
 */
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "shared/uCfg.h"
#include "shared/win/KRegistry.h"
#include "base/win/WideText.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Reads the value as REG_SZ into a buffer of 1024 wide characters. It returns nullopt when the
// value is absent or the read fails, so EXPECT_FALSE(RunValue()) means no value was read.
std::optional<std::wstring> RunValue() {
    wchar_t data[1024] = {};
    DWORD bytes = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Lumivo", RRF_RT_REG_SZ, nullptr, data, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

} // namespace

// The engine's whole start-up against real folders and the prefix's registry.
TEST(uCfgWin, EngineStartUpCreatesFoldersReadsSettingsAndSetsAutorun) {
    TempFolder temp;
    // These globals must be set before InitAppVar, which derives the data folder and the exe path
    // used for autorun from them.
    KPath::AppPath = FileIO::WithTrailingDelimiter(temp / "Program Files/Lumivo");
    KPath::AppExeFilePath = KPath::AppPath + "Lumivo.exe";
    KPath::MyDocumentPath = FileIO::WithTrailingDelimiter(temp / "Documents");
    const std::string data = KPath::MyDocumentPath + "Lumivo\\";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        data + "settings.ini", "[Root]\r\nisFirstRun=0\r\nTranslucentTaskbarStyle=0\r\nIsDebugMode=1\r\n"
                               "[Monitors]\r\nMonitor2=Sea\\\r\n"));
    ASSERT_TRUE(FileIO::CreateDirectoryTree(data + "Themes\\Sea"));

    uCfg::InitAppVar(uCfg::Program::Engine);
    EXPECT_EQ(uCfg::AppDataPath, data);
    for (const char* folder : {"Themes", "Data", "Cache"})
        EXPECT_TRUE(FileIO::DirectoryExists(data + folder)) << folder;
    EXPECT_FALSE(uCfg::isFirstRun);
    EXPECT_EQ(uCfg::AppTitle, "Lumivo");
    EXPECT_EQ(uCfg::TranslucentTaskbarStyle, 0);
    EXPECT_TRUE(uCfg::G_IsDebugMode);
    EXPECT_FALSE(uCfg::isPauseWhenFullscreeApp);
    // The "Monitor2=Sea\" line fills entry 2 with the path joined under the data folder's Themes
    // folder.
    EXPECT_EQ(uCfg::MonitorThemeArray[2].path, data + "Themes\\Sea\\");
    // No line names monitor 0, so its path stays empty.
    EXPECT_EQ(uCfg::MonitorThemeArray[0].path, "");
    EXPECT_EQ(uCfg::G_StringResPath, KPath::AppPath + "Designer\\Res\\Strings\\strings.json");
    // The expected data is built from the same exe path with an empty second argument.
    EXPECT_EQ(RunValue(), Win::KRegistry::AutoRunData(Win::toWide(KPath::AppExeFilePath), L""));

    // Switching autorun off in the preferences removes the value at the next start.
    KSettingIni::setsetting("Root", "AutoRun", false, true, true);
    uCfg::InitAppVar(uCfg::Program::Engine);
    EXPECT_FALSE(uCfg::isAutoRun);
    EXPECT_FALSE(RunValue());
}
