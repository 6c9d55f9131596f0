/*
 * Tests KPath's Windows-style path helpers against fixed drive, share and URL strings. The fixture
 * saves and restores the AppPath and curRootPath globals. It pins AppPath to a fixed folder and
 * clears the project root, so results do not depend on where or how the tests run.
 */
#include "shared/KPath.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace KPath;

namespace {

// Overwrites any existing value on both platforms, so reruns in one process see the new value.
void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

// Keeps the folder globals the tests change.
class KPathTest : public testing::Test {
protected:
    void SetUp() override {
        m_appPath = AppPath;
        m_root = curRootPath;
        AppPath = "C:\\App\\";
        curRootPath.clear();
    }
    void TearDown() override {
        AppPath = m_appPath;
        curRootPath = m_root;
    }

private:
    std::string m_appPath;
    std::string m_root;
};

struct PathCase {
    const char* base;
    const char* path;
    const char* expected;
};

} // namespace

// A base without a trailing backslash still counts as a folder here, and '..' stops at the drive
// or share root. Drive, UNC and URL paths come back unchanged, as does any path when the base is
// empty or the path is blank.
TEST_F(KPathTest, AbsolutePathCombinesAndResolvesDots) {
    const PathCase cases[] = {
        {"C:\\T\\A\\", "img\\x.png", "C:\\T\\A\\img\\x.png"},
        {"C:\\T\\A", "img\\x.png", "C:\\T\\A\\img\\x.png"},
        {"C:\\T\\A\\", "..\\B\\x.png", "C:\\T\\B\\x.png"},
        {"C:\\T\\A\\", ".\\x.png", "C:\\T\\A\\x.png"},
        {"C:\\T\\A\\", "img/sub/../x.png", "C:\\T\\A\\img\\x.png"},
        {"C:\\T\\A\\", "..\\..\\..\\..\\x", "C:\\x"},              // never above the drive root
        {"\\\\srv\\share\\T\\", "..\\..\\x", "\\\\srv\\share\\x"}, // nor above the share
        {"C:\\T\\A\\", "\\Windows\\x", "C:\\Windows\\x"},          // root-relative: the base's drive
        {"C:\\T\\A\\", "sub\\", "C:\\T\\A\\sub\\"},
        {"C:\\T\\A\\", "sub\\..", "C:\\T\\A"},
        {"C:\\T\\A\\", "D:\\other.png", "D:\\other.png"},
        {"C:\\T\\A\\", "http://host/x.png", "http://host/x.png"},
        {"C:\\T\\A\\", "\\\\srv\\share\\x", "\\\\srv\\share\\x"},
        {"", "img\\x.png", "img\\x.png"},
        {"C:\\T\\", "  ", "  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetAbsolutePath(c.base, c.path), c.expected) << c.base << " + " << c.path;
}

// The path is made relative only when the base is a prefix of it, compared ignoring case,
// including bytes outside ASCII; otherwise it comes back unchanged. Unlike GetAbsolutePath, a base
// without a trailing backslash is treated as a file, so its folder becomes the base.
TEST_F(KPathTest, RelativePathOnlyBelowTheBase) {
    const PathCase cases[] = {
        {"C:\\T\\A\\", "C:\\T\\A\\img\\x.png", "img\\x.png"},
        {"c:\\t\\a\\", "C:\\T\\A\\Img\\x.png", "Img\\x.png"},
        {"C:\\Th\xC3\xA8mes\\\xC3\x84\\", "c:\\th\xC3\xA8mes\\\xC3\xA4\\x.png", "x.png"},
        {"C:\\T\\A\\", "C:\\T\\A\\img\\", "img"},
        {"C:\\T\\A", "C:\\T\\A\\img\\x.png", "A\\img\\x.png"}, // a base without "\" is a file
        {"C:\\T\\A\\", "C:\\T\\B\\x.png", "C:\\T\\B\\x.png"},
        {"C:\\T\\A\\", "D:\\other.png", "D:\\other.png"},
        {"C:\\T\\A\\", "img\\x.png", "img\\x.png"},
        {"", "C:\\x.png", "C:\\x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRelativePath(c.base, c.path), c.expected) << c.base << " / " << c.path;
}

// kshortPath takes the folder of a base file. The one-argument form uses curRootPath and returns
// the path unchanged while that is empty.
TEST_F(KPathTest, ShortPathIsRelativeToTheBaseFilesFolder) {
    const PathCase cases[] = {
        {"C:\\T\\A\\theme.json", "C:\\T\\A\\img\\x.png", "img\\x.png"},
        {"C:\\T\\A\\theme.json", "D:\\other.png", "D:\\other.png"},
        {"C:\\T\\A\\", "C:\\T\\A\\x.png", "x.png"},
        {"", "C:\\T\\A\\x.png", "C:\\T\\A\\x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kshortPath(c.base, c.path), c.expected) << c.base << " / " << c.path;

    EXPECT_EQ(kshortPath("C:\\T\\A\\x.png"), "C:\\T\\A\\x.png"); // no project open
    curRootPath = "C:\\T\\A\\";
    EXPECT_EQ(kshortPath("C:\\T\\A\\x.png"), "x.png");
    EXPECT_EQ(kfullPath("x.png"), "C:\\T\\A\\x.png");
}

// Relative paths resolve against the base, or against AppPath when the base is empty. Environment
// references are expanded first, and a relative expansion is still joined to the base.
TEST_F(KPathTest, FullPathResolvesAgainstTheBaseOrTheProgramFolder) {
    SetEnv("LUMIVO_TEST_ABS", "C:\\Env");
    SetEnv("LUMIVO_TEST_REL", "sub");
    const PathCase cases[] = {
        {"C:\\T\\A\\", "img\\x.png", "C:\\T\\A\\img\\x.png"},
        {"", "img\\x.png", "C:\\App\\img\\x.png"},
        {"C:\\T\\A\\", "%LUMIVO_TEST_ABS%\\x", "C:\\Env\\x"},
        {"C:\\T\\A\\", "%LUMIVO_TEST_REL%\\x", "C:\\T\\A\\sub\\x"},
        {"C:\\T\\A\\", "D:\\y.png", "D:\\y.png"},
        {"C:\\T\\A\\", " ", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfullPath(c.base, c.path), c.expected) << c.base << " + " << c.path;
    EXPECT_EQ(kfullPath("x.png"), "x.png"); // no project open
}

// The same relative text must give the same path wherever the program was started from.
TEST_F(KPathTest, FullPathIgnoresTheCurrentFolder) {
    // A real file of the same name in the current folder must not win over the base.
    TempFolder folder;
    std::ofstream(std::filesystem::path(folder / "x.png")) << "here";
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const std::string resolved = kfullPath("C:\\T\\A\\", "x.png");
    std::filesystem::current_path(previous);
    EXPECT_EQ(resolved, "C:\\T\\A\\x.png");
}

// GetDiskNameFromPath cuts at the first delimiter of either kind and returns the whole text when
// there is none. ExcludeTrailingDelimiter strips every trailing delimiter but keeps the one after
// a drive root.
TEST_F(KPathTest, SmallHelpers) {
    EXPECT_EQ(GetDiskNameFromPath("C:\\Windows\\"), "C:");
    EXPECT_EQ(GetDiskNameFromPath("D:/x"), "D:");
    EXPECT_EQ(GetDiskNameFromPath("nodelimiter"), "nodelimiter");
    EXPECT_EQ(ExcludeTrailingDelimiter("C:\\a\\b\\\\"), "C:\\a\\b");
    EXPECT_EQ(ExcludeTrailingDelimiter("C:\\"), "C:\\");
    EXPECT_EQ(ExtractFilePath("C:\\T\\A\\theme.json"), "C:\\T\\A\\");
    EXPECT_EQ(ExtractFileName("C:\\T\\A\\theme.json"), "theme.json");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\T"), "C:\\T\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\T\\"), "C:\\T\\");
}

// Empty and two-character texts create nothing, so no folder "ab" appears in the current folder.
TEST_F(KPathTest, CreateMyDirMakesTheTreeAndSkipsShortTexts) {
    TempFolder folder;
    const std::string tree = folder / "a/b/c";
    CreateMyDir(tree);
    EXPECT_TRUE(FileIO::DirectoryExists(tree));
    CreateMyDir("");
    CreateMyDir("ab");
    EXPECT_FALSE(FileIO::DirectoryExists("ab"));
}

// Surrounding spaces are trimmed only when a reference was expanded. A reference to an unset
// variable stays literal.
TEST_F(KPathTest, EnvironmentReferencesAreExpandedAndTrimmed) {
    SetEnv("LUMIVO_TEST_VALUE", "value");
    EXPECT_EQ(ExpandEnvirnnmentVariable(" %LUMIVO_TEST_VALUE%\\x "), "value\\x");
    EXPECT_EQ(ExpandEnvirnnmentVariable(" no reference "), " no reference ");
    EXPECT_EQ(ExpandEnvirnnmentVariable("%LUMIVO_TEST_UNSET_NAME%\\x"), "%LUMIVO_TEST_UNSET_NAME%\\x");
}
