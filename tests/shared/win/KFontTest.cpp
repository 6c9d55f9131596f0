/*
 * Tests the system font family list that UpdateSysFontList refills into KAllFontList, and private
 * fonts added with AddCustomFont and tracked in KCustomFontMap. ExpectSortedWithoutRepeats
 * requires an empty first entry and no name starting with '@'. It also requires each entry to sort
 * strictly after the one before it under lstrcmpiW. That strict order also rules out repeats,
 * including names that differ only in case.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "shared/win/KFont.h"
#include "base/win/WideText.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Win::KFont;

namespace {

int CompareIgnoringCase(const std::string& a, const std::string& b) {
    // Converts both names to UTF-16 and compares them with lstrcmpiW, which ignores case.
    return lstrcmpiW(Win::toWide(a).c_str(), Win::toWide(b).c_str());
}

void ExpectSortedWithoutRepeats(const std::vector<std::string>& list) {
    ASSERT_GT(list.size(), 1u);
    EXPECT_EQ(list.front(), "");
    for (std::size_t i = 1; i < list.size(); ++i) {
        EXPECT_FALSE(list[i].starts_with('@')) << list[i];
        EXPECT_LT(CompareIgnoringCase(list[i - 1], list[i]), 0) << list[i - 1] << " / " << list[i];
    }
}

} // namespace

TEST(KFont, FamilyListIsSortedAfterAnEmptyEntryWithoutVerticalOrRepeatedNames) {
    const auto& list = UpdateSysFontList();
    // The returned reference is the global list itself, not a copy.
    EXPECT_EQ(&list, &KAllFontList);
    ExpectSortedWithoutRepeats(list);
    // Refilling starts over rather than appending.
    const std::size_t size = list.size();
    EXPECT_EQ(UpdateSysFontList().size(), size);
}

TEST(KFont, CustomFontsJoinTheListInOrderAndAreUnregisteredOnClear) {
    // Any TrueType file will do; the host's fonts are reachable through drive Z:.
    const std::string file = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf";
    if (!FileIO::FileExists(file))
        GTEST_SKIP() << "no font file at " << file;
    ASSERT_TRUE(AddCustomFont("Lumivo Test Face", file));
    // The same file is registered again under a second name; each name must appear exactly once in
    // the refilled list, in its sorted place.
    ASSERT_TRUE(AddCustomFont("aaa lumivo first", file));
    const auto& list = UpdateSysFontList();
    ExpectSortedWithoutRepeats(list);
    EXPECT_EQ(std::count(list.begin(), list.end(), "Lumivo Test Face"), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), "aaa lumivo first"), 1);

    ClearAllCustomFonts();
    EXPECT_TRUE(KCustomFontMap.empty());
    // Both registrations are gone: there is nothing left to remove.
    EXPECT_FALSE(RemoveFontResourceExW(Win::toWide(file).c_str(), FR_PRIVATE, nullptr));
    const auto& refilled = UpdateSysFontList();
    EXPECT_EQ(std::count(refilled.begin(), refilled.end(), "Lumivo Test Face"), 0);
}
