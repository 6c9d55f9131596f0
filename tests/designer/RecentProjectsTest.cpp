// The recent-project list over real files: what is listed, how a project goes to the top, and
// clearing.
#include "designer/RecentProjects.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using RecentProjects::RecentProject;

constexpr char kBom[] = "\xEF\xBB\xBF";

class RecentProjectsTest : public ::testing::Test {
protected:
    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }
    // A project folder, with its theme.json when descriptor is not empty.
    std::string Project(const std::string& name, const std::string& descriptor) {
        const std::string folder = temp / name + Delim();
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        if (!descriptor.empty()) {
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json", kBom + descriptor));
        }
        return folder;
    }
    // recent.json naming the folders in order.
    void WriteList(const std::vector<std::string>& folders) {
        KJson::Json recent = KJson::Json::object();
        for (const std::string& folder : folders)
            recent[folder] = nullptr;
        ASSERT_TRUE(KJson::SaveFile(file, KJson::Json{{"recent", recent}}));
    }

    TempFolder temp;
    const std::string file = RecentProjects::RecentFile(temp / "Data");
};

TEST_F(RecentProjectsTest, ListsExistingFoldersNewestFirstWithTheirThemesTitles) {
    const std::string sea = Project("Sea", R"({"information":{"name":"Blue Sea"}})");
    const std::string bare = Project("Bare", "");
    const std::string untitled = Project("Untitled", R"({"information":{"author":"Ann"}})");
    const std::string broken = Project("Broken", R"({"information":)");
    const std::string gone = temp / "Gone" + Delim();
    WriteList({gone, sea, bare, untitled, broken});

    const std::vector<RecentProject> listed = RecentProjects::ListRecentProjects(file);
    ASSERT_EQ(listed.size(), 4u) << "the deleted folder is not listed";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {sea, "Blue Sea"}, {bare, "unknown"}, {untitled, "unknown"}, {broken, "unknown"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listed[i].folder, expected[i].first);
        EXPECT_EQ(listed[i].title, expected[i].second) << listed[i].folder;
    }
}

TEST_F(RecentProjectsTest, AFileWithoutARecentObjectListsNothing) {
    Project("Sea", R"({"information":{"name":"Sea"}})");
    const std::string sea = temp / "Sea" + Delim();
    for (const std::string& text : {std::string(""), std::string("{}"), "{\"recent\":[\"" + sea + "\"]}",
                                   std::string("{\"recent\":"), std::string("[1,2]")}) {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(file, text));
        EXPECT_TRUE(RecentProjects::ListRecentProjects(file).empty()) << text;
    }
    ASSERT_TRUE(FileIO::RemoveTree(file));
    EXPECT_TRUE(RecentProjects::ListRecentProjects(file).empty()) << "no file";
}

TEST_F(RecentProjectsTest, AddingPutsTheProjectFirstOnceAndKeepsTheOthersInOrder) {
    const std::string a = Project("A", "{}");
    const std::string b = Project("B", "{}");
    const std::string c = Project("C", "{}");
    for (const std::string& folder : {a, b, c, a})
        ASSERT_TRUE(RecentProjects::AddRecentProject(file, folder));
    EXPECT_EQ(RecentProjects::RecentFolders(file), (std::vector<std::string>{a, c, b}));

    const std::string bytes = FileIO::ReadBytes(file).value_or("");
    EXPECT_TRUE(bytes.starts_with(kBom));
    EXPECT_NE(bytes.find("\r\n"), std::string::npos) << "formatted";
    const KJson::Json tree = KJson::Parse(std::string_view(bytes).substr(3)).tree.value_or(KJson::Json());
    EXPECT_TRUE(tree["recent"][a].is_null());
}

TEST_F(RecentProjectsTest, AddingToABrokenListStartsItAfresh) {
    const std::string a = Project("A", "{}");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "{\"recent\":{"));
    ASSERT_TRUE(RecentProjects::AddRecentProject(file, a));
    EXPECT_EQ(RecentProjects::RecentFolders(file), (std::vector<std::string>{a}));
}

TEST_F(RecentProjectsTest, ClearingDeletesTheFile) {
    ASSERT_TRUE(RecentProjects::AddRecentProject(file, Project("A", "{}")));
    EXPECT_TRUE(RecentProjects::ClearRecentProjects(file));
    EXPECT_FALSE(FileIO::PathExists(file));
    EXPECT_TRUE(RecentProjects::ClearRecentProjects(file)) << "nothing to clear";
}

} // namespace
