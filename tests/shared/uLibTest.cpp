/*
 * Checks four parts of uLib: theme-descriptor conversion, the per-monitor record lookup, the
 * background-handle filter and the case-insensitive compare. The folder fixture writes
 * project.json or theme.upup into a temporary folder and calls TransThemeJsonFile or
 * TransProjectJson. It then reads back the information object of the resulting theme.json and
 * checks which descriptors are still on disk. The monitor fixture stamps each record of the global
 * uCfg::MonitorThemeArray with its own slot, so a lookup shows which record it returned. It
 * restores the array afterwards, so later tests see it unchanged.
 */
#include "shared/uLib.h"

#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/shared/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using KJson::Json;

// Builds the path from the UTF-8 bytes through std::u8string, because a plain std::string would be
// read in the narrow code page on Windows and would break non-ASCII names.
std::filesystem::path FsPath(const std::string& utf8) {
    return std::u8string(utf8.begin(), utf8.end());
}

class uLibThemeFolderTest : public ::testing::Test {
protected:
    std::string file(std::string_view name) const { return m_folder / name; }
    // ASSERT_TRUE inside a void helper returns only from the helper; the calling test keeps
    // running but is marked failed.
    void write(std::string_view name, std::string_view text) const {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(file(name), text));
    }
    bool exists(std::string_view name) const { return FileIO::PathExists(file(name)); }
    // The folder as the theme manager passes it: with its trailing delimiter.
    std::string folder() const { return FileIO::WithTrailingDelimiter(m_folder.path()); }
    // A failed load is recorded with EXPECT_TRUE, so the test goes on and its comparisons run
    // against whatever value() gives; a missing information key yields an empty object.
    Json information() const {
        const auto document = KJson::Document::load(file("theme.json"));
        EXPECT_TRUE(document.loaded()) << document.error();
        return document.tree().value("information", Json::object());
    }

    // A new fixture is constructed for each TEST_F, so every test gets its own empty folder.
    TempFolder m_folder;
};

// The descriptor is deleted after conversion; title becomes name (this non-ASCII title is expected
// to come out as Live Wallpaper), type becomes kind and file becomes backgroundSrc.
TEST_F(uLibThemeFolderTest, ProjectJsonBecomesThemeJson) {
    write("project.json", R"({"title":"动态壁纸","type":"web","file":"index.html"})");
    uLib::TransThemeJsonFile(folder());
    const Json info = information();
    EXPECT_EQ(info.value("name", ""), "Live Wallpaper");
    EXPECT_EQ(info.value("kind", ""), "web");
    EXPECT_EQ(info.value("backgroundSrc", ""), "index.html");
    EXPECT_FALSE(exists("project.json"));
}

// The byte-order mark before the JSON must not stop parsing; the padded title comes back trimmed,
// and with no type given this mp4 file is expected to get kind video.
TEST_F(uLibThemeFolderTest, ProjectJsonKeysAndDefaults) {
    write("project.json", "\xEF\xBB\xBF"
                          R"({"title":"  Sea  ","description":"Waves","tags":"calm","file":"sea.mp4",)"
                          R"("general":{"supportsaudioprocessing":true}})");
    EXPECT_EQ(uLib::TransProjectJson(file("project.json")), "Sea");
    const Json info = information();
    EXPECT_EQ(info, Json::parse(R"({"name":"Sea","kind":"video","description":"Waves","tags":"calm",)"
                                R"("backgroundSrc":"sea.mp4","supportsaudioprocessing":true})"));
    // Written as UTF-8 with a byte-order mark.
    EXPECT_TRUE(FileIO::ReadBytes(file("theme.json"))->starts_with("\xEF\xBB\xBF"));

    // A blank title gives the descriptor's name without its extension.
    std::filesystem::remove(FsPath(file("theme.json")));
    // With only a blank title, TransProjectJson falls back to the file stem;
    // supportsaudioprocessing, absent here, must be written as false, which the fallback of true
    // in value() proves.
    write("project.json", R"({"title":" ","type":"scene"})");
    EXPECT_EQ(uLib::TransProjectJson(file("project.json")), "project");
    EXPECT_EQ(information().value("kind", ""), "scene");
    EXPECT_FALSE(information().value("supportsaudioprocessing", true));
}

TEST_F(uLibThemeFolderTest, ThemeUpupBecomesThemeJson) {
    // themeType is given once as a string and once as a number, so both forms must be read; the
    // third case has neither name nor themeType and expects unknown and video.
    struct Case {
        const char* upup;
        const char* name;
        const char* kind;
        const char* src;
    } cases[] = {
        {R"({"name":"Sea","themeType":"2","src":"sea.html"})", "Sea", "web", "sea.html"},
        {R"({"name":"动态壁纸","themeType":1,"src":"a.mp4"})", "Live Wallpaper", "video", "a.mp4"},
        {R"({"src":"b.mp4"})", "unknown", "video", "b.mp4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upup);
        // The previous case's theme.json is removed first, because a valid theme.json makes
        // TransThemeJsonFile drop the descriptor without converting it, as the next test shows.
        std::filesystem::remove(FsPath(file("theme.json")));
        write("theme.upup", c.upup);
        uLib::TransThemeJsonFile(folder());
        EXPECT_EQ(information(), Json({{"name", c.name}, {"kind", c.kind}, {"backgroundSrc", c.src}}));
        EXPECT_FALSE(exists("theme.upup"));
    }
}

// A theme.json that loads is kept byte for byte, and both foreign descriptors are deleted rather
// than merged into it.
TEST_F(uLibThemeFolderTest, AValidThemeJsonDropsTheForeignDescriptors) {
    const std::string themeJson = R"({"information":{"name":"Mine"}})";
    write("theme.json", themeJson);
    write("project.json", R"({"title":"Other"})");
    write("theme.upup", R"({"name":"Other"})");
    uLib::TransThemeJsonFile(folder());
    EXPECT_FALSE(exists("project.json"));
    EXPECT_FALSE(exists("theme.upup"));
    EXPECT_EQ(FileIO::ReadBytes(file("theme.json")), themeJson);
}

TEST_F(uLibThemeFolderTest, ADescriptorIsKeptUntilThemeJsonIsWritten) {
    // A descriptor that does not load: nothing written, nothing lost.
    write("project.json", R"({"title":"Sea",)");
    uLib::TransThemeJsonFile(folder());
    EXPECT_TRUE(exists("project.json"));
    EXPECT_FALSE(exists("theme.json"));

    // theme.json cannot be written (a folder stands in its place).
    write("project.json", R"({"title":"Sea"})");
    std::filesystem::create_directory(FsPath(file("theme.json")));
    // An empty string is how TransProjectJson reports that no theme.json was written.
    EXPECT_EQ(uLib::TransProjectJson(file("project.json")), "");
    EXPECT_TRUE(exists("project.json"));
    std::filesystem::remove(FsPath(file("theme.json")));

    // A theme.json that does not load does not replace the descriptors.
    write("theme.json", R"({"information":)");
    // The project.json from the step above must still be there after this call.
    uLib::TransThemeJsonFile(folder());
    EXPECT_TRUE(exists("project.json"));
}

class uLibMonitorTableTest : public ::testing::Test {
protected:
    // Copies the whole array first because it is global state shared with every other test; then
    // sets each record's monitorIndex to its slot, so the returned record identifies itself.
    uLibMonitorTableTest() {
        saved_ = uCfg::MonitorThemeArray;
        for (int i = 0; i < uCfg::kMonitorCount; ++i)
            uCfg::MonitorThemeArray[i].monitorIndex = i;
    }
    ~uLibMonitorTableTest() override { uCfg::MonitorThemeArray = saved_; }

private:
    decltype(uCfg::MonitorThemeArray) saved_;
};

// Indices outside 0 to monitors-1 fall back to record 0: {8, 8} and {2, 2} are one past the end,
// {-1, 2} is negative, and {1, 0} has no monitors at all, while {7, 8} is the last valid slot and
// returns record 7.
TEST_F(uLibMonitorTableTest, IndicesOutsideTheMonitorsGiveRecordZero) {
    struct Case {
        int index;
        int monitors;
        int record;
    } cases[] = {{9, 8, 0}, {8, 8, 0}, {-1, 2, 0}, {1, 2, 1}, {7, 8, 7}, {2, 2, 0}, {1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(uLib::getMonitorThemeData(c.index, c.monitors).monitorIndex, c.record)
            << c.index << " of " << c.monitors;
}

// The cases fix the rule. A kind of video or web, in any letter case, gets the handle. qeu gets it
// only when backgroundKind is video. xmv and lmv get 0 even with a video background, and empty
// kinds give 0.
TEST(uLibTest, BackgroundCommandsGoOnlyToBackgroundRenderers) {
    struct Case {
        const char* kind;
        const char* backgroundKind;
        bool sent;
    } cases[] = {
        {"video", "image", true}, {"WEB", "", true},       {"qeu", "Video", true}, {"qeu", "image", false},
        {"xmv", "video", false},  {"lmv", "video", false}, {"", "", false},
    };
    for (const auto& c : cases) {
        uCfg::TMonitorThemeData record;
        record.kind = c.kind;
        record.backgroundKind = c.backgroundKind;
        record.backgroundHandle = 0x1234;
        EXPECT_EQ(uLib::BgCoreHandle(record), c.sent ? 0x1234u : 0u) << c.kind << " / " << c.backgroundKind;
    }
}

// Only letter case is ignored: a trailing space makes two strings unequal, and two empty strings
// compare equal.
TEST(uLibTest, EqIgnoresLetterCaseOnly) {
    EXPECT_TRUE(uLib::eq("Video", "vIDEO"));
    EXPECT_FALSE(uLib::eq("video ", "video"));
    EXPECT_TRUE(uLib::eq("", ""));
}

} // namespace
