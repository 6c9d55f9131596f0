// Exporting a theme from the manager: the item's own folder is packed, wherever it lies (a
// Workshop item's folder is not below the themes folder), with its preview beside the package;
// a folder that is gone writes nothing and says so.
#include "shared/FileIO.h"
#include "engine/manager/win/ManagerHostWin.h"
#include "shared/ZipArchive.h"

#include "tests/shared/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> EntryNames(const std::string& package) {
    std::vector<std::string> names;
    auto bytes = FileIO::ReadBytes(package);
    if (!bytes)
        return names;
    const auto reader = ZipArchive::Reader::Open(std::move(*bytes));
    if (!reader)
        return names;
    for (const auto& entry : reader->entries())
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

class ExportTest : public ::testing::Test {
protected:
    std::string themeAt(const std::string& folder, const std::string& marker) const {
        const std::string path = FileIO::WithTrailingDelimiter(folder);
        FileIO::WriteBytesAtomic(path + "theme.json", "{}");
        FileIO::WriteBytesAtomic(path + marker, "x");
        return path;
    }

    TempFolder root;
    std::string themes = root / "Themes/";
    std::string packaged = root / "Packaged/";
};

TEST_F(ExportTest, TheItemsOwnFolderIsPackedWithItsPreviewBesideThePackage) {
    // A Workshop item installed elsewhere, with a local theme of the same name that must not be packed.
    themeAt(themes + "Sea", "local.txt");
    const std::string item = themeAt(root / "workshop/content/Sea", "workshop.txt");
    FileIO::WriteBytesAtomic(item + "preview.jpg", "picture");

    const auto package = Lumivo::PackTheme({item, "Sea"}, packaged);
    ASSERT_TRUE(package);
    EXPECT_EQ(*package, packaged + "Sea.zip");
    EXPECT_EQ(EntryNames(*package), (std::vector<std::string>{"preview.jpg", "theme.json", "workshop.txt"}));
    EXPECT_EQ(FileIO::ReadBytes(packaged + "Sea.jpg").value_or(""), "picture");
}

TEST_F(ExportTest, AFolderThatIsGoneWritesNothing) {
    const std::string gone = root / "Themes/Gone/";
    EXPECT_FALSE(Lumivo::PackTheme({gone, "Gone"}, packaged));
    EXPECT_TRUE(FileIO::ListDirectory(packaged).empty());
}

} // namespace
