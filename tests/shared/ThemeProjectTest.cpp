/*
 * Tests ThemeProject, which creates, loads and saves a theme folder's theme.json and edits the
 * effect instances recorded in it. The helpers build a throwaway project under a TempFolder and
 * asset folders beside it. Pick copies an asset into the project's Res folder and records it, as
 * the program does. Tests follow the path through CreateTheme, LoadTheme or ReadTheme, edits to
 * tree(), SaveTheme, and the checks on which copied folders may be deleted. Files are compared
 * either as exact bytes or as the parsed tree's dump(), so member order is part of what is
 * checked.
 */
#include "shared/ThemeProject.h"

#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/shared/TempFolder.h"
#include "shared/TextCodec.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace ThemeProject;

using namespace std::string_literals;

namespace {

// "<missing>" stands in for a file that cannot be read, so a comparison prints it instead of
// failing silently.
std::string Bytes(const std::string& path) {
    return FileIO::ReadBytes(path).value_or("<missing>");
}

// A parse error fails the test but returns an empty Json, so the caller's later checks still run.
Json Parsed(std::string_view text) {
    auto parsed = KJson::Parse(text);
    EXPECT_TRUE(parsed.tree) << text << ": " << parsed.error;
    return parsed.tree ? *parsed.tree : Json();
}

// The tree the file holds now.
Json FileTree(const std::string& file) {
    // DecodeText removes any byte order mark and converts UTF-16 before parsing.
    return Parsed(TextCodec::DecodeText(Bytes(file)));
}

// A project folder below the temporary folder, with the platform's delimiter at its end.
class Project {
public:
    // m_temp is declared before m_folder, so it is built first and this initializer can use it.
    // Reordering the two members would read an unbuilt TempFolder.
    explicit Project(std::string_view name = "Sea Theme")
        : m_folder(FileIO::WithTrailingDelimiter(m_temp / name)) {
        // The project folder lies one level below the temporary folder, which leaves room beside
        // it for "outside" files.
        FileIO::CreateDirectoryTree(m_folder);
    }
    const std::string& folder() const { return m_folder; }
    std::string themeFile() const { return ThemeFilePath(m_folder); }
    // A path below the project; "/" turns into the platform's delimiter.
    std::string operator/(std::string_view relative) const {
        // Replaces each "/" one character at a time; m_folder already ends in a delimiter, so
        // nothing else is inserted.
        std::string path = m_folder;
        for (char c : relative)
            path += c == '/' ? FileIO::PathDelimiter() : c;
        return path;
    }
    const TempFolder& temp() const { return m_temp; }

private:
    TempFolder m_temp;
    std::string m_folder;
};

// An asset folder as the library holds it: item.json and a main file.
std::string MakeAsset(const TempFolder& temp, std::string_view name, std::string_view itemJson) {
    // Assets are made in temp/Assets, outside the project, as a library holds them.
    const std::string folder = temp / ("Assets/" + std::string(name));
    EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + FileIO::PathDelimiter() + "item.json", itemJson));
    EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + FileIO::PathDelimiter() + "main.png", "png"));
    return folder;
}

// Copies the asset into the project and records it, as the asset picker and the form do.
AddedInstance Pick(Json& tree, const Project& project, std::string_view kind, const std::string& asset) {
    // The copy's folder ends in a delimiter (see the last test), so "main.png" is appended
    // directly below. value_or("") lets a failed copy reach CreateAssetItem instead of ending the
    // test.
    const auto copy = CopyAssetIntoProject(project.folder(), asset);
    EXPECT_TRUE(copy) << asset;
    return CreateAssetItem(tree, project.folder(), kind, copy.value_or(""), copy.value_or("") + "main.png");
}

} // namespace

// --- New themes

TEST(ThemeProject, NewThemeDialogWritesTheFirstFileWithItsMembersInOrder) {
    // The name arrives padded with blanks and holding characters a folder name cannot take; the
    // author is padded too.
    TempFolder themes;
    const Created created = CreateTheme(themes.path(), {"  My/Theme?  ", "  Ann  ", 1920, 1080});
    ASSERT_EQ(created.error, CreateError::None);
    EXPECT_EQ(created.name, "My_Theme");
    // The folder is the cleaned name under the themes folder, with a trailing delimiter.
    EXPECT_EQ(created.folder, FileIO::WithTrailingDelimiter(themes / "My_Theme"));

    const std::string bytes = Bytes(ThemeFilePath(created.folder));
    // The file starts with the UTF-8 mark, uses CRLF line ends and indents by two blanks.
    EXPECT_TRUE(bytes.starts_with(TextCodec::kUtf8Bom));
    EXPECT_NE(bytes.find("\r\n  \"information\": {"), std::string::npos) << "indented";
    // dump() keeps member order, so this fixes the order of the new file's members and of its five
    // effect groups.
    EXPECT_EQ(FileTree(ThemeFilePath(created.folder)).dump(),
              R"({"information":{"name":"My_Theme","author":"Ann","link":"","ver":"1.0",)"
              R"("width":1920,"height":1080},"background":{},)"
              R"("effects":{"particles":{},"filters":{},"mouseTrack":{},"mouseDown":{},"visualizer":{}}})");
}

TEST(ThemeProject, NewThemeRefusalsLeaveNoFolder) {
    TempFolder themes;
    // An existing folder named "Taken" makes that name refuse with Exists.
    FileIO::CreateDirectoryTree(themes / "Taken");
    const struct {
        NewTheme theme;
        CreateError error;
    } cases[] = {
        {{"   ", "", 100, 100}, CreateError::EmptyName},
        {{"?*", "", 100, 100}, CreateError::EmptyName}, // nothing left once cleaned
        {{"..", "", 100, 100}, CreateError::InvalidName},
        {{"CON", "", 100, 100}, CreateError::InvalidName},
        {{"Dots...", "", 100, 100}, CreateError::InvalidName}, // Windows would name another folder
        {{"Taken", "", 100, 100}, CreateError::Exists},
        {{"Narrow", "", 0, 100}, CreateError::BadWidth},
        {{"Flat", "", 100, -1}, CreateError::BadHeight},
    };
    for (const auto& c : cases) {
        const Created created = CreateTheme(themes.path(), c.theme);
        EXPECT_EQ(created.error, c.error) << c.theme.name;
        // No refusal returns a folder.
        EXPECT_TRUE(created.folder.empty());
    }
    // "Narrow" and "Flat" are valid names, so their absence proves that the sizes are checked
    // before anything is created.
    EXPECT_FALSE(FileIO::PathExists(themes / "Narrow")) << "the size is checked before the folder is made";
    EXPECT_FALSE(FileIO::PathExists(themes / "Flat"));
    // The refused "Taken" gets no theme.json written into the existing folder.
    EXPECT_FALSE(FileIO::PathExists(ThemeFilePath(themes / "Taken")));
}

TEST(ThemeProject, ProposedNamesSkipExistingFolders) {
    TempFolder themes;
    // A free base name is proposed unchanged.
    EXPECT_EQ(ProposeThemeName(themes.path(), "New Wallpaper"), "New Wallpaper");
    FileIO::CreateDirectoryTree(themes / "New Wallpaper");
    FileIO::CreateDirectoryTree(themes / "New Wallpaper1");
    // With the base and "1" taken, the next free number is appended without a blank.
    EXPECT_EQ(ProposeThemeName(themes.path(), "New Wallpaper"), "New Wallpaper2");
}

// --- Loading and saving

TEST(ThemeProject, AFolderWithoutThemeJsonGetsOneWithItsNameAtOnce) {
    // A folder without theme.json is written a minimal file at once, named after the folder, with
    // status Created and saving allowed.
    const Project project("Old Theme");
    LoadedTheme theme = LoadTheme(project.folder());
    EXPECT_EQ(theme.status, LoadStatus::Created);
    EXPECT_TRUE(theme.mayBeSaved());
    EXPECT_EQ(FileTree(project.themeFile()).dump(), R"({"information":{"name":"Old Theme"}})");
    // The completed tree reaches the file with the first save only; "2dvfx" comes with it.
    ASSERT_TRUE(SaveTheme(theme));
    EXPECT_EQ(FileTree(project.themeFile()).dump(),
              R"({"information":{"name":"Old Theme"},"background":{},"effects":{"2dvfx":{},"particles":{},)"
              R"("filters":{},"visualizer":{},"mouseTrack":{},"mouseDown":{}}})");
}

TEST(ThemeProject, RoundTripsKeepUnknownMembersAndTheirOrder) {
    const Project project;
    // Holds members ThemeProject does not know at top level, inside information and inside
    // effects, to show they survive a save.
    const std::string original = R"({
        "zeta": [1, {"x": null}],
        "information": {"name": "Sea", "custom": {"a": 1}, "ver": "2.1", "kind": "qeu", "tag": "blue"},
        "effects": {"filters": {"filter1": {"name": "Blur", "extra": true, "properties": [{"value": "0.5"}]}},
                    "unknownGroup": {"k": "v"}},
        "alpha": 3.25
    })";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project.themeFile(), original));
    LoadedTheme theme = LoadTheme(project.folder());
    ASSERT_EQ(theme.status, LoadStatus::Loaded) << theme.error;
    // An empty value removes the member; InitInfo then reads the default "1.0" again (see the last
    // check).
    WriteText(theme.tree(), kInformation, "ver", "");       // emptied: removed, reads "1.0" again
    WriteText(theme.tree(), kInformation, "tag", "green");  // replaced in place
    WriteText(theme.tree(), kInformation, "author", "Ann"); // added at the end
    // In the expected tree, missing effect groups are appended after "unknownGroup" and
    // "background" after "alpha": saving adds only at the end.
    ASSERT_TRUE(SaveTheme(theme));
    const std::string expected =
        R"({"zeta":[1,{"x":null}],)"
        R"("information":{"name":"Sea","custom":{"a":1},"kind":"qeu","tag":"green","author":"Ann"},)"
        R"("effects":{"filters":{"filter1":{"name":"Blur","extra":true,"properties":[{"value":"0.5"}]}},)"
        R"("unknownGroup":{"k":"v"},)"
        R"("2dvfx":{},"particles":{},"visualizer":{},"mouseTrack":{},"mouseDown":{}},)"
        R"("alpha":3.25,"background":{}})";
    EXPECT_EQ(FileTree(project.themeFile()).dump(), expected);
    // The emptied "ver" reads back as the default.
    EXPECT_EQ(InitInfo(theme.tree(), "Sea Theme").ver, "1.0");

    // A second round changes nothing, to the byte.
    const std::string saved = Bytes(project.themeFile());
    // Loading and saving the saved file again gives identical bytes, so a save does not keep
    // reshaping the file.
    ASSERT_TRUE(SaveTheme(LoadTheme(project.folder())));
    EXPECT_EQ(Bytes(project.themeFile()), saved);
}

// Each broken file must make LoadTheme report an error, refuse every save and leave the file's
// bytes as they were.
TEST(ThemeProject, ABrokenThemeJsonRefusesEverySaveAndStaysByteForByte) {
    const struct {
        const char* name;
        std::string bytes;
        LoadStatus status;
    } cases[] = {
        {"not JSON", "\xEF\xBB\xBF{ \"information\": { \"name\": \"Sea\" ", LoadStatus::Invalid},
        {"trailing garbage", "{\"information\":{}} x", LoadStatus::Invalid},
        {"an array", "[{\"information\": {}}]", LoadStatus::NotAnObject},
        {"a string", "\"theme\"", LoadStatus::NotAnObject},
        {"empty", "", LoadStatus::Invalid},
        // Valid, but larger than a theme's description can be: not read at all.
        {"too large", "{\"information\":{}}" + std::string(kMaxDescriptorBytes, ' '), LoadStatus::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Project project;
        ASSERT_TRUE(FileIO::WriteBytesAtomic(project.themeFile(), c.bytes));
        LoadedTheme theme = LoadTheme(project.folder());
        EXPECT_EQ(theme.status, c.status);
        EXPECT_FALSE(theme.error.empty());
        EXPECT_FALSE(theme.mayBeSaved());
        // Whatever the form does to the tree, no save reaches the file.
        WriteText(theme.tree(), kInformation, "name", "Skeleton");
        // Saving twice shows a failed save does not unlock the next one.
        EXPECT_FALSE(SaveTheme(theme));
        EXPECT_FALSE(SaveTheme(theme));
        EXPECT_EQ(Bytes(project.themeFile()), c.bytes);
    }

    // A theme.json that cannot be read at all (here a folder of that name) is not replaced either.
    const Project project;
    // A folder named theme.json cannot be read as a file, so the load reports Unreadable.
    ASSERT_TRUE(FileIO::CreateDirectoryTree(project.themeFile()));
    const LoadedTheme theme = LoadTheme(project.folder());
    EXPECT_EQ(theme.status, LoadStatus::Unreadable);
    EXPECT_FALSE(SaveTheme(theme));
    EXPECT_TRUE(FileIO::DirectoryExists(project.themeFile()));

    // A project folder that does not exist gives NoFolder and not Created.
    EXPECT_EQ(LoadTheme(project / "missing").status, LoadStatus::NoFolder);
}

// The fuzz target reads themes from bytes; they must stand for the file.
TEST(ThemeProject, ReadingBytesGivesWhatLoadingTheFileGives) {
    // A UTF-16 LE text with a byte order mark, holding "{}".
    const std::string utf16 = std::string("\xFF\xFE{\0}\0", 6);
    // The inputs cover a valid object, UTF-16, a cut-off text, an array and nothing at all, so
    // every status path is compared.
    for (const std::string& bytes : {"\xEF\xBB\xBF{\"information\": {\"name\": \"Sea\"}, \"x\": [1]}"s, utf16,
                                     "{\"information\": "s, "[1]"s, ""s}) {
        SCOPED_TRACE(bytes);
        const Project project;
        ASSERT_TRUE(FileIO::WriteBytesAtomic(project.themeFile(), bytes));
        const LoadedTheme loaded = LoadTheme(project.folder());
        const LoadedTheme read = ReadTheme(project.folder(), bytes);
        EXPECT_EQ(read.status, loaded.status);
        EXPECT_EQ(read.error, loaded.error);
        // ReadTheme on the same bytes must match LoadTheme in status, error text, tree and folder.
        EXPECT_EQ(read.tree(), loaded.tree());
        EXPECT_EQ(read.folder, loaded.folder);
    }
}

TEST(ThemeProject, InformationDefaults) {
    // An empty tree falls back to the folder name, version "1.0", 1920 by 1080 and an empty genre.
    const Information empty = InitInfo(Parsed("{}"), "Folder");
    EXPECT_EQ(empty.name, "Folder");
    EXPECT_EQ(empty.ver, "1.0");
    EXPECT_EQ(empty.width, "1920");
    EXPECT_EQ(empty.height, "1080");
    EXPECT_EQ(empty.genre, "");

    const Information made = InitInfo(NewThemeTree("Sea", "Ann", 800, 600), "Folder");
    EXPECT_EQ(made.name, "Sea");
    // Width and height are numbers in the file and come back as texts for the form fields.
    EXPECT_EQ(made.width, "800"); // numbers in the file, texts in the fields
    EXPECT_EQ(made.height, "600");
}

TEST(ThemeProject, BackgroundKindAndStillPicture) {
    const struct {
        const char* background;
        const char* kind;
        int index;
    } kinds[] = {
        {R"({})", "Image", 0},
        {R"({"kind": "image"})", "image", 0},
        {R"({"kind": "IMAGE"})", "IMAGE", 0},
        {R"({"kind": "Video"})", "Video", 1},
        {R"({"kind": "web"})", "web", -1}, // known to the code, not offered by the list
    };
    // The kind text is kept as written and matched without case against the list (Image 0, Video
    // 1). A missing kind reads "Image", and "web" gets -1.
    for (const auto& c : kinds) {
        Json tree = Json::object();
        tree["background"] = Parsed(c.background);
        const Background background = InitBackground(tree);
        EXPECT_EQ(background.kind, c.kind);
        EXPECT_EQ(background.kindIndex, c.index) << c.background;
    }
    // Index to word, lower case; any index outside the list, such as -1, gives "image".
    EXPECT_EQ(BackgroundKindWord(1), "video");
    EXPECT_EQ(BackgroundKindWord(2), "web");
    EXPECT_EQ(BackgroundKindWord(-1), "image");
    // The filter is chosen by the kind without case.
    EXPECT_EQ(BackgroundFilter("VIDEO"), "Video file|*.mp4;*.wmv;*.avi;*.mov");

    // A picture is its own still. A video or a page gets ".jpg" appended, chosen by the file's
    // extension without case, even under the image kind.
    const struct {
        const char* file;
        const char* kind;
        const char* still;
    } stills[] = {
        {"C:\\T\\bg.png", "Image", "C:\\T\\bg.png"},
        {"C:\\T\\bg.MP4", "Image", "C:\\T\\bg.MP4.jpg"}, // a video picked under the image kind
        {"C:\\T\\bg.mov", "Video", "C:\\T\\bg.mov.jpg"},
        {"C:\\T\\page.html", "web", "C:\\T\\page.html.jpg"},
    };
    for (const auto& c : stills)
        EXPECT_EQ(BackgroundStill(c.file, c.kind), c.still);
}

TEST(ThemeProject, PathsInsideTheProjectAreStoredRelative) {
    const Project project;
    // Paths inside the project are stored relative with "\" delimiters; paths outside stay
    // absolute.
    EXPECT_EQ(ShortPath(project.folder(), project / "Res/fire/a.png"), "Res\\fire\\a.png");
    EXPECT_EQ(ShortPath(project.folder(), project.temp() / "elsewhere.png"),
              project.temp() / "elsewhere.png");
    EXPECT_EQ(FullPath(project.folder(), "Res\\fire\\a.png"), project / "Res/fire/a.png");
    EXPECT_EQ(FullPath(project.folder(), project.temp() / "x.png"), project.temp() / "x.png");
    // A blank stored path gives an empty full path.
    EXPECT_EQ(FullPath(project.folder(), "  "), "");
}

// A file picked from outside must not replace a different file of the theme with that name.
TEST(ThemeProject, BackgroundFilesAreCopiedInWithoutOverwriting) {
    // The project already has a preview.jpg, so a different file with that name must not replace
    // it.
    const Project project;
    const std::string outside = project.temp() / "pictures";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project / "preview.jpg", "the theme's preview"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(outside + FileIO::PathDelimiter() + "preview.jpg", "a background"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(outside + FileIO::PathDelimiter() + "sky.png", "sky"));

    const auto renamed =
        ChooseBackgroundFile(project.folder(), outside + FileIO::PathDelimiter() + "preview.jpg");
    ASSERT_TRUE(renamed);
    // The clash is resolved by inserting "(1)" before the extension; "file" holds the full path of
    // the copy.
    EXPECT_EQ(renamed->src, "preview(1).jpg");
    EXPECT_EQ(Bytes(renamed->file), "a background");
    EXPECT_EQ(Bytes(project / "preview.jpg"), "the theme's preview");

    const auto copied = ChooseBackgroundFile(project.folder(), outside + FileIO::PathDelimiter() + "sky.png");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->src, "sky.png");
    EXPECT_EQ(Bytes(project / "sky.png"), "sky");
    // The same file again: the copy already there is used, no sky(1).png.
    EXPECT_EQ(ChooseBackgroundFile(project.folder(), outside + FileIO::PathDelimiter() + "sky.png")->src,
              "sky.png");
    EXPECT_FALSE(FileIO::PathExists(project / "sky(1).png"));
    // A file of the project is used where it is.
    EXPECT_EQ(ChooseBackgroundFile(project.folder(), project / "sky.png")->src, "sky.png");
    // A source file that does not exist gives nullopt.
    EXPECT_FALSE(ChooseBackgroundFile(project.folder(), outside + FileIO::PathDelimiter() + "none.png"));
}

TEST(ThemeProject, PreviewPictureIsTheThumbnailWhenThere) {
    const Project project;
    // Without a thumbnail the path of preview.jpg is returned, whether or not that file exists.
    EXPECT_EQ(PreviewPicture(project.folder()), project / "preview.jpg");
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project / "preview_thumb.jpg", "t"));
    EXPECT_EQ(PreviewPicture(project.folder()), project / "preview_thumb.jpg");
}

// --- Effect instances

TEST(ThemeProject, InstanceKeysTakeTheFirstFreeNumber) {
    // Instance keys are the kind plus the lowest free number, counted per group.
    const Project project;
    LoadedTheme theme = LoadTheme(project.folder());
    Json& tree = theme.tree();
    const std::string fire = MakeAsset(project.temp(), "fire", R"({"name": "Fire", "kind": "particle"})");
    const std::string snow = MakeAsset(project.temp(), "snow", R"({"kind": "particle"})");

    EXPECT_EQ(Pick(tree, project, "particle", fire).key, "particle1");
    EXPECT_EQ(Pick(tree, project, "Particle", snow).key, "particle2"); // kinds match without case
    // Removing particle1 frees number 1, so the next fire pick takes "particle1" again.
    const Removal removal = RemoveInstance(tree, project.folder(), EffectGroup::Particles, "particle1");
    EXPECT_TRUE(removal.removed);
    EXPECT_EQ(Pick(tree, project, "particle", fire).key, "particle1");
    // The re-added particle1 is the last member, so it is listed first.
    EXPECT_EQ(InstanceKeys(tree, EffectGroup::Particles),
              (std::vector<std::string>{"particle1", "particle2"}))
        << "newest (last member) first";

    // Each group numbers its own keys from 1.
    EXPECT_EQ(Pick(tree, project, "filter", snow).key, "filter1");
    EXPECT_EQ(Pick(tree, project, "2dvfx", snow).key, "2dvfx1");
    EXPECT_EQ(Pick(tree, project, "visualizer", snow).key, "visualizer1");
    // A kind that maps to no group gives UnknownKind.
    EXPECT_EQ(Pick(tree, project, "sparkle", snow).error, AddError::UnknownKind);
    // A folder with no item.json gives NoItemFile.
    EXPECT_EQ(CreateAssetItem(tree, project.folder(), "particle", project / "Res/none", "").error,
              AddError::NoItemFile);
}

TEST(ThemeProject, AnInstanceRecordsItsAssetInOrder) {
    const Project project;
    LoadedTheme theme = LoadTheme(project.folder());
    const std::string blur =
        MakeAsset(project.temp(), "blur",
                  R"({"name": "Blur", "kind": "filter", "properties": [{"name": "r", "value": "0.5"}]})");
    const std::string rain =
        MakeAsset(project.temp(), "rain", R"({"kind": "particle", "properties": "odd"})");

    // The filter copies name and properties from item.json. Its "path" is relative and ends in
    // "\", and "src" is the bare file name.
    ASSERT_EQ(Pick(theme.tree(), project, "filter", blur).error, AddError::None);
    ASSERT_EQ(Pick(theme.tree(), project, "particle", rain).error, AddError::None);
    EXPECT_EQ(
        GroupObject(theme.tree(), EffectGroup::Filters)->dump(),
        R"({"filter1":{"name":"Blur","kind":"filter","enabled":true,"path":"Res\\blur\\","src":"main.png",)"
        R"("properties":[{"name":"r","value":"0.5"}]}})");
    // No title: the key; "src" relative to the project for every kind but filters and 2D effects.
    EXPECT_EQ(GroupObject(theme.tree(), EffectGroup::Particles)->dump(),
              R"({"particle1":{"name":"particle1","kind":"particle","enabled":true,"path":"Res\\rain\\",)"
              R"("src":"Res\\rain\\main.png"}})");

    // Removing "enabled" shows that InitAssetItem treats a missing flag as true.
    Json& instance = *FindInstance(theme.tree(), EffectGroup::Particles, "particle1");
    instance.erase("enabled");
    EXPECT_TRUE(InitAssetItem(instance, "particle1").enabled) << "enabled unless it says otherwise";
    SetInstanceEnabled(instance, false);
    EXPECT_FALSE(InitAssetItem(instance, "particle1").enabled);
    EXPECT_EQ(InitAssetItem(instance, "particle1").name, "particle1");
}

TEST(ThemeProject, ASecondMouseAssetReplacesTheFirstAndItsCopy) {
    const Project project;
    LoadedTheme theme = LoadTheme(project.folder());
    const std::string trail = MakeAsset(project.temp(), "trail", R"({"name": "Trail"})");
    const std::string stars = MakeAsset(project.temp(), "stars", R"({"name": "Stars"})");

    // mouseTrack holds one instance whose members sit directly in the group, so the key is the
    // group's name.
    const AddedInstance first = Pick(theme.tree(), project, "mouseTrack", trail);
    EXPECT_EQ(first.key, "mouseTrack");
    EXPECT_FALSE(first.replaced.removed);
    const AddedInstance second = Pick(theme.tree(), project, "mousetrack", stars);
    // The second pick replaces the first and reports the first copy's folder for deletion.
    EXPECT_EQ(second.replaced.verdict, FolderVerdict::Delete);
    EXPECT_EQ(second.replaced.folderToDelete, project / "Res/trail/");
    const Json& group = *GroupObject(theme.tree(), EffectGroup::MouseTrack);
    EXPECT_EQ(KJson::getJs(group, "name", ""), "Stars");
    // Five members: the second instance's alone.
    EXPECT_EQ(group.size(), 5u) << "one instance, no members left of the first";

    // The same asset again gets a copy of its own, so the one in use is never deleted.
    const AddedInstance third = Pick(theme.tree(), project, "mouseTrack", stars);
    // Res\stars already holds the copy in use, so the new copy goes to stars1, and only the old
    // Res\stars is offered for deletion.
    EXPECT_EQ(KJson::getJs(group, "path", ""), "Res\\stars1\\");
    EXPECT_EQ(third.replaced.folderToDelete, project / "Res/stars/");

    const Removal removal =
        RemoveInstance(theme.tree(), project.folder(), EffectGroup::MouseTrack, "mouseTrack");
    EXPECT_TRUE(removal.removed);
    // Removing the single instance empties the group without removing it.
    EXPECT_TRUE(GroupObject(theme.tree(), EffectGroup::MouseTrack)->empty()) << "the group stays as {}";
    EXPECT_TRUE(InstanceKeys(theme.tree(), EffectGroup::MouseTrack).empty());
}

// A blank key can be found by no name, so its instance is not offered for editing at all; it
// stays in the file as it was.
TEST(ThemeProject, AnInstanceWithABlankKeyIsNotListed) {
    // One key is empty and one is a single blank; only "rain" can be looked up by name.
    Json tree = Parsed(R"({"effects": {"particles": {"": {"name": "Blank"}, " ": {"name": "Blanks"},)"
                       R"( "rain": {"name": "Rain"}}}})");
    EXPECT_EQ(InstanceKeys(tree, EffectGroup::Particles), (std::vector<std::string>{"rain"}));
    for (const std::string& key : InstanceKeys(tree, EffectGroup::Particles))
        EXPECT_NE(FindInstance(tree, EffectGroup::Particles, key), nullptr) << key;
    // The blank-keyed instances stay in the group untouched.
    EXPECT_EQ(GroupObject(tree, EffectGroup::Particles)->size(), 3u);
}

TEST(ThemeProject, TwoPicksOfOneAssetNeverShareAFolder) {
    const Project project;
    LoadedTheme theme = LoadTheme(project.folder());
    const std::string fire = MakeAsset(project.temp(), "fire", R"({"kind": "particle"})");
    Pick(theme.tree(), project, "particle", fire);
    Pick(theme.tree(), project, "particle", fire);
    // The second pick of the same asset gets its own copy in fire1.
    EXPECT_EQ(KJson::getJsp(theme.tree(), "effects.particles.particle2.path", ""), "Res\\fire1\\");

    // Instances that name one folder anyway (an older file), in any spelling: the folder stays
    // while any of them is left.
    Json& tree = theme.tree();
    (*GroupObject(tree, EffectGroup::Particles))["particle2"]["path"] = "Res\\fire\\";
    (*GroupObject(tree, EffectGroup::Visualizer))["visualizer1"] = {{"path", "RES\\Fire\\..\\fire"}};
    // particle2 still uses the folder, so particle1 goes and no folder is named.
    const Removal first = RemoveInstance(tree, project.folder(), EffectGroup::Particles, "particle1");
    EXPECT_TRUE(first.removed);
    EXPECT_EQ(first.verdict, FolderVerdict::StillUsed);
    EXPECT_TRUE(first.folderToDelete.empty());
    // The differently spelled visualizer path still counts as a use of Res\fire.
    EXPECT_EQ(RemoveInstance(tree, project.folder(), EffectGroup::Particles, "particle2").verdict,
              FolderVerdict::StillUsed);
    // Its own path contains "..", so it is judged outside Res and kept.
    EXPECT_EQ(RemoveInstance(tree, project.folder(), EffectGroup::Visualizer, "visualizer1").verdict,
              FolderVerdict::OutsideRes)
        << "a path with \"..\" is never deleted";
    // A second removal of the same key finds nothing.
    EXPECT_FALSE(RemoveInstance(tree, project.folder(), EffectGroup::Visualizer, "visualizer1").removed);
}

// Only folders strictly inside the project's Res\ may go, whatever "path" says.
TEST(ThemeProject, HostilePathsNameNoFolderToDelete) {
    const Project project("Sea");
    ASSERT_TRUE(FileIO::CreateDirectoryTree(project / "Res/fire"));
    ASSERT_TRUE(FileIO::CreateDirectoryTree(project.temp() / "victim"));
    // The tree has no instances, so no case can come out StillUsed; only the path decides.
    const Json tree = Parsed(R"({"effects": {}})");
    const struct {
        std::string path;
        FolderVerdict verdict;
    } cases[] = {
        {"Res\\fire\\", FolderVerdict::Delete},
        {"Res/fire", FolderVerdict::Delete},
        {"", FolderVerdict::NoPath},
        {"  ", FolderVerdict::NoPath},
        {"..\\victim\\", FolderVerdict::OutsideRes},
        {"Res\\..\\..\\victim\\", FolderVerdict::OutsideRes},
        {"Res\\fire\\..\\..", FolderVerdict::OutsideRes},
        {"Res\\.\\fire", FolderVerdict::OutsideRes},
        {"Res\\", FolderVerdict::OutsideRes}, // Res itself holds every instance's copy
        {"Res", FolderVerdict::OutsideRes},
        {".\\Res\\fire", FolderVerdict::OutsideRes},
        {"fire\\", FolderVerdict::OutsideRes},
        {"C:\\", FolderVerdict::OutsideRes},
        {"C:", FolderVerdict::OutsideRes},
        {"C:\\Windows\\", FolderVerdict::OutsideRes},
        {"\\\\server\\share\\Res\\fire", FolderVerdict::OutsideRes},
        {"\\Res\\fire", FolderVerdict::OutsideRes},
        {"/", FolderVerdict::OutsideRes},
        {"\\", FolderVerdict::OutsideRes},
        {project.temp() / "victim", FolderVerdict::OutsideRes},
        {project / "Res/fire", FolderVerdict::OutsideRes}, // absolute, even inside
        {"Res\\fire.\\", FolderVerdict::OutsideRes},       // Windows would drop the dot
        {"Res\\CON\\", FolderVerdict::OutsideRes},
        {"Res\\ice\\", FolderVerdict::Missing},
    };
    // A folder comes back only for Delete; every other verdict leaves it empty.
    for (const auto& c : cases) {
        std::string folder;
        EXPECT_EQ(CopyFolderVerdict(tree, project.folder(), c.path, &folder), c.verdict) << c.path;
        EXPECT_EQ(folder.empty(), c.verdict != FolderVerdict::Delete) << c.path;
    }
}

TEST(ThemeProject, ALinkedFolderOnTheWayIsNeverDeletedThrough) {
    const Project project;
    ASSERT_TRUE(FileIO::CreateDirectoryTree(project.temp() / "victim/inner"));
    ASSERT_TRUE(FileIO::CreateDirectoryTree(project / "Res"));
    std::error_code ec;
    // A folder link inside Res that points outside the project.
    std::filesystem::create_directory_symlink(std::filesystem::path(project.temp() / "victim"),
                                              std::filesystem::path(project / "Res/link"), ec);
    // Creating links may be refused (for lack of rights, for example); the test is then skipped,
    // not failed.
    if (ec)
        GTEST_SKIP() << "no folder links here: " << ec.message();
    const Json tree = Parsed("{}");
    // Both the link itself and a path through it are judged outside Res.
    EXPECT_EQ(CopyFolderVerdict(tree, project.folder(), "Res\\link\\"), FolderVerdict::OutsideRes);
    EXPECT_EQ(CopyFolderVerdict(tree, project.folder(), "Res\\link\\inner\\"), FolderVerdict::OutsideRes);
}

TEST(ThemeProject, AssetCopiesGoIntoResUnderFreeNames) {
    const Project project;
    const std::string fire = MakeAsset(project.temp(), "fire", R"({"kind": "particle"})");
    // The copy is named after the asset folder and returned with a trailing delimiter.
    EXPECT_EQ(CopyAssetIntoProject(project.folder(), fire), project / "Res/fire/");
    // A trailing delimiter on the source gives the same base name, and the taken name moves the
    // copy to fire1.
    EXPECT_EQ(CopyAssetIntoProject(project.folder(), fire + FileIO::PathDelimiter()), project / "Res/fire1/");
    EXPECT_EQ(Bytes(project / "Res/fire1/item.json"), R"({"kind": "particle"})");
    // A file in the way of the next name: the copy fails and leaves nothing.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project / "Res/fire2", "a file"));
    EXPECT_FALSE(CopyAssetIntoProject(project.folder(), fire));
    EXPECT_EQ(Bytes(project / "Res/fire2"), "a file");
    // A missing asset folder cannot be copied.
    EXPECT_FALSE(CopyAssetIntoProject(project.folder(), project.temp() / "Assets/none"));
}
