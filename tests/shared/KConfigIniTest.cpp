/*
 * Tests the process-wide config store: typed getters and setters by section and key, keys equal to
 * their default left out, and saving as a UTF-8 file with a BOM and CRLF lines. The store is one
 * shared state, so each test opens it with Initconfig or closes it with Closeconfig before using
 * it.
 */
#include "shared/KConfigIni.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <limits>

using namespace std::string_literals;

// No program gives the store a file unless a caller asks for persistence.
TEST(KConfigIni, WithoutAFileGettersGiveDefaultsAndNothingIsStored) {
    KConfigIni::Closeconfig();
    // While closed, setconfig stores nothing, getters return their defaults and Saveconfig fails.
    KConfigIni::setconfig("Obj", "Speed", 5, 0);
    EXPECT_EQ(KConfigIni::getconfig("Obj", "Speed", 0), 0);
    EXPECT_EQ(KConfigIni::getconfig("Obj", "Name", "x"), "x");
    EXPECT_EQ(KConfigIni::getConfigSec("Obj"), "");
    EXPECT_FALSE(KConfigIni::Saveconfig());
}

TEST(KConfigIni, StoresTypedValuesDropsDefaultsAndCreatesTheFolder) {
    TempFolder temp;
    const std::string file = temp / "cfg/sub/config.ini";
    KConfigIni::Initconfig(file);
    // Alpha and Font equal their defaults and are left out, yet Visible is written as 1 although
    // true is its default; the section lookup ignores case ("clock").
    KConfigIni::setconfig("Clock", "Scale", 0.5f, 1.0f);
    KConfigIni::setconfig("Clock", "Alpha", 1.0f, 1.0f);
    KConfigIni::setconfig("Clock", "Count", 3, 0);
    KConfigIni::setconfig("Clock", "Font", "Arial", "Arial");
    KConfigIni::setconfig("Clock", "Visible", true, true);
    EXPECT_EQ(KConfigIni::getConfigSec("clock"), "Scale=0.5\r\nCount=3\r\nVisible=1\r\n");
    // Saving creates the missing cfg/sub folders.
    ASSERT_TRUE(KConfigIni::Saveconfig());
    EXPECT_EQ(FileIO::ReadBytes(file), "\xEF\xBB\xBF[Clock]\r\nScale=0.5\r\nCount=3\r\nVisible=1\r\n");

    // After Initconfig with an empty path, the stored values still read back as float, bool and
    // int.
    KConfigIni::Initconfig("");
    EXPECT_FLOAT_EQ(KConfigIni::getconfig("Clock", "Scale", 1.0f), 0.5f);
    EXPECT_TRUE(KConfigIni::getconfig("Clock", "Visible", false));
    EXPECT_EQ(KConfigIni::getconfig("Clock", "Count", 0), 3);
}

// No text reads back as an infinity or NaN (it would come back as the default).
TEST(KConfigIni, SingleThatCannotReadBackLeavesTheKeyAsItWas) {
    TempFolder temp;
    const std::string file = temp / "config.ini";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "[Clock]\r\nScale=0.5\r\n"));
    KConfigIni::Initconfig(file);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const float value : {kInf, -kInf, std::numeric_limits<float>::quiet_NaN()}) {
        // Infinities and NaN neither replace Scale nor add Alpha.
        KConfigIni::setconfig("Clock", "Scale", value, 1.0f);
        KConfigIni::setconfig("Clock", "Alpha", value, 1.0f);
    }
    EXPECT_EQ(KConfigIni::getConfigSec("Clock"), "Scale=0.5\r\n");
}

TEST(KConfigIni, GetterEqualToDefaultDropsTheKeyAtTheNextSave) {
    TempFolder temp;
    const std::string file = temp / "config.ini";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "[Weather]\r\nInterval=0\r\nCity=Oslo\r\n"));
    KConfigIni::Initconfig(file);
    // Reading Interval with its own value as the default marks it for dropping, so the save writes
    // City only.
    EXPECT_EQ(KConfigIni::getconfig("Weather", "Interval", 0), 0);
    EXPECT_EQ(KConfigIni::getconfig("Weather", "City", ""), "Oslo");
    ASSERT_TRUE(KConfigIni::Saveconfig());
    EXPECT_EQ(FileIO::ReadBytes(file), "\xEF\xBB\xBF[Weather]\r\nCity=Oslo\r\n");
}

TEST(KConfigIni, SavingOverAFileReadInPartKeepsItBeside) {
    TempFolder temp;
    const std::string file = temp / "config.ini";
    const std::string broken = "[Clock]\r\nCount=3\r\nbad\0line\r\n"s;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, broken));
    KConfigIni::Initconfig(file);
    EXPECT_EQ(KConfigIni::getconfig("Clock", "Count", 0), 3);
    KConfigIni::setconfig("Clock", "Scale", 0.5f, 1.0f);
    ASSERT_TRUE(KConfigIni::Saveconfig());
    // The file that was read only in part is kept byte for byte as config.ini.bad. The new file
    // holds the keys read before the bad line, plus Scale.
    EXPECT_EQ(FileIO::ReadBytes(file + ".bad"), broken);
    EXPECT_EQ(FileIO::ReadBytes(file), "\xEF\xBB\xBF[Clock]\r\nCount=3\r\nScale=0.5\r\n");
    // Closing leaves the shared store without a file for later tests.
    KConfigIni::Closeconfig();
}
