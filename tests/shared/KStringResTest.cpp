/*
 * Tests KStringRes, which loads the JSON string tree from uCfg::G_StringResPath and answers path
 * lookups with node pointers or nullptr. The path must be set before InitStringResJson. A missing
 * or unparseable file leaves lookups empty, and a valid file written later can still be loaded.
 */
#include "shared/KStringRes.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"
#include "shared/uCfg.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// The tree is loaded once per process, so one test walks the whole life: missing, broken, loaded.
TEST(KStringRes, LoadsOnceAvailableAndFindsNodesByPath) {
    TempFolder temp;
    const std::string file = temp / "Strings/strings.json";
    // Set before any load, so every call below reads this temporary file.
    uCfg::G_StringResPath = file;
    EXPECT_FALSE(KStringRes::InitStringResJson());
    EXPECT_EQ(KStringRes::JsFromRes("shortcut_list"), nullptr);

    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "{\"shortcut_list\": [\"My Computer\", "));
    // A truncated document is not parsed into a partial tree.
    EXPECT_EQ(KStringRes::JsFromRes("shortcut_list"), nullptr);

    // A leading UTF-8 byte order mark is accepted before the JSON.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file,
                                         "\xEF\xBB\xBF{\"shortcut_list\": [\"Select File...\", \"-\", "
                                         "\"Recycle Bin\"], \"menus\": {\"Tray\": {\"items\": [1, 2]}}}"));
    ASSERT_TRUE(KStringRes::InitStringResJson());
    const auto* list = KStringRes::JsFromRes("shortcut_list");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->is_array());
    EXPECT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[2], "Recycle Bin");

    // Segments split on "." or "/", keys match regardless of case, and numeric segments index
    // arrays. An index past the end, or a non-number used on an array, gives nullptr.
    struct Case {
        const char* path;
        const char* json; // nullptr: no node
    } cases[] = {
        {"menus.Tray.items", "[1,2]"},
        {"menus/tray/items/1", "2"},
        {"shortcut_list.0", "\"Select File...\""},
        {"menus.Tray.missing", nullptr},
        {"shortcut_list.9", nullptr},
        {"shortcut_list.x", nullptr},
    };
    for (const Case& c : cases) {
        const auto* node = KStringRes::JsFromRes(c.path);
        if (c.json) {
            ASSERT_NE(node, nullptr) << c.path;
            EXPECT_EQ(node->dump(), c.json) << c.path;
        } else {
            EXPECT_EQ(node, nullptr) << c.path;
        }
    }

    // Checked on every call: the file going away hides the tree.
    std::filesystem::remove(std::filesystem::path(std::u8string(file.begin(), file.end())));
    EXPECT_EQ(KStringRes::JsFromRes("shortcut_list"), nullptr);
}
