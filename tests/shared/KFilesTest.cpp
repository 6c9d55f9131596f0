/*
 * Checks KFiles in two parts. One table-driven test covers the pure path-string rules. The rest
 * work on disk in a TempFolder, whose / operator yields path strings: picking a free file or
 * folder name, deciding whether a folder path may be removed, building a folder's monitor key, and
 * CopyDirFiles. TreeOf reads a tree back as sorted relative-path=content lines, so a whole copy
 * compares in one assertion. Write creates a file with its parent folders; Touch creates a file.
 */
#include "shared/KFiles.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace KFiles;

namespace {

struct NameCase {
    const char* input;
    const char* expected;
};

// Creates or truncates the file with one byte, enough for it to exist as a file.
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

// For an existing folder, the whole last component is its name, dot included, and a trailing
// separator is ignored.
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
    // Forward slashes and one trailing separator are accepted. Roots, relative paths, doubled
    // separators and wildcards are refused, and so is any "." or ".." component, even
    // "C:\Themes\." whose folder would otherwise qualify.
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
    // Blanks and tabs are trimmed and letters lowered, the non-ASCII one too, so different
    // spellings of one folder share a key; text of only blanks gives an empty key.
    EXPECT_EQ(DirMonitorKey("  C:\\Th\xC3\x88mes\\Sea \t"), "c:\\th\xC3\xA8mes\\sea");
    EXPECT_EQ(DirMonitorKey("   "), "");
}

TEST(KFiles, NoOverlapDirNameCountsOnlyFolders) {
    TempFolder folder;
    // Numbers are appended without parentheses, starting at 1. A trailing separator on the parent
    // changes nothing.
    EXPECT_EQ(GetNoOverlapDirName(folder.path(), "new"), "new");
    std::filesystem::create_directory(std::filesystem::path(folder / "new"));
    EXPECT_EQ(GetNoOverlapDirName(folder.path(), "new"), "new1");
    std::filesystem::create_directory(std::filesystem::path(folder / "new1"));
    EXPECT_EQ(GetNoOverlapDirName(folder.path() + std::string(1, std::filesystem::path::preferred_separator),
                                  "new"),
              "new2");
    Touch(folder / "new2"); // a file of that name is no folder
    EXPECT_EQ(GetNoOverlapDirName(folder.path(), "new"), "new2");
}

namespace {

// Every file below the folder as "relative/path=content", sorted.
std::vector<std::string> TreeOf(const std::string& folder) {
    // Only regular files are listed, so empty folders never show. generic_string gives '/'
    // separators on every platform, so the expectations are written once.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(folder))) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files.push_back(
            std::filesystem::relative(entry.path(), std::filesystem::path(folder)).generic_string() + "=" +
            content);
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Write(const std::string& path, std::string_view content) {
    // Parent folders are made first so a nested path is written in one call. Binary mode keeps the
    // content byte for byte.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(std::filesystem::path(path), std::ios::binary) << content;
}

} // namespace

TEST(KFiles, CopyDirFilesCopiesTheTreeOverwriting) {
    TempFolder folder;
    Write(folder / "asset/item.json", "{}");
    Write(folder / "asset/img/a.png", "png");
    Write(folder / "asset/img/deep/b.txt", "b");
    Write(folder / "copy/item.json", "old");
    Write(folder / "copy/extra.txt", "stays");

    // The existing copy/item.json is overwritten, while extra.txt, absent from the source, is left
    // alone.
    EXPECT_TRUE(CopyDirFiles(folder / "asset", folder / "copy", true));
    EXPECT_EQ(TreeOf(folder / "copy"), (std::vector<std::string>{"extra.txt=stays", "img/a.png=png",
                                                                 "img/deep/b.txt=b", "item.json={}"}));

    // Without sub-folders only the files at the top are copied, into a folder made on the way.
    EXPECT_TRUE(CopyDirFiles(folder / "asset", folder / "flat/new", false));
    EXPECT_EQ(TreeOf(folder / "flat/new"), (std::vector<std::string>{"item.json={}"}));
}

TEST(KFiles, CopyDirFilesRefusesToCopyIntoItselfAndReportsFailures) {
    TempFolder folder;
    Write(folder / "asset/item.json", "{}");
    // A destination inside or equal to the source is refused, also when spelled with ".." or a
    // trailing separator, and nothing is created. A missing or empty source fails too.
    EXPECT_FALSE(CopyDirFiles(folder / "asset", folder / "asset/inner", true)); // would copy the copy
    EXPECT_FALSE(FileIO::PathExists(folder / "asset/inner"));
    EXPECT_FALSE(CopyDirFiles(folder / "asset", folder / "asset", false));
    EXPECT_FALSE(CopyDirFiles(folder / "asset", folder / "asset/../asset/", true));
    EXPECT_FALSE(CopyDirFiles(folder / "missing", folder / "copy", true));
    EXPECT_FALSE(CopyDirFiles("", folder / "copy", true));
    // A file where the copy's sub-folder must go: that part fails, the rest is copied.
    Write(folder / "asset/sub/x.txt", "x");
    Write(folder / "copy/sub", "a file");
    // copy/sub is a file, so asset/sub cannot be copied there. The call reports false, yet
    // item.json still arrives.
    EXPECT_FALSE(CopyDirFiles(folder / "asset", folder / "copy", true));
    EXPECT_EQ(TreeOf(folder / "copy"), (std::vector<std::string>{"item.json={}", "sub=a file"}));
}

TEST(KFiles, CopyDirFilesDoesNotWalkIntoLinkedFolders) {
    TempFolder folder;
    Write(folder / "asset/item.json", "{}");
    Write(folder / "elsewhere/secret.txt", "s");
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::filesystem::path(folder / "elsewhere"),
                                              std::filesystem::path(folder / "asset/link"), ec);
    // The system may refuse to make a folder link; the test is then skipped rather than failed.
    if (ec)
        GTEST_SKIP() << "no folder links here: " << ec.message();
    EXPECT_TRUE(CopyDirFiles(folder / "asset", folder / "copy", true));
    // The link's target holds secret.txt, which must not reach the copy.
    EXPECT_EQ(TreeOf(folder / "copy"), (std::vector<std::string>{"item.json={}"}));
}
