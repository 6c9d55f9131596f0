// A memo in note mode keeps its text in a file of the theme's data folder, and only there.
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneTypes.h"
#include "scene/model/VisualTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KDateTime.h"
#include "shared/KJson.h"
#include "tests/shared/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using KJson::Json;

class MemoNoteTest : public ::testing::Test {
protected:
    MemoNoteTest() {
        scene::registerSceneTypes(types);
        // The host's folders end in the platform's delimiter, as a program's do.
        container.setFolders({.scene = temp / "theme", .themeData = temp / "data" + FileIO::PathDelimiter()});
        KConfigIni::Initconfig(temp / "settings.ini");
        // 2026-01-02 03:04:05.006 UTC, in a zone one hour east.
        KDateTime::Platform fixed = KDateTime::LocalPlatform();
        fixed.unixNow = [] { return 1767323045.006; };
        fixed.utcOffsetAt = [](std::int64_t) { return std::int64_t{3600}; };
        KDateTime::SetPlatform(fixed);
    }
    ~MemoNoteTest() override {
        KDateTime::SetPlatform(KDateTime::LocalPlatform());
        KConfigIni::Closeconfig();
    }

    VisualTypes::KMemoModel& memo(std::string_view name, std::string_view attrs) {
        made = types.create("Memo", rt.runtime(), &container);
        auto& model = dynamic_cast<VisualTypes::KMemoModel&>(*UKObject::KObjectOf(made.get()));
        model.SetElementName(name);
        model.LoadAttr(Json::parse(attrs));
        model.InitFinished();
        return model;
    }
    std::string data(std::string_view file) const { return temp / ("data/" + std::string(file)); }

    TempFolder temp;
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    std::unique_ptr<kit::meta::Object> made;
};

TEST_F(MemoNoteTest, AnUnnamedNoteIsSavedUnderTheTimeAndKeepsThatName) {
    VisualTypes::KMemoModel& model = memo("", R"({"IsNote": true, "text": "loaded"})");
    EXPECT_FALSE(FileIO::PathExists(temp / "data")) << "loading is no edit";

    model.txt.setText("first line");
    EXPECT_EQ(model.NoteFileName(), "note_20260102040405006.txt");
    EXPECT_EQ(FileIO::ReadBytes(data(model.NoteFileName())), "first line");
}

// A name that would put the note outside the data folder, on a device, or under a name Windows
// changes is not used: the note goes to the default file, whose name is kept in the settings.
TEST_F(MemoNoteTest, ANoteNameThatIsNoPlainFileNameInTheDataFolderIsNotUsed) {
    const char* const names[] = {"..\\..\\evil.txt", "sub/evil.txt", "C:evil.txt", "..",
                                 "CON",                 "nul.txt",      "com1 .txt",  "a*.txt",
                                 "evil.",               "a\tb.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::error_code ignored;
        std::filesystem::remove(data("note_todo.txt"), ignored);
        KConfigIni::setconfig("todo", "NoteFileName", "", ""); // a value equal to its default is removed
        Json attrs = {{"IsNote", true}, {"NoteFileName", name}};
        VisualTypes::KMemoModel& model = memo("todo", attrs.dump());
        model.txt.setText("kept inside");
        EXPECT_EQ(model.NoteFileName(), "note_todo.txt");
        EXPECT_EQ(FileIO::ReadBytes(data("note_todo.txt")), "kept inside");
        EXPECT_EQ(KConfigIni::getconfig("todo", "NoteFileName", ""), "note_todo.txt");
    }
    EXPECT_FALSE(FileIO::PathExists(temp / "evil.txt"));
}

TEST_F(MemoNoteTest, APlainNoteNameIsUsedAsItIs) {
    VisualTypes::KMemoModel& model = memo("todo", R"({"IsNote": true, "NoteFileName": "my notes.txt"})");
    model.txt.setText("here");
    EXPECT_EQ(model.NoteFileName(), "my notes.txt");
    EXPECT_EQ(FileIO::ReadBytes(data("my notes.txt")), "here");
}

TEST_F(MemoNoteTest, TheNoteComesBackFromItsFile) {
    memo("todo", R"({"IsNote": true})").txt.setText("remember");
    VisualTypes::KMemoModel& again = memo("todo", R"({"IsNote": true, "text": "from the scene"})");
    EXPECT_EQ(again.txt.text(), "remember");
}

TEST_F(MemoNoteTest, WithoutADataFolderNothingIsWritten) {
    container.setFolders({.scene = temp / "theme"});
    VisualTypes::KMemoModel& model = memo("todo", R"({"IsNote": true})");
    model.txt.setText("nowhere to go");
    EXPECT_FALSE(FileIO::PathExists(temp / "data"));
}

} // namespace
