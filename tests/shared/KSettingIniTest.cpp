#include "shared/KSettingIni.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

using KSettingIni::Store;
using namespace std::string_literals;

namespace {

std::string Bytes(const std::string& path) {
    return FileIO::ReadBytes(path).value_or("<missing>");
}

} // namespace

TEST(KSettingIni, SettersDropDefaultsExceptBooleansAndWriteBomCrLf) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "[Root]\r\nThemeGlobleVolume=75\r\nAppTitle=Mine\r\n"));
    Store store(file);
    store.setsetting("Root", "ThemeGlobleVolume", 60, 60);
    store.setsetting("Root", "AppTitle", "Lumivo", "Lumivo");
    store.setsetting("Root", "TranslucentTaskbarStyle", 1, 2);
    store.setsetting("Root", "AutoRun", true, true);
    store.setsetting("Root", "isFirstRun", false, true);
    store.setsetting("Root", "LangName", "zh_CN", "en_US");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Bytes(file), "\xEF\xBB\xBF[Root]\r\nTranslucentTaskbarStyle=1\r\nAutoRun=1\r\nisFirstRun=0\r\n"
                           "LangName=zh_CN\r\n");

    store.setsetting("Root", "ThemeGlobleVolume", 61, 60);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Store(file).getsetting("Root", "ThemeGlobleVolume", 60), 61);
    EXPECT_EQ(Store(file).getsetting("root", "themegloblevolume", ""), "61");
}

// A file another program saved with a second mark, holding a value in quotes of its own: the
// section is found, and setting a value as it was read leaves its line alone.
TEST(KSettingIni, ValuesSetAsTheyWereReadLeaveTheirLines) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "\xEF\xBB\xBF\xEF\xBB\xBF[Root]\r\nAppTitle=\"Mine\"\r\nLangName=en_US\r\n"));
    Store store(file);
    const std::string title = store.getsetting("Root", "AppTitle", "Lumivo");
    EXPECT_EQ(title, "\"Mine\"");
    store.setsetting("Root", "AppTitle", title, "Lumivo");
    store.setsetting("Root", "LangName", "zh_CN", "en_US");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Bytes(file), "\xEF\xBB\xBF[Root]\r\nAppTitle=\"Mine\"\r\nLangName=zh_CN\r\n");
}

TEST(KSettingIni, GettersReadTypesAndFallBackToTheDefault) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    ASSERT_TRUE(
        FileIO::WriteBytesAtomic(file, "[Root]\nMultiMonitorMode=2\nIsDebugMode=1\nMute=true\nVol=x\n"));
    const Store store(file);
    EXPECT_EQ(store.getsetting("Root", "MultiMonitorMode", 0), 2);
    EXPECT_TRUE(store.getsetting("Root", "IsDebugMode", false));
    EXPECT_TRUE(store.getsetting("Root", "Mute", false));
    EXPECT_EQ(store.getsetting("Root", "Vol", 60), 60);
    EXPECT_EQ(store.getsetting("Root", "AppTitle", "Lumivo"), "Lumivo");
    EXPECT_FALSE(store.getsetting("Other", "IsDebugMode", false));
}

// The engine and the designer share settings.ini with different defaults: neither may drop
// what the other wrote.
TEST(KSettingIni, TwoProgramsSavingOneFileKeepEachOthersKeys) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    ASSERT_TRUE(
        FileIO::WriteBytesAtomic(file, "[Root]\r\nisPauseWhenFullscreeApp=1\r\nMultiMonitorMode=0\r\n"));
    Store engine(file);
    Store designer(file);
    // Each reads with its own defaults; a default equal to the stored value removes nothing.
    EXPECT_TRUE(engine.getsetting("Root", "isPauseWhenFullscreeApp", false));
    EXPECT_TRUE(designer.getsetting("Root", "isPauseWhenFullscreeApp", true));
    EXPECT_EQ(engine.getsetting("Root", "MultiMonitorMode", 0), 0);

    engine.setsetting("Monitors", "Monitor0", "Sea\\", "");
    designer.setsetting("Root", "PanelLayoutStyle", 3, 1);
    ASSERT_TRUE(engine.Save());
    ASSERT_TRUE(designer.Save());

    const Store after(file);
    EXPECT_EQ(after.getsetting("Monitors", "Monitor0", ""), "Sea\\");
    EXPECT_EQ(after.getsetting("Root", "PanelLayoutStyle", 1), 3);
    EXPECT_EQ(after.getsetting("Root", "isPauseWhenFullscreeApp", ""), "1");
    EXPECT_EQ(after.getsetting("Root", "MultiMonitorMode", ""), "0");

    // A removal through a setter does reach the file.
    designer.setsetting("Monitors", "Monitor0", "", "");
    ASSERT_TRUE(designer.Save());
    EXPECT_EQ(Store(file).getsetting("Monitors", "Monitor0", "none"), "none");
}

TEST(KSettingIni, GarbageFileGivesDefaultsAndIsKeptBesideWhenReplaced) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    const std::string garbage("\x00\x13\xFF[Root]\x00isFirstRun=0\x7F", 22);
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, garbage));
    Store store(file);
    EXPECT_TRUE(store.getsetting("Root", "isFirstRun", true));
    EXPECT_EQ(store.getsetting("Root", "TranslucentTaskbarStyle", 2), 2);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Bytes(file), garbage);
    EXPECT_FALSE(FileIO::PathExists(file + ".bad"));

    // A real change replaces it with a sound file, and the old bytes stay beside it.
    store.setsetting("Root", "isFirstRun", false, true);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Bytes(file), "\xEF\xBB\xBF[Root]\r\nisFirstRun=0\r\n");
    EXPECT_EQ(Bytes(file + ".bad"), garbage);

    // Another broken file later does not replace the first copy.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, garbage + "2"));
    store.setsetting("Root", "isFirstRun", true, true);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Bytes(file + ".bad"), garbage);
    EXPECT_EQ(Bytes(file + ".bad1"), garbage + "2");
}

// One NUL must not cost the user's language, volume, themes and autorun choice.
TEST(KSettingIni, ANulCostsOnlyItsOwnLine) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    const std::string broken = "\xEF\xBB\xBF[Root]\r\nisFirstRun=0\r\nLangName=de_DE\r\nAutoRun=0\r\n"
                               "ThemeGlobleVolume=30\r\nIsDebugMode=1\0\r\n\r\n[Monitors]\r\n"
                               "Monitor0=Sea\\\r\n\x00\x9C\x01\xFF\xFE\x07"s;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, broken));
    Store store(file);
    EXPECT_FALSE(store.getsetting("Root", "isFirstRun", true));
    EXPECT_EQ(store.getsetting("Root", "LangName", "en"), "de_DE");
    EXPECT_FALSE(store.getsetting("Root", "AutoRun", true));
    EXPECT_EQ(store.getsetting("Root", "ThemeGlobleVolume", 60), 30);
    EXPECT_FALSE(store.getsetting("Root", "IsDebugMode", false)) << "its line held the NUL";
    EXPECT_EQ(store.getsetting("Monitors", "Monitor0", ""), "Sea\\");

    store.setsetting("Root", "MultiMonitorMode", 1, 0);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Bytes(file + ".bad"), broken);
    EXPECT_EQ(Bytes(file),
              "\xEF\xBB\xBF[Root]\r\nisFirstRun=0\r\nLangName=de_DE\r\nAutoRun=0\r\n"
              "ThemeGlobleVolume=30\r\nMultiMonitorMode=1\r\n\r\n[Monitors]\r\nMonitor0=Sea\\\r\n");

    // Single values and the scene store keep such a file beside as well.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, broken));
    ASSERT_TRUE(KSettingIni::WriteIniString(file, "Root", "AutoRun", "1"));
    EXPECT_EQ(Bytes(file + ".bad1"), broken);
    EXPECT_EQ(KSettingIni::ReadIniString(file, "Root", "LangName", ""), "de_DE");
}

// What a key cannot hold is not set, and the other keys are not touched.
TEST(KSettingIni, KeysTheFileCannotHoldAreNotSet) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    Store store(file);
    store.setsetting("Weather", "a", "1", "");
    store.setsetting("Weather", "a=b", "2", "");
    store.setsetting("Weather", "[k", "v]", "");
    store.setsetting("Weather", "City", " Oslo ", "");
    EXPECT_EQ(store.getsetting("Weather", "a", ""), "1");
    ASSERT_TRUE(store.Save());
    const Store again(file);
    EXPECT_EQ(again.getsetting("Weather", "a", ""), "1");
    EXPECT_EQ(again.getsetting("Weather", "City", ""), " Oslo ");
    EXPECT_EQ(Bytes(file), "\xEF\xBB\xBF[Weather]\r\na=1\r\nCity=\" Oslo \"\r\n");
}

TEST(KSettingIni, ProcessStoreSavesAtOnceOnlyWhenAsked) {
    TempFolder temp;
    const std::string file = temp / "settings.ini";
    KSettingIni::Initsetting(file);
    KSettingIni::setsetting("Root", "MultiMonitorMode", 1, 0, false);
    EXPECT_FALSE(FileIO::FileExists(file));
    EXPECT_EQ(KSettingIni::getsetting("Root", "MultiMonitorMode", 0), 1);
    KSettingIni::setsetting("Root", "isFirstRun", false, true, true);
    EXPECT_EQ(Bytes(file), "\xEF\xBB\xBF[Root]\r\nMultiMonitorMode=1\r\nisFirstRun=0\r\n");

    // Reopening from the remembered path (an empty path keeps it) sees the saved values.
    KSettingIni::Initsetting("");
    EXPECT_FALSE(KSettingIni::getsetting("Root", "isFirstRun", true));
}

TEST(KSettingIni, SingleValuesOfAnyIniFile) {
    TempFolder temp;
    const std::string file = temp / "designer.ini";
    EXPECT_EQ(KSettingIni::ReadIniString(file, "ManageAsset", "AutoClose", "1"), "1");
    EXPECT_FALSE(FileIO::PathExists(file)); // reading creates nothing

    ASSERT_TRUE(KSettingIni::WriteIniString(file, "ManageAsset", "AutoClose", "1"));
    EXPECT_EQ(Bytes(file), "\xEF\xBB\xBF[ManageAsset]\r\nAutoClose=1\r\n"); // a default value is written too
    EXPECT_EQ(KSettingIni::ReadIniString(file, "manageasset", "autoclose", "x"), "1");
    EXPECT_EQ(KSettingIni::ReadIniString(file, "ManageAsset", "Other", "x"), "x");

    // Other sections, keys and comments stay.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "; kept\r\n[A]\r\nk=v\r\n[ManageAsset]\r\nAutoClose=1\r\n"));
    ASSERT_TRUE(KSettingIni::WriteIniString(file, "ManageAsset", "AutoClose", "0"));
    EXPECT_EQ(KSettingIni::ReadIniString(file, "ManageAsset", "AutoClose", "x"), "0");
    EXPECT_EQ(KSettingIni::ReadIniString(file, "A", "k", "x"), "v");
    EXPECT_TRUE(Bytes(file).starts_with("\xEF\xBB\xBF; kept\r\n"));
}

TEST(KSettingIni, SingleValueWritesLeaveAFileTheyCannotReadAlone) {
    TempFolder temp;
    // A folder in the file's place cannot be read as text; nothing is written over it.
    const std::string folder = temp / "taken.ini";
    ASSERT_TRUE(FileIO::CreateDirectoryTree(folder));
    EXPECT_FALSE(KSettingIni::WriteIniString(folder, "S", "k", "v"));
    EXPECT_TRUE(FileIO::DirectoryExists(folder));
    EXPECT_EQ(KSettingIni::ReadIniString(folder, "S", "k", "def"), "def");
    EXPECT_FALSE(KSettingIni::WriteIniString("", "S", "k", "v"));
}
