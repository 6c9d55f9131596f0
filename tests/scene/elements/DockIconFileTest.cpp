// The dock icon file as a store: what it reads, and that a file it could not read is moved aside
// whole before anything is written in its place.
#include "scene/elements/DockIconFile.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using DockIconFile::TIconFile;
using State = DockIconFile::TIconFile::State;

namespace {

// A one-item row, used wherever the content saved does not matter.
std::vector<KJson::Json> oneItem() {
    return {KJson::Json::parse(R"({"name": "new", "path": "C:\\new.exe", "ShowCmd": 1})")};
}

// An absent file reads as "(missing)", so a comparison against it fails with that visible text.
std::string read(const std::string& path) {
    return FileIO::ReadBytes(path).value_or("(missing)");
}

// Every way a file that exists cannot be taken as a dock: each is kept, byte for byte.
TEST(DockIconFileTest, AFileThatCouldNotBeReadIsMovedAsideBeforeTheRowIsWritten) {
    // The binary case gives its length, so the bytes after the NUL are kept in the string. The
    // large case is kMaxFileBytes + 2 bytes, just past the limit.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"broken JSON", R"([{"name": "Game", "path": "C:\\Games\\game.exe"},)"},
        {"an object, not a list", R"({"name": "Game"})"},
        {"a binary tail", std::string("[{\"name\": \"Game\"}]\0\x01\xff", 21)},
        {"too large to read", "[" + std::string(DockIconFile::kMaxFileBytes, ' ') + "]"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder / "dock.json";
        ASSERT_TRUE(FileIO::WriteBytesAtomic(path, c.bytes));
        TIconFile file;

        // A file that exists but cannot be taken gives no items, the NotRead state and an error
        // text. Save then moves the file to ".bad" whole before writing.
        EXPECT_TRUE(file.Load(path).empty()) << c.what;
        EXPECT_EQ(file.state(), State::NotRead) << c.what;
        EXPECT_FALSE(file.error().empty()) << c.what;
        ASSERT_TRUE(file.Save(oneItem())) << c.what;

        EXPECT_TRUE(read(path + ".bad") == c.bytes) << c.what;
        const KJson::Document written = KJson::Document::load(path);
        ASSERT_TRUE(written.loaded()) << c.what;
        EXPECT_EQ(written.tree(), KJson::Json(oneItem())) << c.what;
        // Kept once: later writes replace the new file only.
        ASSERT_TRUE(file.Save({}));
        EXPECT_FALSE(FileIO::PathExists(path + ".bad1")) << c.what;
    }
}

TEST(DockIconFileTest, AKeptFileIsNotReplacedByTheNextOneKept) {
    TempFolder folder;
    const std::string path = folder / "dock.json";
    // An existing ".bad" keeps its bytes. The next file moved aside goes to ".bad1" instead.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(path + ".bad", "older"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(path, "not json"));
    TIconFile file;
    file.Load(path);
    ASSERT_TRUE(file.Save(oneItem()));
    EXPECT_EQ(read(path + ".bad"), "older");
    EXPECT_EQ(read(path + ".bad1"), "not json");
}

TEST(DockIconFileTest, AMissingEmptyOrUnnamedFileHoldsNothingToKeep) {
    TempFolder folder;
    const std::string missing = folder / "missing.json";
    const std::string blank = folder / "blank.json";
    // A byte order mark followed only by white space counts as no file, just like a missing one.
    // Nothing is moved aside for either.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(blank, "\xEF\xBB\xBF \r\n"));
    for (const std::string& path : {missing, blank}) {
        TIconFile file;
        EXPECT_TRUE(file.Load(path).empty()) << path;
        EXPECT_EQ(file.state(), State::NoFile) << path;
        ASSERT_TRUE(file.Save(oneItem())) << path;
        EXPECT_FALSE(FileIO::PathExists(path + ".bad")) << path;
    }
    TIconFile unnamed;
    unnamed.Load("   ");
    // A name of spaces only gives Save nothing to write, so it fails.
    EXPECT_FALSE(unnamed.Save(oneItem())) << "no file named: nothing is written anywhere";
}

TEST(DockIconFileTest, TheItemsAreWrittenFormattedWithAByteOrderMarkAndReadBackAsTheyWere) {
    TempFolder folder;
    const std::string path = folder / "dock.json";
    // The bare 7 and the unknown keys must survive a load and save unchanged.
    const std::string text = R"([{"name": "Game", "custom": [1, 2], "ShowCmd": 3}, 7, {"name": "Mail"}])";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(path, text));
    TIconFile file;
    const std::vector<KJson::Json> items = file.Load(path);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(file.state(), State::Loaded);
    ASSERT_TRUE(file.Save(items));
    const std::string written = read(path);
    // The file is written with a byte order mark, CRLF line ends and two-space indents.
    EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF[")) << written;
    EXPECT_NE(written.find("\r\n  {"), std::string::npos) << written;
    EXPECT_EQ(KJson::Document::load(path).tree(), KJson::Json::parse(text));
    EXPECT_FALSE(FileIO::PathExists(path + ".bad"));
}

} // namespace
