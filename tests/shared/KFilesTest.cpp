#include "KFiles.h"

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace KFiles;

namespace {

struct NameCase {
    const char* input;
    const char* expected;
};

void Touch(const std::string& path) {
    std::ofstream(std::filesystem::path(path)) << "x";
}

} // namespace

TEST(KFiles, NameRules) {
    const struct {
        std::string (*function)(std::string_view);
        const char* name;
        std::vector<NameCase> cases;
    } tables[] = {
        {GetFilePathNoExt,
         "GetFilePathNoExt",
         {{"C:\\x\\a.png", "C:\\x\\a"},
          {"C:\\x.d\\a", "C:\\x.d\\a"},
          {"a.tar.gz", "a.tar"},
          {"noext", "noext"}}},
        {KMakeKeywords,
         "KMakeKeywords",
         {{"dark (night) city", "dark,night,city"},
          {"a:*?<>b", "a,,b"}, // five separators reduce to two commas
          {" lead/trail ", ",lead,trail,"},
          {"a\\b|c\"d", "a,b,c,d"}}},
        {AdjustValidFileName,
         "AdjustValidFileName",
         {{"a/b:c?", "a_bc"}, {"x\\y*\"<>|z", "x_yz"}, {"plain name", "plain name"}}},
        {KMakeFileName, "KMakeFileName", {{"My Theme 1", "My_Theme_1"}, {"a/b c?", "a_b_c"}}},
        {ExtractURLFileName,
         "ExtractURLFileName",
         {{"d.php?id=3&fn=pack.zip", "pack.zip"},
          {"a/b/c.zip", "c.zip"},
          {"noslash", "noslash"},
          {"http://h/d.php?x=1&fn=a/b.zip", "a/b.zip"}}},
        {ExtractFileNameByFXG, "ExtractFileNameByFXG", {{"http://h/a/b.fxg", "b.fxg"}, {"b.fxg", "b.fxg"}}},
        {ExtractFolderName,
         "ExtractFolderName",
         {{"C:\\T\\A\\x.png", "A"}, {"c:\\", "C"}, {"d:", "D"}, {"C:\\x.png", ""}, {"", ""}}},
        {ExtractFileNameNoExt,
         "ExtractFileNameNoExt",
         {{"C:\\Games\\", "Games"},
          {"C:\\a\\b.txt", "b"},
          {"e:\\", "E"},
          {" HTTP://www.host.com/page/ ", "host.com/page"},
          {"http://host.com/", "host.com"},
          {"ftp://www.host.com\\", "host.com"},
          {"ftp://host.com/x", "host.com/x"},
          {"name.tar.gz", "name.tar"}}},
    };
    for (const auto& table : tables) {
        for (const auto& c : table.cases)
            EXPECT_EQ(table.function(c.input), c.expected) << table.name << "(" << c.input << ")";
    }
}

TEST(KFiles, ExtractFolderNameOfAnExistingFolderIsItsOwnName) {
    TempFolder folder;
    const std::string theme = folder / "Theme.v2";
    std::filesystem::create_directory(std::filesystem::path(theme));
    EXPECT_EQ(ExtractFolderName(theme), "Theme.v2");
    EXPECT_EQ(ExtractFolderName(theme + std::string(1, std::filesystem::path::preferred_separator)),
              "Theme.v2");
}

TEST(KFiles, NoOverlapFilenameTakesTheSmallestFreeNumber) {
    TempFolder folder;
    const std::string file = folder / "a.png";
    EXPECT_EQ(GetNoOverlapFilename(file), file);

    Touch(file);
    Touch(folder / "a(1).png");
    EXPECT_EQ(GetNoOverlapFilename(file), folder / "a(2).png");
    EXPECT_EQ(GetUnqFilename(file), folder / "a(2).png");

    // Only files count: a folder of the candidate name is no obstacle.
    std::filesystem::create_directory(std::filesystem::path(folder / "a(2).png"));
    EXPECT_EQ(GetNoOverlapFilename(file), folder / "a(2).png");
}

// Only folders strictly inside a drive or a share may be recycled or moved away.
TEST(KFiles, RemovableFolderPaths) {
    const struct {
        const char* path;
        bool removable;
    } cases[] = {
        {"C:\\Themes\\Sea", true},
        {"C:\\Themes\\Sea\\", true},
        {"c:/Themes/Sea", true},
        {"\\\\server\\share\\Themes", true},
        {"", false},
        {"   ", false},
        {"Sea", false},
        {"Themes\\Sea", false},
        {"\\Themes\\Sea", false}, // the current drive's root
        {"C:\\", false},
        {"C:", false},
        {"C:\\\\", false},
        {"C:Themes", false},
        {"\\\\server\\share", false},
        {"\\\\server\\share\\", false},
        {"\\\\server", false},
        {"C:\\Themes\\..", false},
        {"C:\\Themes\\Sea\\..\\..", false},
        {"C:\\Themes\\.", false},
        {"C:\\Themes\\... ", false},
        {"C:\\Themes\\*", false},
        {"C:\\Themes\\Se?", false},
        {"..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRemovableFolderPath(c.path), c.removable) << c.path;
}

TEST(KFiles, MonitorKeyIgnoresCaseAndBlanks) {
    EXPECT_EQ(DirMonitorKey("  C:\\Th\xC3\x88mes\\Sea \t"), "c:\\th\xC3\xA8mes\\sea");
    EXPECT_EQ(DirMonitorKey("   "), "");
}
