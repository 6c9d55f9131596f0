/*
 * Checks how ThemeText splits a theme text into a monitor index and a theme name or folder,
 * falling back to monitor 0 whenever the index is missing, unreadable or not below the monitor
 * count. It also checks how a command-line argument yields that text only when it starts with a
 * theme word and a colon.
 */
#include "engine/ThemeText.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    int monitorCount;
    int monitor;
    const char* nameOrFolder;
};

TEST(ThemeTextTest, MonitorIndexFallsBackToTheFirstMonitor) {
    // With two monitors the valid indexes are 0 and 1, so "2|Sea" gives 0. Blanks around both
    // parts are trimmed, and everything after the first bar, bars included, is the name.
    const ParseCase cases[] = {
        {"Sea", 2, 0, "Sea"},   {"1|Sea", 2, 1, "Sea"},  {" 1 | D:\\Walls\\Sea ", 2, 1, "D:\\Walls\\Sea"},
        {"5|Sea", 2, 0, "Sea"}, // not below the number of monitors
        {"2|Sea", 2, 0, "Sea"}, {"-1|Sea", 2, 0, "Sea"}, {"x|Sea", 2, 0, "Sea"},
        {"|Sea", 2, 0, "Sea"},  {"1|a|b", 3, 1, "a|b"}, // only the first bar splits
        {"0|", 1, 0, ""},
    };
    for (const auto& c : cases) {
        const auto target = ThemeText::Parse(c.text, c.monitorCount);
        EXPECT_EQ(target.monitor, c.monitor) << c.text;
        EXPECT_EQ(target.nameOrFolder, c.nameOrFolder) << c.text;
    }
}

// The count is given as a callable here, and it is called lazily.
TEST(ThemeTextTest, MonitorsAreCountedOnlyForATextThatNamesOne) {
    int asked = 0;
    const auto count = [&asked] {
        ++asked;
        return 2;
    };
    EXPECT_EQ(ThemeText::Parse("Sea", count).monitor, 0);
    EXPECT_EQ(ThemeText::Parse("0|Sea", count).monitor, 0);
    // Neither a text without a bar nor index 0 needs the count, so nothing was asked yet; 1 and 2
    // then ask once each, bringing asked to 2.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ThemeText::Parse("1|Sea", count).monitor, 1);
    EXPECT_EQ(ThemeText::Parse("2|Sea", count).monitor, 0);
    EXPECT_EQ(asked, 2);
}

TEST(ThemeTextTest, OnlyTheThemeWordsOfTheCommandLineCarryATheme) {
    // The text after the colon is trimmed and may be empty; any argument not starting exactly with
    // a theme word gives an empty result.
    EXPECT_EQ(ThemeText::FromArgument("loadtheme:1|Sea"), "1|Sea");
    EXPECT_EQ(ThemeText::FromArgument("DebugTheme: C:\\T\\Sea\\ "), "C:\\T\\Sea\\");
    EXPECT_EQ(ThemeText::FromArgument("loadtheme:"), "");
    EXPECT_FALSE(ThemeText::FromArgument("reload"));
    EXPECT_FALSE(ThemeText::FromArgument("fullyloadtheme:Sea"));
    EXPECT_FALSE(ThemeText::FromArgument(" loadtheme:Sea"));
}

} // namespace
