// The recent-project list over real files: what is listed, how a project goes to the top, the
// bounds of what is read, lists that cannot be read kept beside, and clearing.
#include "designer/RecentProjects.h"

#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/ThemeProject.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using RecentProjects::RecentProject;

// The UTF-8 byte order mark. Project writes it in front of each descriptor so that the reader is
// run on theme.json files that begin with it, and the adding test checks that the saved list
// starts with these three bytes.
constexpr char kBom[] = "\xEF\xBB\xBF";

// Each test gets its own TempFolder, so the list file and the project folders never carry over
// from one test to the next.
class RecentProjectsTest : public ::testing::Test {
protected:
    // Folder paths are built with a trailing delimiter, which is the form the tests compare
    // against what the list returns.
    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }
    // A project folder, with its theme.json when descriptor is not empty.
    std::string Project(const std::string& name, const std::string& descriptor) {
        // The trailing delimiter makes the returned path match the folder string that
        // ListRecentProjects and RecentFolders report.
        const std::string folder = temp / name + Delim();
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        // An empty descriptor leaves the folder with no theme.json at all, and the listing test
        // expects that folder's title to read "unknown".
        if (!descriptor.empty()) {
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "theme.json", kBom + descriptor));
        }
        return folder;
    }
    // recent.json naming the folders in order.
    void WriteList(const std::vector<std::string>& folders) {
        // Each folder becomes a key with a null value. The order of insertion is the list's order,
        // newest first, as the listing test's expected order shows. A folder given twice would
        // collapse into one key.
        KJson::Json recent = KJson::Json::object();
        for (const std::string& folder : folders)
            recent[folder] = nullptr;
        // An ASSERT inside a helper returns only from the helper, so the calling test carries on
        // with whatever file exists.
        ASSERT_TRUE(KJson::SaveFile(file, KJson::Json{{"recent", recent}}));
    }

    TempFolder temp;
    // This initializer uses temp, so temp has to stay declared above it: members are constructed
    // in declaration order.
    const std::string file = RecentProjects::RecentFile(temp / "Data");
};

TEST_F(RecentProjectsTest, ListsExistingFoldersNewestFirstWithTheirThemesTitles) {
    const std::string sea = Project("Sea", R"({"information":{"name":"Blue Sea"}})");
    const std::string bare = Project("Bare", "");
    const std::string untitled = Project("Untitled", R"({"information":{"author":"Ann"}})");
    const std::string broken = Project("Broken", R"({"information":)");
    // Too large to be a theme's description: not read.
    const std::string huge = Project("Huge", R"({"information":{"name":"Huge"}})" +
                                                 std::string(ThemeProject::kMaxDescriptorBytes, ' '));
    // The folder is named in the list but never created, so the listing has to skip it.
    const std::string gone = temp / "Gone" + Delim();
    WriteList({gone, sea, bare, untitled, broken, huge});

    const std::vector<RecentProject> listed = RecentProjects::ListRecentProjects(file);
    // Six folders are written. Dropping gone leaves five, still in the order they were written.
    ASSERT_EQ(listed.size(), 5u) << "the deleted folder is not listed";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {sea, "Blue Sea"}, {bare, "unknown"}, {untitled, "unknown"}, {broken, "unknown"}, {huge, "unknown"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listed[i].folder, expected[i].first);
        EXPECT_EQ(listed[i].title, expected[i].second) << listed[i].folder;
    }
}

TEST_F(RecentProjectsTest, AFileWithoutARecentObjectListsNothing) {
    Project("Sea", R"({"information":{"name":"Sea"}})");
    const std::string sea = temp / "Sea" + Delim();
    // The cases are empty text, an object without "recent", "recent" as an array, truncated JSON
    // and a top-level array. None of them holds a "recent" object, so each lists nothing.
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
    // Trace: the list goes [a], then [b,a], then [c,b,a]. Adding a again moves it to the front
    // instead of adding a second entry, which gives [a,c,b].
    for (const std::string& folder : {a, b, c, a})
        ASSERT_TRUE(RecentProjects::AddRecentProject(file, folder).written);
    EXPECT_EQ(RecentProjects::RecentFolders(file), (std::vector<std::string>{a, c, b}));

    const std::string bytes = FileIO::ReadBytes(file).value_or("");
    // The list is saved with the BOM, so the parse below skips those three bytes.
    EXPECT_TRUE(bytes.starts_with(kBom));
    EXPECT_NE(bytes.find("\r\n"), std::string::npos) << "formatted";
    const KJson::Json tree = KJson::Parse(std::string_view(bytes).substr(3)).tree.value_or(KJson::Json());
    // Entries keep the null value that WriteList also uses, so lists written by either side have
    // the same shape.
    EXPECT_TRUE(tree["recent"][a].is_null());
}

TEST_F(RecentProjectsTest, AddingKeepsTheFilesOtherMembersInPlace) {
    const std::string a = Project("A", "{}");
    const std::string b = Project("B", "{}");
    // The members other than "recent" are arbitrary. Only "recent" is expected to change.
    const KJson::Json before = {{"version", 2}, {"recent", {{b, nullptr}}}, {"pinned", {{"x", true}}}};
    ASSERT_TRUE(KJson::SaveFile(file, before));
    ASSERT_TRUE(RecentProjects::AddRecentProject(file, a).written);

    KJson::Json expected = before;
    // The new folder goes in front of the one already listed. version and pinned are carried over
    // as they were.
    expected["recent"] = KJson::Json{{a, nullptr}, {b, nullptr}};
    EXPECT_EQ(KJson::Document::load(file).tree(), expected);
}

// The list keeps the newest entries a person goes back to; a longer list is read only that far.
TEST_F(RecentProjectsTest, TheListHoldsAtMostTheNewestEntries) {
    std::vector<std::string> many;
    const std::string base = temp / "P";
    // This writes kMaxRecentProjects + 50 entries and creates none of the folders, so
    // RecentFolders evidently returns the names without checking that the folders exist.
    for (std::size_t i = 0; i < RecentProjects::kMaxRecentProjects + 50; ++i)
        many.push_back(base + std::to_string(i) + Delim());
    WriteList(many);
    // Only the first kMaxRecentProjects entries are read. The fifty after them are ignored.
    const std::vector<std::string> newest(many.begin(), many.begin() + RecentProjects::kMaxRecentProjects);
    EXPECT_EQ(RecentProjects::RecentFolders(file), newest);

    const std::string a = Project("A", "{}");
    ASSERT_TRUE(RecentProjects::AddRecentProject(file, a).written);
    std::vector<std::string> expected = {a};
    // Adding a to a full list puts it first and drops the oldest entry that was read. The list
    // stays at kMaxRecentProjects entries: a, then newest without its last element.
    expected.insert(expected.end(), newest.begin(), newest.end() - 1);
    EXPECT_EQ(RecentProjects::RecentFolders(file), expected);
}

// Nothing of a list that cannot be read is lost: it is moved beside (".bad", then ".bad1") before
// a new list starts. A list too large is not read at all, not even to be listed.
TEST_F(RecentProjectsTest, AListThatCannotBeReadIsKeptBesideBeforeANewOneStarts) {
    const std::string a = Project("A", "{}");
    std::string large = "{\"recent\": {\"" + a + "\": null}}";
    // The padding is spaces, so the text stays valid JSON. Its only flaw is its size, one byte
    // over kMaxRecentFileBytes.
    large.resize(RecentProjects::kMaxRecentFileBytes + 1, ' ');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not JSON", "{\"recent\":{"},
        {"too large", large},
        {"no object", "[1, 2]"},
        {"a list that is no object", "{\"recent\": [\"C:\\\\A\\\\\"], \"version\": 2}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the Data folder each round also deletes the previous round's .bad file, so
        // every case expects the name .bad again.
        ASSERT_TRUE(FileIO::RemoveTree(temp / "Data"));
        ASSERT_TRUE(FileIO::WriteBytesAtomic(file, c.bytes));
        EXPECT_TRUE(RecentProjects::ListRecentProjects(file).empty());
        // Comparing the optional bytes directly also fails if the file has vanished.
        EXPECT_TRUE(FileIO::ReadBytes(file) == c.bytes) << "listing writes nothing";

        // Adding is what moves an unreadable list aside. written is still true and reason is
        // filled, because a new list replaces the old one.
        const RecentProjects::Added added = RecentProjects::AddRecentProject(file, a);
        EXPECT_TRUE(added.written);
        EXPECT_EQ(added.keptAs, file + ".bad");
        EXPECT_FALSE(added.reason.empty());
        EXPECT_TRUE(FileIO::ReadBytes(file + ".bad") == c.bytes);
        // The new list holds only a. Nothing from the unreadable list is merged into it.
        EXPECT_EQ(RecentProjects::RecentFolders(file), std::vector<std::string>{a});
    }

    // The last case left file.bad in place, so this unreadable list has to take the next free
    // name.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "{"));
    EXPECT_EQ(RecentProjects::AddRecentProject(file, a).keptAs, file + ".bad1") << "an older copy stays";
    EXPECT_EQ(FileIO::ReadBytes(file + ".bad1").value_or(""), "{");
    EXPECT_EQ(RecentProjects::AddRecentProject(file, a).keptAs, "") << "a readable list is not moved";
}

TEST_F(RecentProjectsTest, ClearingDeletesTheFile) {
    ASSERT_TRUE(RecentProjects::AddRecentProject(file, Project("A", "{}")).written);
    // Clearing removes the file instead of writing an empty list.
    EXPECT_TRUE(RecentProjects::ClearRecentProjects(file));
    EXPECT_FALSE(FileIO::PathExists(file));
    EXPECT_TRUE(RecentProjects::ClearRecentProjects(file)) << "nothing to clear";
}

} // namespace
