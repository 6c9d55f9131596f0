// Actions, commands and menu items through their JSON forms: what is loaded, what is written back,
// and what a round trip keeps.
#include "scene/model/KAction.h"
#include "scene/model/uKMenuItem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using KJson::Json;

// A parse failure becomes a test failure that shows the text, and an empty Json is returned so the
// test can go on.
Json parse(const std::string& text) {
    KJson::ParseResult parsed = KJson::Parse(text);
    EXPECT_TRUE(parsed.tree) << parsed.error << " in " << text;
    return parsed.tree ? *parsed.tree : Json();
}

// Used for menu items as well, where action is the item's JSON and saved is what the item writes
// back.
struct ActionCase {
    const char* what;
    const char* action; // the JSON object stored under "onClick"
    const char* saved;  // the parent object after SaveAction
};

TEST(KActionTest, AnActionLoadedAndSavedKeepsWhatTheSceneMeant) {
    // Parameter values are saved as text, so 20 becomes "20" and 0.5 becomes "0.5". Commands given
    // as an object member per word become list entries. An enabled action without commands writes
    // nothing, while a disabled one still writes enabled false. Commands with a blank or missing
    // word or target are dropped. Known member names are matched trimmed and in any case and
    // written in their lower-case form, while other parameters keep their spelling, as "Speed"
    // does.
    const std::vector<ActionCase> cases = {
        {"commands in a list, with parameters and a disabled one",
         R"({"commands": [{"cmd": "move", "target": "logo", "x": "10", "y": 20},
                          {"cmd": "hide", "target": "logo", "enabled": false, "duration": 0.5}]})",
         R"({"onClick": {"commands": [{"cmd": "move", "target": "logo", "x": "10", "y": "20"},
                          {"cmd": "hide", "target": "logo", "enabled": false, "duration": "0.5"}]}})"},
        {"commands in an object, named by their word",
         R"({"commands": {"hide": {"target": "logo", "duration": 0.5}, "show": {"target": "icon"}}})",
         R"({"onClick": {"commands": [{"cmd": "hide", "target": "logo", "duration": "0.5"},
                                      {"cmd": "show", "target": "icon"}]}})"},
        {"a disabled action without commands stays disabled", R"({"enabled": false})",
         R"({"onClick": {"enabled": false}})"},
        {"an enabled action without commands is not written", R"({"enabled": true, "commands": []})", R"({})"},
        {"commands without a word or a target are skipped",
         R"({"commands": [{"cmd": "show", "target": "   "}, {"cmd": " ", "target": "logo"},
                          {"target": "logo"}, {"cmd": "show"}, {"cmd": "show", "target": "logo"}]})",
         R"({"onClick": {"commands": [{"cmd": "show", "target": "logo"}]}})"},
        {"a disabled action keeps its commands",
         R"({"enabled": false, "commands": [{"cmd": "script", "target": "run"}]})",
         R"({"onClick": {"enabled": false, "commands": [{"cmd": "script", "target": "run"}]}})"},
        {"member names of a command compare trimmed and in any case",
         R"({"commands": [{"CMD": "show", " Target ": "logo", "ENABLED": false, "Speed": 2}]})",
         R"({"onClick": {"commands": [{"cmd": "show", "target": "logo", "enabled": false, "Speed": "2"}]}})"},
    };
    // Each case is loaded and saved twice. The second pass checks that a saved form loads back to
    // the same output.
    for (const ActionCase& c : cases) {
        // The action has no owner and an empty name. LoadAction sets the name from its first
        // argument.
        KAction::TKAction action(nullptr, "");
        action.LoadAction("onClick", parse(c.action));
        Json saved = Json::object();
        action.SaveAction(saved);
        EXPECT_EQ(saved, parse(c.saved)) << c.what << "\nsaved: " << saved.dump();

        KAction::TKAction again(nullptr, "");
        // When the first save wrote nothing, loading an empty object must also save nothing.
        again.LoadAction("onClick", saved.contains("onClick") ? saved["onClick"] : Json::object());
        Json savedAgain = Json::object();
        again.SaveAction(savedAgain);
        EXPECT_EQ(savedAgain, saved) << c.what << ": a second round trip changes nothing";
    }
}

TEST(KActionTest, ALoadedCommandHoldsItsWordTargetAndParametersAsText) {
    KAction::TKAction action(nullptr, "");
    action.LoadAction("onHover", parse(R"({"commands": {"hide": {"target": "logo", "duration": 0.5}}})"));
    EXPECT_EQ(action.name, "onHover");
    EXPECT_TRUE(action.enabled);
    ASSERT_EQ(action.getCount(), 1);
    const KAction::TKCommand& hide = *action.commands[0];
    EXPECT_EQ(hide.cmd, "hide");
    EXPECT_EQ(hide.target, "logo");
    EXPECT_EQ(hide.parent, &action);
    // Parameters keep their load order and include the target, and the duration is held as the
    // text "0.5".
    std::vector<KDic::Dictionary::Pair> params(hide.params.begin(), hide.params.end());
    EXPECT_EQ(params, (std::vector<KDic::Dictionary::Pair>{{"target", "logo"}, {"duration", "0.5"}}));
    // getdic converts the text to the type of its default. Here it reads 0.5, so the default 1.0
    // goes unused.
    EXPECT_FLOAT_EQ(hide.getdic("duration", 1.0f), 0.5f);
}

TEST(KActionTest, ParametersNamedTargetOrEnabledAreNotWrittenBack) {
    KAction::TKAction action(nullptr, "onClick");
    action.enabled = true;
    // AddCmd sets the cmd and target fields without adding a target parameter.
    KAction::TKCommand& move = action.AddCmd("move", "logo");
    EXPECT_TRUE(move.params.empty()) << "the target is not a parameter of a command made in code";
    // Parameters named target or enabled, in any case or with spaces, are dropped on save because
    // the fields carry those values. Other parameters such as x are saved.
    move.params.set("Target", "other");
    move.params.set(" enabled ", "0");
    move.params.set("x", "10");
    Json saved = Json::object();
    action.SaveAction(saved);
    EXPECT_EQ(saved, parse(R"({"onClick": {"commands": [{"cmd": "move", "target": "logo", "x": "10"}]}})"));
}

TEST(KActionTest, ParametersReadWithTheirDefaults) {
    KAction::TKCommand command;
    command.params.set("size", "12.6");
    command.params.set("visible", "1");
    command.params.set("speed", "fast");
    // An integer read of "12.6" rounds to 13. A missing key, an empty key or text that is not a
    // number gives the default. "1" reads as true, a string read returns the stored text, and a
    // float read of "fast" gives its default.
    EXPECT_EQ(command.getdic("size", 100), 13);
    EXPECT_EQ(command.getdic("width", 100), 100) << "missing";
    EXPECT_EQ(command.getdic("", 100), 100) << "no key";
    EXPECT_EQ(command.getdic("speed", 7), 7) << "not a number";
    EXPECT_TRUE(command.getdic("visible", false));
    EXPECT_EQ(command.getdic("speed", "slow"), "fast");
    EXPECT_FLOAT_EQ(command.getdic("speed", 2.5f), 2.5f);
}

TEST(KMenuItemTest, AMenuItemLoadsItsFieldsAndIsSavedUnderTheCurrentNames) {
    const std::vector<ActionCase> cases = {
        {"the older names", R"({"caption": "Open", "dataSource": "clock"})",
         R"({"title": "Open", "isChecked": false, "enabled": true, "visible": true, "measure": "clock"})"},
        {"the current names win over the older",
         R"({"title": "A", "caption": "B", "measure": "m", "dataSource": "d", "isChecked": true,
             "enabled": false, "visible": false, "onClick": "openIt"})",
         R"({"title": "A", "isChecked": true, "enabled": false, "visible": false, "onClick": "openIt",
             "measure": "m"})"},
        {"defaults: empty texts are left out", R"({})", R"({"isChecked": false, "enabled": true, "visible": true})"},
    };
    for (const ActionCase& c : cases) {
        // The item is built with no owner, which is enough for loading and saving.
        uKMenuItem::TKMenuItem item(nullptr);
        item.LoadAttr(parse(c.action));
        Json saved = Json::object();
        item.SaveAttr(saved);
        EXPECT_EQ(saved, parse(c.saved)) << c.what << "\nsaved: " << saved.dump();
    }
}

} // namespace
