// The asset library's entries over real asset folders: the scan with the migration of old
// folders, the Workshop items, the list's kind and search tests and the thumbnail rule.
#include "workshop/AssetItems.h"

#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "tests/shared/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using ThemeItems::ScanInputs;
using ThemeItems::ThumbnailFiles;
using ThemeItems::TItemInfo;
using Names = std::vector<std::string>;

// Tree expects this byte-order mark at the start of every item.json that the scan saves, and skips
// its three bytes before parsing.
constexpr char kBom[] = "\xEF\xBB\xBF";
// Expected paths are built with the platform delimiter so that they compare equal to the paths the
// scan returns.
const std::string D(1, FileIO::PathDelimiter());
// The pickers' kinds, which the tests loop over so that every picker is checked.
const Names kAllKinds = {"mouseTrack", "mouseDown", "particle", "2dvfx", "filter", "visualizer"};

// Passes the bytes as UTF-8 so that non-ASCII file names are not read in the system code page.
std::filesystem::path FsPath(const std::string& utf8) {
    return std::u8string(utf8.begin(), utf8.end());
}

// Gives a file an old modification time, so that a later write shows.
void Age(const std::string& file) {
    // A fixed time in the past, so any write during the test gives a later modification time.
    const std::chrono::sys_seconds time{std::chrono::seconds(1500000000)};
    std::filesystem::last_write_time(FsPath(file), std::chrono::file_clock::from_sys(time));
}

std::filesystem::file_time_type Modified(const std::string& file) {
    return std::filesystem::last_write_time(FsPath(file));
}

// The names of the entries the picker of that kind lists (the list's kind test applied).
Names Listed(const std::vector<TItemInfo>& items, std::string_view kind) {
    // Keeps scan order, so the tests also check the order of the entries.
    Names names;
    for (const TItemInfo& item : items)
        if (AssetItems::IsOfKind(item, kind))
            names.push_back(item.name);
    return names;
}

const TItemInfo* Find(const std::vector<TItemInfo>& items, std::string_view name) {
    for (const TItemInfo& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

// An item.json as the test compares it: its top-level keys in order, then each descriptor's name
// and value ("kind,name,properties | position=1,2,3 rotation=0,0,0").
std::string Summary(const KJson::Json& tree) {
    std::string text;
    // Keys appear in the order tree.items() yields them, which the expected strings rely on, e.g.
    // "name,kind,src,properties".
    for (const auto& [key, value] : tree.items())
        text += (text.empty() ? "" : ",") + key;
    text += " |";
    // Descriptors are listed only when "properties" is an array; otherwise the summary ends at "
    // |", which is how "Glow" is expected to look.
    if (const KJson::Json* properties = KJson::FindMember(tree, "properties"); properties && properties->is_array())
        for (const KJson::Json& descriptor : *properties)
            text += " " + KJson::getJs(descriptor, "name", "") + "=" + KJson::getJs(descriptor, "value", "");
    return text;
}

class AssetItemsTest : public ::testing::Test {
protected:
    // An asset folder below "Assets" with each file written; returns it with its delimiter.
    std::string Folder(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> files) {
        const std::string folder = FileIO::WithTrailingDelimiter(temp / name);
        EXPECT_TRUE(FileIO::CreateDirectoryTree(folder));
        for (const auto& [file, text] : files)
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + file, text));
        return folder;
    }
    std::string Asset(const std::string& name, std::initializer_list<std::pair<const char*, std::string>> files) {
        return Folder("Assets/" + name, files);
    }
    ScanInputs Inputs() const {
        ScanInputs inputs;
        // The scan reads the Assets folder. now is fixed at 2030-01-01, which lets a download's dt
        // be compared exactly with it.
        inputs.themesPath = FileIO::WithTrailingDelimiter(temp / "Assets");
        inputs.now = KDateTime::EncodeDate(2030, 1, 1);
        return inputs;
    }
    // "<missing>" makes an absent file compare unequal to any expected text.
    static std::string Bytes(const std::string& file) { return FileIO::ReadBytes(file).value_or("<missing>"); }
    static KJson::Json Tree(const std::string& file) {
        const std::string bytes = Bytes(file);
        EXPECT_TRUE(bytes.starts_with(kBom)) << file << " was not saved with a byte-order mark";
        // Parsing starts after the mark only when it is present, so a missing mark is reported
        // once and the content is still compared.
        return KJson::Parse(std::string_view(bytes).substr(bytes.starts_with(kBom) ? 3 : 0)).tree.value_or(nullptr);
    }

    TempFolder temp;
};

TEST(AssetKinds, EachKindHasItsGalleryCategoryAndOthersKeepTheStartCategory) {
    // The cases show that kinds match regardless of case, and that "screen", an empty kind or an
    // unknown one all give "11".
    const std::pair<const char*, const char*> cases[] = {
        {"mouseTrack", "12"}, {"MOUSEDOWN", "13"}, {"particle", "14"}, {"2dvfx", "15"}, {"Filter", "20"},
        {"visualizer", "21"}, {"screen", "11"},    {"", "11"},         {"unknown", "11"},
    };
    for (const auto& [kind, tid] : cases)
        EXPECT_EQ(AssetItems::GalleryTID(kind), tid) << kind;
}

// One asset folder as written before the scan and what the scan must leave in it.
struct MigrationCase {
    const char* folder;
    const char* effectJson; // nullptr: none
    const char* itemJson;   // nullptr: none
    const char* listedIn;   // the one picker that lists it; nullptr: none
    const char* after;      // item.json's Summary after the scan; nullptr: its bytes as they were
    bool effectJsonLeft;
};

const MigrationCase kMigrations[] = {
    // The old descriptor takes the new name; the old kind and top-level values are brought up to date.
    {"Snow", R"({"name":"Snow","kind":"screen","position":"1,2,3","rotation":"0,90,0","src":"snow.json"})",
     nullptr, "particle", "name,kind,src,properties | position=1,2,3 rotation=0,90,0", false},
    {"Click", nullptr, R"({"name":"Click","kind":"hit"})", "mouseDown",
     "name,kind,properties | scale=0 duration=3", false},
    {"Trail", nullptr, R"({"name":"Trail","kind":"Track","scale":0.5,"duration":"7"})", "mouseTrack",
     "name,kind,duration,properties | scale=0.5", false},
    // A current asset without descriptors gets an empty array; one with them is left as it is.
    {"Glow", nullptr, R"({"name":"Glow","kind":"filter"})", "filter", "name,kind,properties |", false},
    // Both descriptors: the old one goes, the current one stays as it is.
    {"Both", R"({"name":"Old","kind":"screen"})", R"({"name":"Both","kind":"2dvfx","properties":[]})", "2dvfx",
     nullptr, false},
    // Unreadable: never saved over, and the old descriptor beside it is kept.
    {"Broken", R"({"name":"Kept","kind":"screen"})", R"({"name":"Broken","kind":"particle",)", nullptr, nullptr,
     true},
    {"Array", nullptr, R"(["kind","particle"])", nullptr, nullptr, false},
};

// item.json is aged so that only a real rewrite changes its time; effect.json needs no aging
// because the check is whether it still exists.
TEST_F(AssetItemsTest, ScanningBringsOldAssetFoldersUpToDateAndEachPickerListsItsOwnKind) {
    for (const MigrationCase& c : kMigrations) {
        const std::string folder = Asset(c.folder, {});
        if (c.effectJson) {
            ASSERT_TRUE(FileIO::WriteBytesAtomic(folder + "effect.json", c.effectJson));
        }
        if (c.itemJson) {
            ASSERT_TRUE(FileIO::WriteBytesAtomic(folder + "item.json", c.itemJson));
            Age(folder + "item.json");
        }
    }
    // A JSON file loose in Assets, outside any asset folder, must appear in no picker's list.
    Folder("Assets", {{"loose.json", R"({"kind":"particle"})"}});

    // Each kind's list must hold exactly the folders whose listedIn names it, which is at most one
    // per kind here.
    for (const std::string& kind : kAllKinds) {
        SCOPED_TRACE(kind);
        const auto items = AssetItems::ScanAssets(Inputs(), kind);
        Names expected;
        for (const MigrationCase& c : kMigrations)
            if (c.listedIn && kind == c.listedIn)
                expected.push_back(c.folder);
        EXPECT_EQ(Listed(items, kind), expected);
    }
    for (const MigrationCase& c : kMigrations) {
        SCOPED_TRACE(c.folder);
        const std::string folder = temp / "Assets" + D + c.folder + D;
        // Without an expected summary the file must be byte for byte as written, so Both, Broken
        // and Array must not be saved over.
        if (c.after)
            EXPECT_EQ(Summary(Tree(folder + "item.json")), c.after);
        else
            EXPECT_EQ(Bytes(folder + "item.json"), c.itemJson);
        // Only Broken keeps its effect.json; every other old descriptor is removed or was never
        // there.
        EXPECT_EQ(FileIO::FileExists(folder + "effect.json"), c.effectJsonLeft);
    }
}

TEST_F(AssetItemsTest, AnUpToDateFolderIsNotWrittenAgain) {
    // An old kind with a top-level position, so the first scan has to migrate the file.
    const std::string folder = Asset("Snow", {{"item.json", R"({"name":"Snow","kind":"screen","position":"1,2,3"})"}});
    AssetItems::ScanAssets(Inputs(), "particle");
    const std::string migrated = Bytes(folder + "item.json");
    // Aging after the first scan means that any second write, by a scan or by a direct migration,
    // would show as a new time.
    Age(folder + "item.json");
    const auto aged = Modified(folder + "item.json");

    AssetItems::ScanAssets(Inputs(), "particle");
    AssetItems::MigrateAssetFolder(folder);
    EXPECT_EQ(Modified(folder + "item.json"), aged);
    EXPECT_EQ(Bytes(folder + "item.json"), migrated);
}

// The migration alone, as the scans of every kind make it, also on a folder named without its
// trailing delimiter.
TEST_F(AssetItemsTest, MigrateAssetFolderWorksWhateverTheKindAndLeavesAnUnreadableFileAlone) {
    const std::string trail = Asset("Trail", {{"effect.json", R"({"kind":"track","scale":"2"})"}});
    // Passing the folder without its trailing delimiter checks that the migration adds it before
    // naming files.
    AssetItems::MigrateAssetFolder(trail.substr(0, trail.size() - 1));
    // The old file becomes item.json, and its top-level "scale" of "2" moves into a descriptor.
    EXPECT_EQ(Summary(Tree(trail + "item.json")), "kind,properties | scale=2");
    EXPECT_FALSE(FileIO::FileExists(trail + "effect.json"));

    // One content is not valid JSON text and the other is an array rather than an object; both
    // must stay untouched with effect.json kept.
    for (const std::string unreadable : {"\xFF\xFE{", "[\"kind\",\"particle\"]"}) {
        const std::string broken = Asset("Broken", {{"item.json", unreadable}, {"effect.json", "{}"}});
        AssetItems::MigrateAssetFolder(broken);
        EXPECT_EQ(Bytes(broken + "item.json"), unreadable);
        EXPECT_TRUE(FileIO::FileExists(broken + "effect.json")) << unreadable;
    }
}

TEST_F(AssetItemsTest, EntriesCarryTheirDescriptorsValuesAndTheTextBeforeTheMigrationAddedDescriptors) {
    // All the optional fields are set, and the tag carries spaces that the entry must trim.
    const std::string snow = Asset("snow-01", {{"item.json", R"({"name":"Snow","kind":"screen","author":"Ann",
        "link":"https://ann.test","ver":"2.0","tag":" winter ","src":"fx\\snow.json","doNotSubmitToWorkshop":true,
        "position":"1,2,3"})"}});
    // A tag of spaces only and no ver, so the entry falls back to "Others" and "1.0".
    const std::string bare = Asset("bare", {{"item.json", R"({"kind":"particle","tag":"  ","properties":[]})"}});

    auto items = AssetItems::ScanAssets(Inputs(), "particle");
    ASSERT_EQ(items.size(), 2u);
    const TItemInfo& item = *Find(items, "Snow");
    EXPECT_EQ(item.author, "Ann");
    EXPECT_EQ(item.link, "https://ann.test");
    EXPECT_EQ(item.ver, "2.0");
    EXPECT_EQ(item.tag, "winter");
    EXPECT_TRUE(item.doNotSubmitToWorkshop);
    EXPECT_EQ(item.folderPath, snow);
    // The relative src is joined to the folder and its backslash becomes the platform delimiter.
    EXPECT_EQ(item.src, snow + "fx" + D + "snow.json");
    EXPECT_EQ(item.kind, "particle");
    EXPECT_FALSE(item.isSteam || item.isDownloading);
    EXPECT_GT(item.dt, 0);
    // jsStr is the text as read before this scan's migration added descriptors, so "position" is
    // still a top-level key.
    EXPECT_EQ(Summary(KJson::Parse(item.jsStr).tree.value_or(nullptr)),
              "name,kind,author,link,ver,tag,src,doNotSubmitToWorkshop,position |")
        << "the text before the descriptors were added";

    const TItemInfo& defaults = *Find(items, "bare");
    EXPECT_EQ(defaults.ver, "1.0");
    EXPECT_EQ(defaults.tag, "Others");
    EXPECT_EQ(defaults.src, "");
    EXPECT_FALSE(defaults.doNotSubmitToWorkshop);

    // A second scan reads the rewritten file, and its properties now show position with a default
    // rotation of 0,0,0.
    items = AssetItems::ScanAssets(Inputs(), "particle");
    EXPECT_EQ(Summary(KJson::Parse(Find(items, "Snow")->jsStr).tree.value_or(nullptr)),
              "name,kind,author,link,ver,tag,src,doNotSubmitToWorkshop,properties | position=1,2,3 rotation=0,0,0");
}

TEST_F(AssetItemsTest, WorkshopItemsOfThePickersKindJoinWhileSteamRunsAndDownloadsShowInNoPicker) {
    const std::string local = Asset("Local", {{"item.json", R"({"name":"Local","kind":"particle","properties":[]})"}});
    // Aging puts Local behind the Workshop entries in the newest-first order.
    Age(local + "item.json");
    const std::string rain = Folder("Workshop/111", {{"item.json", R"({"name":"Rain","kind":"Particle"})"}});
    const std::string click = R"({"name":"Click","kind":"hit"})";
    Folder("Workshop/112", {{"item.json", click}});
    Folder("Workshop/113", {{"effect.json", R"({"name":"Old","kind":"particle"})"}});
    Folder("Workshop/114", {{"item.json", R"({"name":"Glow","kind":"filter"})"}});
    ScanInputs inputs = Inputs();
    inputs.subscribed = {
        {"111", "installed", temp / "Workshop/111"},
        {"112", "installed", temp / "Workshop/112"}, // an old kind: neither migrated nor taken
        {"113", "installed", temp / "Workshop/113"}, // no item.json
        {"114", "installed", temp / "Workshop/114"}, // another kind
        {"115", "installed", temp / "Workshop/115"}, // no folder
        {"201", "downloading", ""},
    };
    inputs.workshopTitles = {{"201", "Sparks"}};

    // Without steamInited no Workshop entry joins, installed or downloading.
    EXPECT_EQ(Listed(AssetItems::ScanAssets(inputs, "particle"), "particle"), Names{"Local"}) << "Steam not running";

    inputs.steamInited = true;
    const auto items = AssetItems::ScanAssets(inputs, "particle");
    std::vector<std::string> all;
    for (const TItemInfo& item : items)
        all.push_back(item.name);
    // Sparks comes first because a download's dt is inputs.now in 2030, later than any file time.
    // Local is last because its file was aged.
    EXPECT_EQ(all, (Names{"Sparks", "Rain", "Local"})) << "newest first, the download now";
    const TItemInfo& installed = *Find(items, "Rain");
    EXPECT_TRUE(installed.isSteam);
    EXPECT_EQ(installed.steamID, "111");
    EXPECT_EQ(installed.folderPath, rain);
    const TItemInfo& downloading = *Find(items, "Sparks");
    EXPECT_TRUE(downloading.isDownloading && downloading.isSteam);
    EXPECT_EQ(downloading.tag, "Others");
    EXPECT_EQ(downloading.dt, inputs.now);
    // A download carries no kind that any picker accepts, so it appears in no list.
    for (const std::string& kind : kAllKinds)
        EXPECT_FALSE(AssetItems::IsOfKind(downloading, kind)) << kind;
    EXPECT_EQ(Bytes(temp / "Workshop/112/item.json"), click) << "a Workshop item is not migrated";
    // 113 has only an effect.json, and no item.json is created from it.
    EXPECT_FALSE(FileIO::FileExists(temp / "Workshop/113/item.json"));
}

TEST_F(AssetItemsTest, SearchFindsTheStoredOrTheTranslatedTitleIgnoringCase) {
    const std::string langFile = temp / "de.txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(langFile, "[Lang]\nSnow=Schneeflocken\n"));
    // The language file is loaded only for the scan and cleared right after, so nameLang must have
    // been filled during the scan and no later test sees the translation.
    KLang::InitLangIni(langFile);
    Asset("Snow", {{"item.json", R"({"name":"Snow","kind":"particle","properties":[]})"}});
    const auto items = AssetItems::ScanAssets(Inputs(), "particle");
    KLang::InitLangIni("");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].nameLang, "Schneeflocken");

    // The cases expect case-insensitive matching of either title, surrounding spaces ignored, and
    // a blank search matching everything.
    const std::pair<const char*, bool> searches[] = {
        {"FLOCKEN", true}, {"sno", true}, {"  ", true}, {" schnee ", true}, {"rain", false},
    };
    for (const auto& [search, found] : searches)
        EXPECT_EQ(AssetItems::MatchesSearch(items[0], search), found) << "\"" << search << "\"";
}

TEST(AssetThumbnails, TheFoldersPreviewThenItsOwn2dvfxThumbnailAndForWorkshopEntriesTheCacheFirst) {
    // The paths are relative and no files exist; the candidates come from names alone.
    const std::string folder = "Assets" + D + "Snow" + D;
    const std::string cache = "Cache" + D + "Images" + D;
    const ThumbnailFiles preview{folder + "preview_thumb.jpg", folder + "preview.jpg", 200};
    const ThumbnailFiles vfx{folder + "2dvfx_preview_thumb.jpg", "", 200};
    const ThumbnailFiles cached{cache + "thumb" + D + "111.jpg", cache + "111.jpg", 200};

    TItemInfo local;
    local.folderPath = folder;
    TItemInfo installed = local;
    installed.isSteam = true;
    installed.steamID = "111";
    TItemInfo downloading;
    downloading.isSteam = downloading.isDownloading = true;
    downloading.steamID = "111";

    // Each case gives the order of the candidates: a local entry gets the folder's two, an
    // installed one gets the Workshop cache first, a download gets only the cache, and an empty
    // cache name drops the cache candidate.
    const struct {
        const char* what;
        const TItemInfo& item;
        std::string workshopCache;
        std::vector<ThumbnailFiles> expected;
    } cases[] = {
        {"local", local, "Cache", {preview, vfx}},
        {"installed", installed, "Cache", {cached, preview, vfx}},
        {"downloading", downloading, "Cache", {cached}},
        {"no cache yet", installed, "", {preview, vfx}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetItems::ThumbnailCandidates(c.item, c.workshopCache), c.expected) << c.what;
}

} // namespace
