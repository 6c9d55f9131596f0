/*
 * Tests reading file versions. StampedCopy copies the running test program and writes a minimal
 * version resource with four chosen numbers into the copy, so GetAppVersion can be checked against
 * known values. A text file and a missing path check the defaults. The last test compares the
 * running program's version and bitness.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "shared/KVersion.h"
#include "base/win/WideText.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace KVersion;

namespace {

// The smallest version resource: the root block with its fixed file information, no strings.
struct VersionResource {
    // The block has no children, so its length is the whole structure.
    WORD length = sizeof(VersionResource);
    WORD valueLength = sizeof(VS_FIXEDFILEINFO);
    WORD type = 0; // binary value
    // The key takes 16 WCHARs with its terminator. The padding word then places value on a 32-bit
    // boundary: 6 + 32 + 2 = 40 bytes, plus 52 for VS_FIXEDFILEINFO, gives 92.
    WCHAR key[16] = L"VS_VERSION_INFO";
    WORD padding = 0;
    VS_FIXEDFILEINFO value{};
};
static_assert(sizeof(VersionResource) == 92);

std::string ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Win::fromWide(path);
}

// A copy of this test program carrying the given file version.
std::string StampedCopy(const TempFolder& folder, const char* name, WORD major, WORD minor, WORD release,
                        WORD build) {
    const std::string copy = folder / name;
    EXPECT_TRUE(CopyFileW(Win::toWide(ThisProgram()).c_str(), Win::toWide(copy).c_str(), FALSE));
    VersionResource resource;
    resource.value.dwSignature = VS_FFI_SIGNATURE;
    resource.value.dwStrucVersion = VS_FFI_STRUCVERSION;
    // MAKELONG puts its second argument in the high word. For 2, 3, 0, 15 this gives MS =
    // 0x00020003 and LS = 0x0000000F.
    resource.value.dwFileVersionMS = MAKELONG(minor, major);
    resource.value.dwFileVersionLS = MAKELONG(build, release);
    // FALSE keeps the copy's existing resources and replaces only the one updated.
    const HANDLE update = BeginUpdateResourceW(Win::toWide(copy).c_str(), FALSE);
    EXPECT_NE(update, nullptr);
    EXPECT_TRUE(UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO),
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &resource, sizeof(resource)));
    // FALSE writes the change into the file instead of discarding it.
    EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
    return copy;
}

} // namespace

TEST(KVersionWin, VersionOfAFileWithVersionResource) {
    TempFolder folder;
    const std::string plain = StampedCopy(folder, "plain.exe", 2, 3, 0, 15);
    EXPECT_EQ(GetAppVersion(plain, false), "2.3.0.15");
    EXPECT_EQ(GetAppVersion(plain, true), "2.3");

    const std::string release = StampedCopy(folder, "release.exe", 2, 3, 1, 15);
    EXPECT_EQ(GetAppVersion(release, false), "2.3.1.15");
    EXPECT_EQ(GetAppVersion(release, true), "2.3.1");
}

TEST(KVersionWin, FilesWithoutVersionGiveTheDefaults) {
    TempFolder folder;
    const std::string text = folder / "notes.txt";
    // The path goes through wide text so a temp folder with non-ASCII characters still opens.
    std::ofstream(std::filesystem::path(Win::toWide(text))) << "no resources here";
    for (const std::string& file : {text, folder / "missing.exe"}) {
        EXPECT_EQ(GetAppVersion(file, false), "1.0.0.0") << file;
        EXPECT_EQ(GetAppVersion(file, true), "") << file;
    }
}

TEST(KVersionWin, ThisProgramAndBitness) {
    EXPECT_EQ(GetThisAppVersion(), GetAppVersion(ThisProgram(), false));
    // A 64-bit process is no WOW64 process, and it runs on 64-bit Windows.
    EXPECT_FALSE(IsWow64());
    // Is64BitOS is a value, not a call.
    EXPECT_TRUE(Is64BitOS);
}
