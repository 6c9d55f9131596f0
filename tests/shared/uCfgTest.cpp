/*
 * Tests uCfg's start-up state: where its folders go for each program, how monitor theme keys in
 * settings.ini resolve to theme folders, titles and background kinds, and how they are saved back.
 * The fixture points the program and Documents folders at a temporary folder and creates AppData
 * beside the program, which selects the portable layout. Start follows the start-up order: paths
 * first, since the settings file lives under AppDataPath, then the settings file, then the
 * first-run flag, then the monitor table. All of this is global state shared between tests, so
 * each test sets it up again.
 */
#include "shared/uCfg.h"

#include "shared/FileIO.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "shared/ThemeProject.h"
#include "tests/shared/TempFolder.h"
#include "shared/TextCase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Expected paths are built with the platform's own delimiter, so the same tests hold on either
// separator.
const char D = FileIO::PathDelimiter();

// An unreadable file gives a marker text that no expected content matches.
std::string Bytes(const std::string& path) {
    return FileIO::ReadBytes(path).value_or("<missing>");
}

// A program folder with the portable "AppData" layout, Documents elsewhere.
class uCfgTest : public ::testing::Test {
protected:
    // An AppData folder beside the program selects the portable layout. The first test removes it
    // to show the Designer then falls back to Documents.
    void SetUp() override {
        KPath::AppPath = FileIO::WithTrailingDelimiter(temp / "app");
        KPath::MyDocumentPath = FileIO::WithTrailingDelimiter(temp / "docs");
        FileIO::CreateDirectoryTree(temp / "app/AppData");
    }
    // The chosen program is global, so a test that starts as the Designer would otherwise leak
    // that choice into later tests.
    void TearDown() override { uCfg::G_Program = uCfg::Program::Engine; }

    // Folders, settings.ini with the given content, then the monitor table as at start-up.
    void Start(const std::string& settings, bool firstRun) {
        uCfg::InitPath(uCfg::Program::Engine);
        // An empty text writes nothing and leaves the settings file as it is.
        if (!settings.empty()) {
            ASSERT_TRUE(FileIO::WriteBytesAtomic(SettingsFile(), settings));
        }
        KSettingIni::Initsetting(SettingsFile());
        // The flag must be set before the monitor table is built, because a first run fills
        // monitor 0 with the Default theme.
        uCfg::isFirstRun = firstRun;
        uCfg::InitAllMonitorThemeData();
    }
    std::string SettingsFile() const { return uCfg::AppDataPath + "settings.ini"; }
    // Creates a folder under the themes folder and writes theme.json only when content is given.
    // It returns the folder with a trailing delimiter, as the readers report it.
    std::string Theme(const std::string& name, const std::string& themeJson) {
        const std::string folder = uCfg::ThemesPath + name + D;
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        if (!themeJson.empty()) {
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json", themeJson));
        }
        return folder;
    }

    TempFolder temp;
};

} // namespace

// A later part removes AppData and starts as the Designer, to show where each layout's folders go.
TEST_F(uCfgTest, PortableLayoutLivesBesideTheProgram) {
    uCfg::InitPath(uCfg::Program::Engine);
    const std::string app = KPath::AppPath;
    EXPECT_EQ(uCfg::AppDataPath, app + "AppData" + D);
    EXPECT_EQ(uCfg::ThemesPath, app + "AppData" + D + "Themes" + D);
    EXPECT_EQ(uCfg::LibPath, app + "Res" + D + "Lib" + D);
    EXPECT_EQ(KPath::ResPath, app + "Res" + D);
    EXPECT_EQ(uCfg::DesignerResStringPath, app + "Designer" + D + "Res" + D + "Strings" + D);
    EXPECT_EQ(KLang::LangPath, app + "Lang" + D);
    for (const std::string* folder :
         {&uCfg::AppDataPath, &uCfg::ThemesPath, &uCfg::DataPath, &uCfg::CachePath})
        EXPECT_TRUE(FileIO::DirectoryExists(*folder)) << *folder;
    // The packaged folder is only named, never created.
    EXPECT_FALSE(FileIO::DirectoryExists(uCfg::PackagedPath));

    // Without AppData beside the program, the Designer keeps its data in Documents and its
    // languages under Designer.
    std::filesystem::remove_all(std::filesystem::path(std::u8string(app.begin(), app.end())) / "AppData");
    uCfg::InitPath(uCfg::Program::Designer);
    EXPECT_EQ(uCfg::AppDataPath, KPath::MyDocumentPath + "Tessary" + D);
    EXPECT_TRUE(FileIO::DirectoryExists(uCfg::AssetsPath));
    EXPECT_EQ(KLang::LangPath, app + "Designer" + D + "Lang" + D);
}

// On a first run with no settings, only monitor 0 gets the Default theme. Its title comes from
// information.name and its kind is "lmv". Every other monitor stays empty but keeps its own index.
TEST_F(uCfgTest, FirstRunPlaysDefaultOnMonitorZeroOnly) {
    uCfg::InitPath(uCfg::Program::Engine);
    const std::string def = Theme("Default", "{\"information\": {\"name\": \"Default Theme\"}}");
    Start("", true);
    EXPECT_EQ(uCfg::MonitorThemeArray[0].path, def);
    EXPECT_EQ(uCfg::MonitorThemeArray[0].title, "Default Theme");
    EXPECT_EQ(uCfg::MonitorThemeArray[0].kind, "lmv");
    for (int i = 1; i < uCfg::kMonitorCount; ++i) {
        EXPECT_EQ(uCfg::MonitorThemeArray[i].path, "") << i;
        EXPECT_EQ(uCfg::MonitorThemeArray[i].monitorIndex, i);
    }
}

// "Local" exists only under the temporary current directory, so it must stay unresolved.
TEST_F(uCfgTest, MonitorKeysResolveBelowThemesOrAsAbsoluteFoldersNeverFromTheCurrentDirectory) {
    uCfg::InitPath(uCfg::Program::Engine);
    const std::string def =
        Theme("Default", "\xEF\xBB\xBF{\"information\": {\"name\": \"Calm\", "
                         "\"backgroundKind\": \"video\", \"backgroundSrc\": \"bg.mp4\"}}");
    const std::string sea = temp / "Walls/Sea";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(sea + D + "theme.json", "{ not json"));
    ASSERT_TRUE(FileIO::CreateDirectoryTree(temp / "cwd/Local"));
    const auto oldCurrent = std::filesystem::current_path();
    const std::string cwd = temp / "cwd";
    // The current directory moves into the temporary tree only while the table is built. It is
    // restored before any check.
    std::filesystem::current_path(std::filesystem::path(std::u8string(cwd.begin(), cwd.end())));

    // Monitor1's absolute folder is padded with spaces, which are trimmed. "Nowhere" exists
    // nowhere.
    Start("[Monitors]\nMonitor0=Default" + std::string(1, D) + "\nMonitor1= " + sea +
              " \nMonitor2=Nowhere\nMonitor3=Local\n",
          false);
    std::filesystem::current_path(oldCurrent);

    const auto& m = uCfg::MonitorThemeArray;
    EXPECT_EQ(m[0].path, def);
    EXPECT_EQ(m[0].title, "Calm");
    EXPECT_EQ(m[0].backgroundKind, "video");
    // The background source becomes a full path ending in the name from theme.json, not the bare
    // name.
    EXPECT_NE(m[0].backgroundSrc, "bg.mp4");
    EXPECT_TRUE(m[0].backgroundSrc.ends_with("bg.mp4")) << m[0].backgroundSrc;
    // theme.json that does not parse: the folder's name and the default background kind.
    EXPECT_EQ(m[1].path, sea + D);
    EXPECT_EQ(m[1].title, "Sea");
    EXPECT_EQ(m[1].kind, "lmv");
    EXPECT_EQ(m[1].backgroundKind, "image");
    EXPECT_EQ(m[1].backgroundSrc, "");
    for (int i : {2, 3}) {
        EXPECT_EQ(m[i].path, "") << i;
        EXPECT_EQ(m[i].title, "") << i;
        EXPECT_EQ(m[i].monitorIndex, i);
    }
}

// The Root section and its CRLF lines are kept. The Monitors section is rewritten with only the
// non-empty monitors, so Monitor5=Old disappears.
TEST_F(uCfgTest, SaveStoresThemeFoldersRelativeAndDropsEmptyMonitors) {
    uCfg::InitPath(uCfg::Program::Engine);
    const std::string sea = FileIO::WithTrailingDelimiter(temp / "Walls/Sea");
    Start("[Root]\r\nisPauseWhenFullscreeApp=1\r\n\r\n[Monitors]\r\nMonitor5=Old\r\n", false);
    uCfg::MonitorThemeArray[0].path = uCfg::ThemesPath + "Default" + D;
    uCfg::MonitorThemeArray[1].path = sea;
    // A themes path in lower case still saves as a relative name, so the prefix match ignores
    // ASCII case.
    uCfg::MonitorThemeArray[2].path = TextCase::AsciiLower(uCfg::ThemesPath) + "Sky" + D;
    uCfg::SaveAllMonitorTheme();
    const std::string d(1, D);
    // The saved file begins with three extra bytes before the first section, which the input did
    // not have.
    EXPECT_EQ(Bytes(SettingsFile()), "\xEF\xBB\xBF[Root]\r\nisPauseWhenFullscreeApp=1\r\n\r\n[Monitors]\r\n"
                                     "Monitor0=Default" +
                                         d + "\r\nMonitor1=" + sea + "\r\nMonitor2=Sky" + d + "\r\n");
}

// Names are trimmed and looked up under the themes folder, and absolute folders gain a delimiter.
// An unknown name comes back trimmed but unresolved, and blank text gives an empty path.
TEST_F(uCfgTest, ThemeLookupByNameOrFolder) {
    uCfg::InitPath(uCfg::Program::Engine);
    const std::string def = Theme("Default", "");
    const std::string sea = temp / "Walls/Sea";
    ASSERT_TRUE(FileIO::CreateDirectoryTree(sea));
    EXPECT_EQ(uCfg::getThemeFullPath(" Default "), def);
    EXPECT_EQ(uCfg::getThemeFullPath(sea), sea + D);
    EXPECT_EQ(uCfg::getThemeFullPath(" Nowhere "), "Nowhere");
    EXPECT_EQ(uCfg::getThemeFullPath("  "), "");

    // Without theme.json the title is the folder's name and the background kind is "image". An
    // unknown name gives an empty path and kind.
    const uCfg::TMonitorThemeData data = uCfg::getThemeDataFromPath("Default");
    EXPECT_EQ(data.path, def);
    EXPECT_EQ(data.title, "Default");
    EXPECT_EQ(data.backgroundKind, "image");
    EXPECT_EQ(uCfg::getThemeDataFromPath("Nowhere").path, "");
    EXPECT_EQ(uCfg::getThemeDataFromPath("Nowhere").kind, "");
}

// Theme texts arrive by command and from settings.ini as Windows texts; a relative one must stay
// strictly below the themes folder.
TEST(uCfgThemeFolder, RelativeTextsResolveStrictlyBelowTheThemesFolder) {
    // A relative themes folder is enough, because ThemeFolderOfText works on text alone.
    const std::string themes = std::string("themes") + D;
    const std::string absolute = D == '\\' ? "D:\\Walls\\Sea" : "/walls/sea";
    struct Case {
        std::string text;
        std::optional<std::string> folder;
    };
    // Both slash and backslash separate parts, repeated separators collapse, and "." and ".."
    // resolve before the check. The result must lie strictly below the themes folder. A trailing
    // dot or space in a part, a drive prefix or any colon refuses the text.
    const Case cases[] = {
        {"Default", themes + "Default" + D},
        {" Default\\ ", themes + "Default" + D},
        {"Sub/Sea", themes + "Sub" + D + "Sea" + D},
        {"Sub\\..\\Sea", themes + "Sea" + D},
        {".\\Sea\\.\\", themes + "Sea" + D},
        {"Sea\\\\Deep", themes + "Sea" + D + "Deep" + D},
        {"..\\..\\Quellon", std::nullopt},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"Default\\..\\..\\..", std::nullopt},
        {"Default\\..", std::nullopt}, // the themes folder itself
        {"Default/../../Themes/Sea", std::nullopt},
        {"...", std::nullopt}, // Windows reads it as the folder itself
        {"Sea.", std::nullopt},
        {"Sea \\x", std::nullopt},
        {"C:Sea", std::nullopt},
        {"Sea:stream", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {absolute, absolute + D}, // absolute folders are the user's choice
    };
    for (const Case& c : cases)
        EXPECT_EQ(uCfg::ThemeFolderOfText(themes, c.text), c.folder) << c.text;
    EXPECT_EQ(uCfg::ThemeFolderOfText("", "Default"), std::nullopt) << "no themes folder yet";
}

// Texts that resolve to the themes folder or above leave a monitor empty. "Default/." still
// resolves to Default.
TEST_F(uCfgTest, ATextLeavingTheThemesFolderNamesNoTheme) {
    uCfg::InitPath(uCfg::Program::Engine);
    Theme("Default", "");
    Start("[Monitors]\nMonitor0=..\nMonitor1=Default" + std::string(1, D) + ".." + D + ".." +
              "\nMonitor2=.\nMonitor3=Default" + D + "." + "\n",
          false);
    for (int i : {0, 1, 2})
        EXPECT_EQ(uCfg::MonitorThemeArray[i].path, "") << i;
    EXPECT_EQ(uCfg::MonitorThemeArray[3].path, uCfg::ThemesPath + "Default" + D);
    for (const char* text : {"..", ".", "Default/../..", "Default/.."}) {
        EXPECT_EQ(uCfg::ExistingThemeFolder(text), std::nullopt) << text;
        // For these texts getThemeFullPath hands the text back unchanged, and the data lookup
        // gives no path.
        EXPECT_EQ(uCfg::getThemeFullPath(text), text);
        EXPECT_EQ(uCfg::getThemeDataFromPath(text).path, "") << text;
    }
}

// theme.json is read through the reader that refuses trees too deep to copy or walk, and files
// larger than a theme's description can be.
TEST_F(uCfgTest, ADeeplyNestedOrHugeThemeJsonReadsAsUnreadable) {
    uCfg::InitPath(uCfg::Program::Engine);
    // 200000 nested arrays nest far deeper than a theme description needs.
    const int depth = 200000;
    Theme("Deep", "{\"information\": {\"name\": \"Deep one\", \"x\": " + std::string(depth, '[') +
                      std::string(depth, ']') + "}}");
    // Padding of the full size limit on top of a valid description pushes the file past
    // ThemeProject::kMaxDescriptorBytes.
    Theme("Huge", "{\"information\": {\"name\": \"Huge one\"}}" +
                      std::string(ThemeProject::kMaxDescriptorBytes, ' '));
    // Both files fall back as if unreadable: the folder name as title and "image" as background
    // kind.
    for (const std::string name : {"Deep", "Huge"}) {
        const uCfg::TMonitorThemeData data = uCfg::getThemeDataFromPath(name);
        EXPECT_EQ(data.path, uCfg::ThemesPath + name + D);
        EXPECT_EQ(data.title, name);
        EXPECT_EQ(data.backgroundKind, "image");
    }
}

// The designer's start-up (the engine's runs under Wine, where it also sets the autorun value).
TEST_F(uCfgTest, DesignerStartUpReadsItsOwnDefaultsAndLeavesTheFileAlone) {
    // With AppData removed, the Designer's data folder is Documents/Tessary, so its settings and
    // themes are written there.
    const std::string docs = KPath::MyDocumentPath + "Tessary" + D;
    const std::string settings =
        "[Root]\r\nisFirstRun=0\r\nLangName=de\r\nPanelLayoutStyle=3\r\nIsDebugMode=1\r\n"
        "[Monitors]\r\nMonitor0=Default\r\n";
    std::filesystem::remove_all(
        std::filesystem::path(std::u8string(KPath::AppPath.begin(), KPath::AppPath.end())) / "AppData");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(docs + "settings.ini", settings));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(docs + "Themes" + D + "Default" + D + "theme.json",
                                         "{\"information\": {\"name\": \"Mine\"}}"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(KPath::AppPath + "Designer" + D + "Lang" + D + "de.txt",
                                         "[Lang]\r\nLangName=Deutsch\r\n"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(KPath::AppPath + "steam_appid.txt", " 480 \r\n"));
    // The file says IsDebugMode=1, yet the flag must stay false.
    uCfg::G_IsDebugMode = false;

    uCfg::InitAppVar(uCfg::Program::Designer);
    EXPECT_EQ(uCfg::AppDataPath, docs);
    EXPECT_FALSE(uCfg::isFirstRun);
    EXPECT_EQ(uCfg::AppTitle, "Tessary");
    EXPECT_EQ(KLang::LangName, "de");
    EXPECT_EQ(KLang::langnameflag, "Deutsch");
    // The pause and taskbar settings are absent from the file, so these checks show their start-up
    // defaults.
    EXPECT_TRUE(uCfg::isPauseWhenFullscreeApp);
    EXPECT_EQ(uCfg::TranslucentTaskbarStyle, 1);
    EXPECT_EQ(uCfg::PanelLayoutStyle, 3);
    EXPECT_FALSE(uCfg::G_IsDebugMode);
    EXPECT_EQ(uCfg::MonitorThemeArray[0].title, "Mine");
    // The Designer reports kind "qeu" where the Engine reports "lmv".
    EXPECT_EQ(uCfg::MonitorThemeArray[0].kind, "qeu");
    // The app id text is trimmed of spaces and its line break.
    EXPECT_EQ(uCfg::G_SteamAppID, "480");
    EXPECT_EQ(uCfg::G_StringResPath, uCfg::DesignerResStringPath + "strings.json");
    // Start-up leaves the settings file byte for byte as written.
    EXPECT_EQ(Bytes(docs + "settings.ini"), settings);
    // The language file path is global, so it is cleared to keep the Designer's language file out
    // of later tests.
    KLang::LangIniFilePath.clear();
}
