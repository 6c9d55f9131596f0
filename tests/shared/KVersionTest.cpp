/*
 * Checks the version helpers: writing a file version in full or short form, joining the first
 * three numbers of a dotted string into one integer, parsing up to three numbers, and comparing
 * two strings number by number.
 */
#include "shared/KVersion.h"

#include <gtest/gtest.h>

using namespace KVersion;

TEST(KVersion, VersionTextLongAndShort) {
    const struct {
        std::optional<FileVersion> version;
        const char* longText;
        const char* shortText;
    } cases[] = {
        {FileVersion{2, 3, 0, 15}, "2.3.0.15", "2.3"},
        {FileVersion{2, 3, 1, 15}, "2.3.1.15", "2.3.1"},
        {FileVersion{0, 0, 0, 0}, "0.0.0.0", "0.0"},
        {FileVersion{65535, 10, 200, 65535}, "65535.10.200.65535", "65535.10.200"},
        {std::nullopt, "1.0.0.0", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionText(c.version, false), c.longText);
        EXPECT_EQ(VersionText(c.version, true), c.shortText);
    }
}

TEST(KVersion, VersionSumToIntJoinsTheFirstThreeNumbers) {
    const struct {
        const char* text;
        int sum;
    } cases[] = {
        {"1.0.7", 107}, {"1.2.3.4", 123}, {"2.10.1", 2101},         {"7", 0},    {"", 0},
        {"1.x.3", 1},   {"x.1.2", 0},     {" 1. 2. 3", 123},        {"1.2", 12}, {"1.-2.3", 1},
        {"1.2 .3", 1},  {"1..3", 1},      {"99999.99999.99999", 0},
    };
    // Spaces before a number are accepted, but a trailing space or a sign is not. Reading stops at
    // the first part that fails and joins only what came before, so "1.x.3" gives 1.
    for (const auto& c : cases)
        EXPECT_EQ(VersionSumToInt(c.text), c.sum) << c.text;
}

// Joined digits do not order versions: 2.0.0 sums to 200, below 1.10.0's 1100.
TEST(KVersion, NewerComparesMajorMinorReleaseAsNumbers) {
    const struct {
        const char* candidate;
        const char* current;
        bool newer;
    } cases[] = {
        {"2.0.0", "1.10.0", true},     {"1.10.0", "2.0.0", false}, {"1.2.3", "1.23", false},
        {"1.23", "1.2.3", true},       {"1.0.10", "1.0.9", true},  {"1.0.7", "1.0.7", false},
        {"1.0.7.9", "1.0.7.1", false}, {"1.1", "1.0.9", true},     {"1.0", "1.0.0", false},
        {"x.1", "1.0", false},         {"2.0", "7", false},        {"1.x.3", "0.9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNewerVersion(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

TEST(KVersion, ParseStopsAtTheFirstPartThatIsNoNumber) {
    // A third part that is not a number becomes 0, but a single number or an overlong one gives no
    // result at all.
    EXPECT_EQ(ParseVersionNumbers("3.4.x"), (VersionNumbers{3, 4, 0}));
    EXPECT_EQ(ParseVersionNumbers(" 3. 4. 5.6"), (VersionNumbers{3, 4, 5}));
    EXPECT_EQ(ParseVersionNumbers("3"), std::nullopt);
    EXPECT_EQ(ParseVersionNumbers("3.99999999999"), std::nullopt);
}
