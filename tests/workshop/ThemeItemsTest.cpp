/*
 * Tests for listing themes: scanning a themes folder and the subscribed Workshop folders into
 * TItemInfo entries, then ordering, searching, tab and count texts, tag collection, item tag
 * values, preselection for a monitor, resolving action folders and choosing thumbnail files. The
 * scan tests build real folders and descriptor files in a temporary folder with Folder, and they
 * get their ScanInputs from Inputs, which fixes the themes path and the current time. The other
 * tests build entries in memory with Item. The preselection test changes the global
 * uCfg::MonitorThemeArray and clears it again in TearDown.
 */
#include "workshop/ThemeItems.h"

#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "shared/ThemeProject.h"
#include "shared/uCfg.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using ThemeItems::ScanInputs;
using ThemeItems::SubscribedItem;
using ThemeItems::TItemInfo;

// The platform path delimiter, used to build the paths the tests expect.
const char D = FileIO::PathDelimiter();

// The bytes go into a u8string so that std::filesystem reads them as UTF-8, whatever the system
// code page is.
std::filesystem::path FsPath(const std::string& utf8) {
    return std::u8string(utf8.begin(), utf8.end());
}

// Gives a file a modification time in whole seconds since 1970 and returns that time as the
// scan reads it.
KDateTime::TDateTime SetModified(const std::string& file, long long unixSeconds) {
    const std::chrono::sys_seconds time{std::chrono::seconds(unixSeconds)};
    // file_clock has an epoch of its own, so the system time is converted with from_sys before it
    // is set.
    std::filesystem::last_write_time(FsPath(file), std::chrono::file_clock::from_sys(time));
    return KDateTime::UnixToDateTime(static_cast<double>(unixSeconds));
}

// Gives the path relative to the current working folder, so it is not a full path; the scan test
// uses it for a subscribed item whose folder is given that way.
std::string FromCurrentFolder(const std::string& path) {
    const std::u8string text = std::filesystem::relative(FsPath(path)).u8string();
    return std::string(text.begin(), text.end());
}

// Returns the first entry whose name matches exactly, or nullptr.
const TItemInfo* Find(const std::vector<TItemInfo>& items, std::string_view name) {
    for (const TItemInfo& item : items) {
        if (item.name == name)
            return &item;
    }
    return nullptr;
}

std::vector<std::string> Names(const std::vector<TItemInfo>& items) {
    std::vector<std::string> names;
    for (const TItemInfo& item : items)
        names.push_back(item.name);
    return names;
}

// A themes folder and a Workshop folder, both real.
class ThemeItemsScanTest : public ::testing::Test {
protected:
    // folder below the temporary folder, with each file written; returns it with its delimiter.
    std::string Folder(const std::string& relative,
                       std::initializer_list<std::pair<const char*, const char*>> files) {
        // The trailing delimiter lets file names be appended directly. Calling it with "Themes"
        // and loose.txt puts a plain file, not a folder, in the themes folder.
        const std::string folder = FileIO::WithTrailingDelimiter(temp / relative);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        for (const auto& [name, text] : files)
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + name, text));
        return folder;
    }
    ScanInputs Inputs() const {
        ScanInputs inputs;
        inputs.themesPath = FileIO::WithTrailingDelimiter(temp / "Themes");
        // A fixed current time (the start of 2030) gives downloading entries a known date; all
        // other inputs keep their defaults.
        inputs.now = KDateTime::EncodeDate(2030, 1, 1);
        return inputs;
    }

    TempFolder temp;
};

// Of the nine folders, BadProject (project.json that fails to parse) and Empty (no descriptor) are
// not listed. Every other folder is listed, even one whose theme.json fails to parse. A missing
// name falls back to the folder name, and the tag is trimmed of blanks.
TEST_F(ThemeItemsScanTest, ThemeFoldersReadWithTheirDefaults) {
    Folder("Themes/Sea", {{"theme.json", R"({"information": {"name": "Sea Waves", "author": "Ann",
        "link": "https://x", "ver": "2.1", "tag": "  calm, blue  ", "doNotSubmitToWorkshop": true}})"}});
    Folder("Themes/NoInfo", {{"theme.json", R"({"background": {}})"}});
    Folder("Themes/Broken", {{"theme.json", R"({"information": {"name": "Lost")"}});
    Folder("Themes/InfoText", {{"theme.json", R"({"information": "Sky"})"}});
    Folder("Themes/BlankTag", {{"theme.json", R"({"information": {"tag": "   "}})"}});
    Folder("Themes/Project", {{"project.json", R"({"title": "From Project", "type": "video"})"}});
    Folder("Themes/Upup", {{"theme.upup", R"({"name": "From Upup", "themeType": "2"})"}});
    Folder("Themes/BadProject", {{"project.json", R"({"title": )"}});
    Folder("Themes/Empty", {{"preview.jpg", "x"}});
    Folder("Themes", {{"loose.txt", "not a folder"}});

    const auto items = ThemeItems::ScanThemes(Inputs());

    struct Expected {
        const char* name;
        const char* folder;
        const char* ver;
        const char* tag;
    } const expected[] = {
        {"Sea Waves", "Sea", "2.1", "calm, blue"}, {"NoInfo", "NoInfo", "1.0", "Others"},
        {"Broken", "Broken", "1.0", "Others"},     {"InfoText", "InfoText", "1.0", "Others"},
        {"BlankTag", "BlankTag", "1.0", "Others"}, {"From Project", "Project", "1.0", "Others"},
        {"From Upup", "Upup", "1.0", "Others"},
    };
    // The names found are printed, so a wrong count shows which entries came back.
    ASSERT_EQ(items.size(), std::size(expected)) << ::testing::PrintToString(Names(items));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const TItemInfo* item = Find(items, e.name);
        ASSERT_NE(item, nullptr);
        // folderPath is the themes folder, the folder name and a trailing delimiter.
        EXPECT_EQ(item->folderPath, temp / "Themes" + D + e.folder + D);
        EXPECT_EQ(item->ver, e.ver);
        EXPECT_EQ(item->tag, e.tag);
        EXPECT_FALSE(item->isSteam || item->isDownloading);
        EXPECT_EQ(item->steamID, "");
    }
    const TItemInfo& sea = *Find(items, "Sea Waves");
    EXPECT_EQ(sea.author, "Ann");
    EXPECT_EQ(sea.link, "https://x");
    EXPECT_TRUE(sea.doNotSubmitToWorkshop);
    EXPECT_FALSE(Find(items, "NoInfo")->doNotSubmitToWorkshop);
    // The foreign descriptors became theme.json; the broken one is kept for the user.
    EXPECT_TRUE(FileIO::FileExists(temp / "Themes/Project/theme.json"));
    EXPECT_FALSE(FileIO::FileExists(temp / "Themes/Project/project.json"));
    EXPECT_TRUE(FileIO::FileExists(temp / "Themes/BadProject/project.json"));
}

// A descriptor of exactly size bytes: blanks pad it after its opening brace.
std::string PaddedDescriptor(const std::string& members, std::uint64_t size) {
    // The padding is the target size minus the length of "{...}": members "" with size 5 gives "{"
    // plus 3 blanks plus "}". The size must not be smaller than that length.
    std::string text = std::string("{") + members + "}";
    text.insert(1, std::string(static_cast<std::size_t>(size) - text.size(), ' '));
    return text;
}

// A file larger than a descriptor can be is not read, however valid: its folder lists as a broken
// one does, and the foreign descriptors beside it are kept.
TEST_F(ThemeItemsScanTest, ADescriptorLargerThanOneCanBeCountsAsBroken) {
    // A theme.json of exactly the limit is read, so it lists under the name "Read". One byte more
    // lists the folder under its own name, as a broken one does. An oversize project.json is
    // neither listed nor converted.
    const std::uint64_t limit = ThemeProject::kMaxDescriptorBytes;
    const std::string atLimit = Folder("Themes/AtLimit", {});
    const std::string beyond = Folder("Themes/Beyond", {{"project.json", R"({"title": "From Project"})"}});
    const std::string bigProject = Folder("Themes/BigProject", {});
    ASSERT_TRUE(FileIO::WriteBytesAtomic(atLimit + "theme.json",
                                         PaddedDescriptor(R"("information": {"name": "Read"})", limit)));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        beyond + "theme.json", PaddedDescriptor(R"("information": {"name": "Not Read"})", limit + 1)));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(bigProject + "project.json",
                                         PaddedDescriptor(R"("title": "Not Read Either")", limit + 1)));

    const auto items = ThemeItems::ScanThemes(Inputs());
    std::vector<std::string> names = Names(items);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Beyond", "Read"}));
    EXPECT_TRUE(FileIO::FileExists(beyond + "project.json"));
    EXPECT_TRUE(FileIO::FileExists(bigProject + "project.json"));
    EXPECT_FALSE(FileIO::FileExists(bigProject + "theme.json"));
}

// Entries run newest first, dated by when theme.json was last changed. Equal dates fall back to
// the name compared without case, so "A twin" comes before "b twin".
TEST_F(ThemeItemsScanTest, DatesComeFromThemeJsonAndOrderTheResult) {
    const std::string old = Folder("Themes/Old", {{"theme.json", "{}"}});
    const std::string young = Folder("Themes/Young", {{"theme.json", "{}"}});
    const std::string twinB = Folder("Themes/b twin", {{"theme.json", "{}"}});
    const std::string twinA = Folder("Themes/A twin", {{"theme.json", "{}"}});
    const auto oldDate = SetModified(old + "theme.json", 1500000000);
    const auto youngDate = SetModified(young + "theme.json", 1600000000);
    SetModified(twinB + "theme.json", 1550000000);
    SetModified(twinA + "theme.json", 1550000000);

    const auto items = ThemeItems::ScanThemes(Inputs());
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Young", "A twin", "b twin", "Old"}));
    EXPECT_EQ(Find(items, "Old")->dt, oldDate);
    EXPECT_EQ(Find(items, "Young")->dt, youngDate);
}

// A subscribed item is listed only while Steam runs, and only when it is installed in a folder
// given by full path that holds a theme.json. Items 112 to 115 fail one of these and are dropped.
// Downloading and queued items are always listed.
TEST_F(ThemeItemsScanTest, WorkshopItemsJoinWhileSteamRuns) {
    Folder("Themes/Local", {{"theme.json", "{}"}});
    const std::string installed =
        Folder("Workshop/111", {{"theme.json", R"({"information": {"name": "Dunes"}})"}});
    Folder("Workshop/113", {{"preview.jpg", "x"}});
    Folder("Workshop/114", {{"project.json", R"({"title": "Foreign"})"}});
    ScanInputs inputs = Inputs();
    inputs.subscribed = {
        {"111", "installed", temp / "Workshop/111"},
        {"112", "installed", temp / "Workshop/112"}, // folder missing
        {"113", "installed", temp / "Workshop/113"}, // no theme.json
        {"114", "installed", temp / "Workshop/114"}, // a foreign descriptor is not converted here
        {"115", "installed", FromCurrentFolder(temp / "Workshop/111")}, // not a full path
        {"201", "downloading", ""},
        {"202", "queued", ""},
        {"203", "downloading", ""},
    };
    // The title of a download comes from workshopTitles. A missing title (202) or a blank one
    // (203) falls back to the item ID.
    inputs.workshopTitles = {{"201", "Rain"}, {"203", " "}};

    EXPECT_EQ(Names(ThemeItems::ScanThemes(inputs)), (std::vector<std::string>{"Local"}))
        << "Steam not running";

    inputs.steamInited = true;
    const auto items = ThemeItems::ScanThemes(inputs);
    // Downloads carry the current time and so come first.
    EXPECT_EQ(Names(items), (std::vector<std::string>{"202", "203", "Rain", "Dunes", "Local"}));
    const TItemInfo& dunes = *Find(items, "Dunes");
    EXPECT_EQ(dunes.folderPath, installed);
    EXPECT_TRUE(dunes.isSteam);
    EXPECT_FALSE(dunes.isDownloading);
    EXPECT_EQ(dunes.steamID, "111");
    // Foreign descriptors in Workshop folders are left as they are, unlike those in the themes
    // folder.
    EXPECT_TRUE(FileIO::FileExists(temp / "Workshop/114/project.json"));

    const TItemInfo& rain = *Find(items, "Rain");
    EXPECT_TRUE(rain.isSteam && rain.isDownloading);
    EXPECT_EQ(rain.steamID, "201");
    EXPECT_EQ(rain.folderPath, "");
    // A download has no folder and takes the scan's current time as its date, with the default
    // version and tag.
    EXPECT_EQ(rain.dt, inputs.now);
    EXPECT_EQ(rain.ver, "1.0");
    EXPECT_EQ(rain.tag, "Others");
}

TEST_F(ThemeItemsScanTest, AMissingOrBlankThemesFolderGivesNothing) {
    // Inputs names a themes folder that was never created, and a default ScanInputs has a blank
    // themes path.
    EXPECT_TRUE(ThemeItems::ScanThemes(Inputs()).empty());
    EXPECT_TRUE(ThemeItems::ScanThemes(ScanInputs{}).empty());
}

// An entry with only a name and a date.
TItemInfo Item(const char* name, double dt) {
    TItemInfo item;
    item.name = name;
    item.dt = dt;
    return item;
}

// Compare returns -1 when the left entry goes first. "date" puts the newer first and breaks ties
// by name without case. "name" compares without case and puts the newer first on equal names. The
// sort key is matched without case, and any other key orders by date alone, so equal dates give 0.
TEST(ThemeItemsOrderTest, DateNameAndAnythingElse) {
    struct Case {
        TItemInfo left, right;
        const char* sortBy;
        int expected;
    } const cases[] = {
        {Item("a", 2), Item("b", 1), "date", -1},      {Item("a", 1), Item("b", 2), "date", 1},
        {Item("b", 1), Item("A", 1), "date", 1},       {Item("Sea", 1), Item("sEA", 1), "date", 0},
        {Item("b", 1), Item("A", 1), "DaTe", 1},       {Item("apple", 1), Item("Banana", 2), "name", -1},
        {Item("Sea", 1), Item("sea", 2), "name", 1},   {Item("Sea", 2), Item("sea", 1), "name", -1},
        {Item("Sea", 1), Item("sea", 1), "name", 0},   {Item("a", 1), Item("b", 1), "popular", 0},
        {Item("b", 2), Item("a", 1), "popular", -1},   {Item("a", 1), Item("b", 2), "", 1},
        {Item("Ähre", 1), Item("ähre", 2), "name", 1}, // lower-cased beyond ASCII
        {Item("z", 1), Item("é", 1), "name", -1},      // by character code, not by alphabet
    };
    // Both argument orders are checked, so each result must be the negation of the swapped one.
    for (const Case& c : cases) {
        EXPECT_EQ(ThemeItems::Compare(c.left, c.right, c.sortBy), c.expected)
            << c.left.name << " " << c.right.name << " " << c.sortBy;
        EXPECT_EQ(ThemeItems::Compare(c.right, c.left, c.sortBy), -c.expected)
            << c.right.name << " " << c.left.name << " " << c.sortBy;
    }
}

// Sort keeps equal entries in input order: under "popular", c and a share date 1 and keep their
// order. Under "name", B comes before b because it is newer. Under "date", a comes before c by
// name.
TEST(ThemeItemsOrderTest, SortKeepsTheOrderOfEqualEntries) {
    std::vector<TItemInfo> items = {Item("c", 1), Item("B", 3), Item("a", 1), Item("b", 2)};
    ThemeItems::Sort(items, "popular");
    EXPECT_EQ(Names(items), (std::vector<std::string>{"B", "b", "c", "a"}));
    ThemeItems::Sort(items, "name");
    EXPECT_EQ(Names(items), (std::vector<std::string>{"a", "B", "b", "c"}));
    ThemeItems::Sort(items, "date");
    EXPECT_EQ(Names(items), (std::vector<std::string>{"B", "b", "a", "c"}));
}

// The search text is trimmed, then matched as a substring of the name without case, also beyond
// ASCII. Inner blanks stay as they are, so "ocean  w" fails, and the author is never searched.
// Blank text shows every entry.
TEST(ThemeItemsListTest, SearchLooksAtTheTitleOnly) {
    TItemInfo item = Item("Ocean Wäves", 0);
    item.author = "Sky";
    const struct {
        const char* text;
        bool shown;
    } cases[] = {{"", true},          {"   ", true},  {"wÄVES", true}, {"  ocean ", true},
                 {"ocean  w", false}, {"sky", false}, {"x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ThemeItems::MatchesSearch(item, c.text), c.shown) << "'" << c.text << "'";
}

// The installed tab counts downloading entries and shows the number only when it is not zero.
TEST(ThemeItemsListTest, TabAndCountTexts) {
    std::vector<TItemInfo> items = {Item("a", 0), Item("b", 0)};
    EXPECT_EQ(ThemeItems::InstalledTabText({}), "Installed");
    EXPECT_EQ(ThemeItems::InstalledTabText(items), "Installed");
    items[0].isDownloading = true;
    items[1].isDownloading = true;
    EXPECT_EQ(ThemeItems::InstalledTabText(items), "Installed(2)");
    EXPECT_EQ(ThemeItems::CountText(0), "All 0");
    EXPECT_EQ(ThemeItems::CountText(12), "All 12");
}

// Tags are split at commas and trimmed, and blank ones are skipped. A tag is added only if the
// list lacks it, so the preset "sea" stays first and "blue" appears once.
TEST(ThemeItemsListTest, TagsAreCollectedOnceInOrderOfMeeting) {
    std::vector<TItemInfo> items(3);
    items[0].tag = "calm, blue";
    items[1].tag = " blue ,sea,, ";
    items[2].tag = "Others";
    std::vector<std::string> tags = {"sea"};
    ThemeItems::CollectTags(items, tags);
    EXPECT_EQ(tags, (std::vector<std::string>{"sea", "calm", "blue", "Others"}));
}

// 0 for a plain entry, 2 for one withheld from the Workshop, and 1 for a Steam entry, which wins
// over withheld.
TEST(ThemeItemsListTest, ItemTagMarksSteamAndWithheldEntries) {
    TItemInfo item;
    EXPECT_EQ(ThemeItems::ItemTag(item), 0);
    item.doNotSubmitToWorkshop = true;
    EXPECT_EQ(ThemeItems::ItemTag(item), 2);
    item.isSteam = true;
    EXPECT_EQ(ThemeItems::ItemTag(item), 1);
}

class ThemeItemsPreselectTest : public ::testing::Test {
protected:
    // MonitorThemeArray is global; it is cleared after each test so no path leaks into the next
    // one.
    void TearDown() override { uCfg::MonitorThemeArray = {}; }
};

// Listed folders are compared without case, and the last match wins: index 2, not 0. A monitor
// with no theme never matches the blank entry, and a monitor index outside the array, or an empty
// list, gives -1.
TEST_F(ThemeItemsPreselectTest, TheLastFolderOfTheMonitorWins) {
    uCfg::MonitorThemeArray[1].path = std::string("T") + D + "Sea" + D;
    const std::vector<std::string> listed = {std::string("t") + D + "sea" + D,
                                             std::string("T") + D + "Sky" + D,
                                             std::string("T") + D + "SEA" + D, ""};
    EXPECT_EQ(ThemeItems::PreselectedIndex(listed, 1), 2);
    EXPECT_EQ(ThemeItems::PreselectedIndex(listed, 0), -1)
        << "a monitor without a theme matches no blank folder";
    for (int outside : {-1, 8, 100})
        EXPECT_EQ(ThemeItems::PreselectedIndex(listed, outside), -1) << outside;
    EXPECT_EQ(ThemeItems::PreselectedIndex({}, 1), -1);
}

// ActionFolder takes a full path as it is, even outside the themes folder, and joins a bare name
// under the themes folder with a trailing delimiter after trimming it. Folders that do not exist
// still resolve. Blank text, ".", ".." and names that climb out of the themes folder resolve to
// nothing.
TEST(ThemeItemsActionTest, ActionsActOnlyOnFoldersTheTextNames) {
    TempFolder temp;
    const std::string themes = FileIO::WithTrailingDelimiter(temp / "Themes");
    const std::string workshop = FileIO::WithTrailingDelimiter(temp / "Workshop/111");
    ASSERT_TRUE(FileIO::CreateDirectoryTree(themes + "Sea"));
    ASSERT_TRUE(FileIO::CreateDirectoryTree(workshop));
    const std::string gone = temp / "Gone";

    const struct {
        std::string text;
        std::optional<std::string> folder;
        const char* name;
    } cases[] = {
        {themes + "Sea" + D, themes + "Sea" + D, "Sea"},
        {workshop, workshop, "111"}, // an installed Workshop item lives outside the themes folder
        {"Sea", themes + "Sea" + D, "Sea"},
        {" Sky ", themes + "Sky" + D, "Sky"}, // missing: the action reports it
        {gone, gone + D, "Gone"},
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""}, // an entry still downloading
        {".", std::nullopt, ""},
        {"..", std::nullopt, ""},
        {std::string("Sea") + D + ".." + D + "..", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto target = ThemeItems::ActionFolder(c.text, themes);
        ASSERT_EQ(target.has_value(), c.folder.has_value()) << "'" << c.text << "'";
        if (target) {
            EXPECT_EQ(target->folder, *c.folder);
            EXPECT_EQ(target->name, c.name);
        }
    }
}

// The theme folder's preview_thumb.jpg and preview.jpg come first. A Steam item adds
// Images/thumb/<id>.jpg and Images/<id>.jpg below the cache folder, whether or not that folder
// ends in a delimiter, but only when a cache folder is given. Without a folder only the cached
// pair is left, and an ID holding path parts gives no candidates.
TEST(ThemeItemsThumbnailTest, ThemeFolderFirstThenTheWorkshopCache) {
    const std::string folder = std::string("T") + D + "Sea" + D;
    const std::string cache = std::string("C") + D + "ws";
    const std::string images = cache + D + "Images" + D;
    const ThemeItems::ThumbnailFiles local{folder + "preview_thumb.jpg", folder + "preview.jpg"};
    const ThemeItems::ThumbnailFiles cached{images + "thumb" + D + "42.jpg", images + "42.jpg"};
    using Candidates = std::vector<ThemeItems::ThumbnailFiles>;

    TItemInfo item;
    item.folderPath = folder;
    EXPECT_EQ(ThemeItems::ThumbnailCandidates(item, cache), Candidates{local});
    item.isSteam = true;
    item.steamID = "42";
    EXPECT_EQ(ThemeItems::ThumbnailCandidates(item, cache), (Candidates{local, cached}));
    EXPECT_EQ(ThemeItems::ThumbnailCandidates(item, ""), Candidates{local});
    item.folderPath.clear(); // still downloading
    EXPECT_EQ(ThemeItems::ThumbnailCandidates(item, cache + D), Candidates{cached});
    item.steamID = std::string("..") + D + "42";
    EXPECT_EQ(ThemeItems::ThumbnailCandidates(item, cache), Candidates{});
}

} // namespace
