// What the visual types add to the common model: their words, drag-skin defaults, events, the
// sprite's skin folder and scaled keys saved as designed.
#include "scene/model/VisualTypes.h"

#include "scene/host/SceneContainer.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/KJson.h"
#include "tests/shared/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using KJson::Json;

// A scene with every type registered whose container records each action name it is asked to run.
struct VisualScene {
    VisualScene() {
        scene::registerSceneTypes(types);
        container.onAction = [this](kit::meta::Object*, std::string_view action) {
            actions.emplace_back(action);
        };
    }

    // Creates an element of the registered type, finds its model, names it "obj" and loads the
    // attributes; made keeps ownership, and the returned reference stays valid as the vector grows
    // because the objects live on the heap.
    UKObject::KObjectBase& make(std::string_view type, std::string_view attrs = "{}") {
        made.push_back(types.create(type, rt.runtime(), &container));
        UKObject::KObjectBase& model = *UKObject::KObjectOf(made.back().get());
        model.SetElementName("obj");
        model.LoadAttr(Json::parse(attrs));
        return model;
    }

    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    std::vector<std::unique_ptr<kit::meta::Object>> made;
    std::vector<std::string> actions;
};

// Button, FileListbox and Memo default to no skin drag; a new scene for each row keeps the rows
// apart.
TEST(VisualTypesTest, DragSkinIsOffForTheTypesThatTakeTheMouseThemselves) {
    const std::vector<std::pair<std::string_view, bool>> rows = {
        {"Button", false},         {"FileListbox", false}, {"Memo", false},
        {"ShortcutListbox", true}, {"Text", true},         {"SizeGrip", true},
    };
    for (const auto& [type, dragSkin] : rows) {
        VisualScene scene;
        auto& model = dynamic_cast<UKObject::KControlBase&>(scene.make(type));
        EXPECT_EQ(model.AllowDragSkin(), dragSkin) << type;
    }
}

// A GIF handles its own words first, matched regardless of case and padding; "hide" falls through
// to the visual words; "RestoreToDesk" belongs to neither, so it gives false.
TEST(VisualTypesTest, TypeWordsComeFirstAndTheRestAreTheVisualOnes) {
    VisualScene scene;
    UKObject::KObjectBase& gif = scene.make("GIF");
    auto& element = dynamic_cast<uKdGif::TkdGif&>(*gif.obj);
    EXPECT_TRUE(gif.DoCmd(nullptr, "play", {}));
    EXPECT_TRUE(element.IsPlay());
    EXPECT_TRUE(gif.DoCmd(nullptr, " Pause ", {}));
    EXPECT_FALSE(element.IsPlay());
    EXPECT_TRUE(gif.DoCmd(nullptr, "hide", {})) << "a visual word";
    EXPECT_FALSE(dynamic_cast<kit::Control&>(*gif.obj).isVisible());
    EXPECT_FALSE(gif.DoCmd(nullptr, "RestoreToDesk", {}));
    EXPECT_TRUE(
        gif.GetCmdList().ends_with("changeProperty\r\nPlay\r\nPause\r\nStop\r\nFlipHorz\r\nFlipReset"));

    // The type's word Play starts the frames; FlipHorz is not an animation word while move is.
    UKObject::KObjectBase& frames = scene.make("AnimateImage");
    EXPECT_TRUE(frames.DoCmd(nullptr, "Play", {}));
    EXPECT_TRUE(dynamic_cast<uKdAnimateImage::TkdAnimateImage&>(*frames.obj).Play());
    EXPECT_FALSE(frames.IsAnimationCmd("FlipHorz"));
    EXPECT_TRUE(frames.IsAnimationCmd("move"));

    // A word belongs to its own type only: the shortcut list takes "RestoreToDesk" but not the
    // file list's "GoUpLevel".
    UKObject::KObjectBase& shortcuts = scene.make("ShortcutListbox");
    EXPECT_TRUE(shortcuts.DoCmd(nullptr, "RestoreToDesk", {}));
    EXPECT_FALSE(shortcuts.DoCmd(nullptr, "GoUpLevel", {})) << "the file list's word";
    EXPECT_TRUE(scene.make("FileListbox").DoCmd(nullptr, "GoUpLevel", {}));
}

// Only the left swim has an action, so the right swim runs nothing, and the type's event name is
// listed first.
TEST(VisualTypesTest, SwimmingRunsTheTurnActions) {
    VisualScene scene;
    UKObject::KObjectBase& model = scene.make("SwimLayer", R"({"onSwimToLeft": "lookLeft"})");
    auto& swim = dynamic_cast<uKdSwimLayer::TkdSwimLayer&>(*model.obj);
    swim.OnSwimToLeftEvent(swim);
    swim.OnSwimToRightEvent(swim);
    EXPECT_EQ(scene.actions, (std::vector<std::string>{"lookLeft"}));
    EXPECT_EQ(model.Events.front(), "onSwimToLeft");
}

// The skin exists only under the user folder; the root folder is never created.
TEST(VisualTypesTest, ASpriteSkinIsFoundUnderTheRootOrTheUsersFolderOnly) {
    TempFolder temp;
    std::filesystem::create_directories(std::filesystem::path(temp / "user/Skins/cat"));
    VisualScene scene;
    const std::string delimiter(1, FileIO::PathDelimiter());
    scene.container.setFolders({.root = temp / "root" + delimiter, .appData = temp / "user" + delimiter});
    UKObject::KObjectBase& model = scene.make("Sprite", R"({"folder": "cat"})");
    auto& sprite = dynamic_cast<uKdSprite::TkdSprite&>(*model.obj);
    // The folder from the scene's JSON is ignored, so the sprite starts with none.
    EXPECT_EQ(sprite.folder(), "") << "never from the scene's JSON";

    // Setting the property finds user/Skins/cat and stores it with a trailing delimiter; a missing
    // skin leaves the previous folder.
    model.SetProperty("folder", kit::meta::Value{std::string("cat")});
    EXPECT_EQ(sprite.folder(), FileIO::WithTrailingDelimiter(temp / "user/Skins/cat"));
    model.SetProperty("folder", kit::meta::Value{std::string("dog")});
    EXPECT_EQ(sprite.folder(), FileIO::WithTrailingDelimiter(temp / "user/Skins/cat"))
        << "no such skin: unchanged";
}

// The window scale changes what is shown, never what is saved.
TEST(VisualTypesTest, ScaledTypeKeysAreSavedAsDesigned) {
    VisualScene scene;
    UKObject::KObjectBase& model = scene.make("Text", R"({"fontSize": 14})");
    auto& text = dynamic_cast<uKdText::TkdText&>(*model.obj);
    model.SetWinScale(1.5f);
    EXPECT_FLOAT_EQ(text.settings().font.size, 21);
    Json node = Json::object();
    model.SavePropertys(node);
    EXPECT_EQ(KJson::ValueText(node["fontSize"]), "14");
    model.SetWinScale(1);
    EXPECT_FLOAT_EQ(text.settings().font.size, 14);
}

// The query stub records caption, prompt and current text joined with "|", and returns whatever
// answer holds at the time.
TEST(VisualTypesTest, ChangeTextWithDialogStoresOnlyAChangedText) {
    TempFolder temp;
    KConfigIni::Initconfig(temp / "settings.ini");
    std::optional<std::string> answer;
    std::vector<std::string> asked;
    VisualTypes::SetProgramTextQuery(
        [&](std::string_view caption, std::string_view prompt, std::string_view text) {
            asked.push_back(std::string(caption) + "|" + std::string(prompt) + "|" + std::string(text));
            return answer;
        });
    VisualScene scene;
    UKObject::KObjectBase& model = scene.make("Text", R"({"text": "Hello"})");
    auto& text = dynamic_cast<uKdText::TkdText&>(*model.obj);
    // "caption" becomes the dialog's caption and "title" its prompt; the current text is the third
    // part.
    const UKIntf::TCmdParams params = {{"caption", "Greeting"}, {"title", "Say:"}};

    answer = "Hello";
    // The answer equals the current text, so nothing is written under "obj".
    EXPECT_TRUE(model.DoCmd(nullptr, "ChangeTextWithDialog", params));
    EXPECT_EQ(asked, (std::vector<std::string>{"Greeting|Say:|Hello"}));
    EXPECT_EQ(KConfigIni::getConfigSec("obj"), "") << "the same text stores nothing";

    answer = "Bye";
    model.DoCmd(nullptr, "ChangeTextWithDialog", params);
    EXPECT_EQ(text.text(), "Bye");
    EXPECT_EQ(KConfigIni::getconfig("obj", "Text", ""), "Bye");

    answer = "Later";
    // autoSave false changes the text but keeps the stored "Bye".
    model.DoCmd(nullptr, "ChangeTextWithDialog", {{"autoSave", "false"}});
    EXPECT_EQ(text.text(), "Later");
    EXPECT_EQ(KConfigIni::getconfig("obj", "Text", ""), "Bye");

    model.LoadConfig();
    EXPECT_EQ(text.text(), "Bye") << "the stored text comes back with the settings";
    // The query and settings are reset so they do not leak into the tests that follow.
    VisualTypes::SetProgramTextQuery(nullptr);
    KConfigIni::Closeconfig();
}

} // namespace
