/*
 * Checks the text helpers behind a download row. They turn an address into a single file name,
 * derive the title and theme folder from that name, format progress and percent, and give the
 * fixed status and outcome strings. Each helper is called on its own with literal input, so the
 * cases read as a table of its rules.
 */
#include "shared/DownloadRow.h"

#include <gtest/gtest.h>

namespace {

using DownloadRow::Outcome;
using DownloadRow::Result;

// An address may only ever name one file inside the download and themes folders.
TEST(DownloadRowTest, TheFileNameOfAnAddressStaysOneSafeName) {
    // Per the rows, query and fragment are dropped unless an fn parameter names the file, and
    // percent escapes are decoded. Backslashes and slashes become underscores, colons and NUL
    // bytes vanish, and a broken escape stays as written. Names made only of dots, with an empty
    // stem, or with a reserved device stem before the first dot get no name; console.zip is kept
    // because only the exact stem counts.
    const struct {
        const char* url;
        const char* name; // "" for none
    } cases[] = {
        {"http://h/download/files/Sea_Theme.zip", "Sea_Theme.zip"},
        {"http://h/download/files/Sea_Theme.zip?v=2#top", "Sea_Theme.zip"},
        {"http://h/get.php?id=7&fn=Sea%20Theme.zip&x=1", "Sea Theme.zip"},
        {"  http://h/a/Caf%C3%A9.zip  ", "Caf\xC3\xA9.zip"},
        {"http://h/get.php?id=7&fn=..%5C..%5Cevil.zip", ".._.._evil.zip"},
        {"http://h/get.php?id=7&fn=..%2Fx%3A.zip", ".._x.zip"},
        {"http://h/get.php?id=7&fn=C:%5CWindows%5Cx.zip", "C_Windows_x.zip"},
        {"http://h/a/evil%00.zip", "evil.zip"},
        {"http://h/a/100%25.zip", "100%.zip"},
        {"http://h/a/bad%zz.zip", "bad%zz.zip"},
        {"http://h/a/..", ""},
        {"http://h/a/.", ""},
        {"http://h/a/.zip", ""},
        {"http://h/a/...zip", ""},
        {"http://h/a/%2E%2E", ""},
        {"http://h/a/", ""},
        {"http://h/get.php?fn=x.zip&fn=", ""},
        {"http://h/get.php?id=7&fn=nul.zip", ""},
        {"http://h/a/COM1.zip", ""},
        {"http://h/a/lpt9", ""},
        {"http://h/a/Con.theme.zip", ""},
        {"http://h/a/console.zip", "console.zip"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto name = DownloadRow::FileNameFromUrl(c.url);
        // value_or maps an absent name to the empty string, which is how the table writes "none".
        EXPECT_EQ(name.value_or(""), c.name) << c.url;
    }
}

// Title capitalises the first letter and drops only the last extension. TargetFolder adds a
// separator when the base lacks one and ends the path with a backslash.
TEST(DownloadRowTest, TitleAndThemeFolderComeFromTheNameWithoutExtension) {
    EXPECT_EQ(DownloadRow::Title("sea_theme.zip"), "Sea_theme");
    EXPECT_EQ(DownloadRow::TargetFolder("C:\\App\\AppData\\Themes\\", "sea.theme.zip"),
              "C:\\App\\AppData\\Themes\\sea.theme\\");
    EXPECT_EQ(DownloadRow::TargetFolder("C:\\Themes", "Sea.zip"), "C:\\Themes\\Sea\\");
}

TEST(DownloadRowTest, ProgressShowsSizesAndPercentOnlyWithAKnownLength) {
    const std::int64_t mb = 1024 * 1024;
    EXPECT_EQ(DownloadRow::ProgressText(0, 4 * mb), "0M/4M [0%]");
    EXPECT_EQ(DownloadRow::ProgressText(3 * mb, 4 * mb), "3M/4M [75%]");
    EXPECT_EQ(DownloadRow::ProgressText(4 * mb, 4 * mb), "4M/4M [100%]");
    EXPECT_EQ(DownloadRow::Percent(1, 3), 33);
    EXPECT_EQ(DownloadRow::Percent(2, 3), 67);
    // Ties go to the even percent.
    EXPECT_EQ(DownloadRow::Percent(1, 8), 12);
    EXPECT_EQ(DownloadRow::Percent(3, 8), 38);
    // 1/200 is 0.5 percent and 3/200 is 1.5, so under the same even rule they give 0 and 2.
    EXPECT_EQ(DownloadRow::Percent(1, 200), 0);
    EXPECT_EQ(DownloadRow::Percent(3, 200), 2);
    // A zero or negative length gives 0 instead of dividing. With length -1, ProgressText shows
    // only the amount read.
    EXPECT_EQ(DownloadRow::Percent(5, 0), 0);
    EXPECT_EQ(DownloadRow::Percent(5, -1), 0);
    EXPECT_EQ(DownloadRow::ProgressText(2 * mb, -1), "2M");
}

// A small package's sizes would read "0.0M/0.0M" in megabytes, as if nothing had come.
TEST(DownloadRowTest, ProgressGivesSizesBelowATenthOfAMegabyteInKilobytesOrBytes) {
    // Each size picks its own unit, so one line can mix B, K and M. 1100 bytes rounds to 1K and
    // 2600 to 3K. 1024 * 1024 / 10 truncates to just under a tenth of a megabyte, yet it already
    // reads 0.1M.
    const struct {
        std::int64_t read, length;
        const char* text;
    } cases[] = {
        {14 * 1024, 100 * 1024, "14K/100K [14%]"},
        {150, 1100, "150B/1K [14%]"},
        {1, 2600, "1B/3K [0%]"},
        {0, 50 * 1024, "0M/50K [0%]"}, // nothing yet
        {50 * 1024, 1024 * 1024, "50K/1M [5%]"},
        {1024 * 1024 / 10, 1024 * 1024, "0.1M/1M [10%]"},
        {20 * 1024, -1, "20K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DownloadRow::ProgressText(c.read, c.length), c.text) << c.read << "/" << c.length;
}

// Outcome pairs a Result with an HTTP status, and only ErrorStatus puts the status into the text.
// succeeded is true for Installed and false for Incomplete.
TEST(DownloadRowTest, EveryEndHasItsOwnText) {
    EXPECT_EQ(DownloadRow::ConnectingText(), "Connecting...");
    EXPECT_EQ(DownloadRow::InstallingText(), "Installing...");
    EXPECT_EQ(DownloadRow::CancellingText(), "Cancelling");
    EXPECT_EQ(DownloadRow::OutcomeText({Result::ErrorStatus, 404}), "Error:Download Failed (HTTP 404)");
    EXPECT_EQ(DownloadRow::OutcomeText({Result::BadPackage, 200}), "UnCompress package failed.");
    EXPECT_EQ(DownloadRow::OutcomeText({Result::Incomplete, 200}), "Error:Download Incomplete");
    EXPECT_EQ(DownloadRow::OutcomeText({Result::ConnectionFailed, 0}), "Error:Connection Failed");
    EXPECT_FALSE(Outcome({Result::Incomplete, 200}).succeeded());
    EXPECT_TRUE(Outcome({Result::Installed, 200}).succeeded());
}

} // namespace
