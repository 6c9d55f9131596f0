/*
 * Checks how the designer decides what to open at start-up, in two steps. FromCommandLine reads a
 * mode and a folder from the first argument of a command line. Decide then turns that request, a
 * themes folder and an existence check into an action and a project folder. The existence check is
 * a lambda over fixed strings, so no real folder is ever looked at. The last test feeds
 * EditArgument's output back through FromCommandLine, so an argument built to open a folder is
 * read back as the same mode and folder.
 */
#include "designer/DesignerStart.h"

#include "shared/CommandLine.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using DesignerStart::Action;
using DesignerStart::Mode;

// Only the first argument counts. Its verb, before the first colon, is matched regardless of case,
// so "editskin" and "EDITSKIN" both give skin mode. Blanks around the argument and around the
// folder are trimmed, while inner blanks and a final backslash stay. Any other verb, a missing
// colon, no argument at all, or an empty folder falls back to theme mode with no folder.
TEST(DesignerStartTest, TheFirstArgumentGivesVerbAndFolder) {
    const struct {
        const char* commandLine;
        Mode mode;
        const char* folder;
    } cases[] = {
        // The engine's "Edit" quotes the whole argument; the final "\" and the blanks survive.
        {R"(Tessary.exe "edittheme:C:\My Walls\Sea\")", Mode::Theme, R"(C:\My Walls\Sea\)"},
        {R"(Tessary.exe editTheme:MyTheme)", Mode::Theme, "MyTheme"},
        {R"(Tessary.exe "EDITSKIN:  D:\Skins\Blue  ")", Mode::Skin, R"(D:\Skins\Blue)"},
        {R"(Tessary.exe "  editSkin:D:\x" second)", Mode::Skin, R"(D:\x)"},
        {R"(Tessary.exe C:\Walls\Sea)", Mode::Theme, ""}, // the verb "C": theme mode, folder ignored
        {R"(Tessary.exe openTheme:C:\Walls\Sea)", Mode::Theme, ""},
        {R"(Tessary.exe noColonHere)", Mode::Theme, ""},
        {R"(Tessary.exe)", Mode::Theme, ""},
        {R"(Tessary.exe editTheme:)", Mode::Theme, ""},
    };
    for (const auto& c : cases) {
        const auto request = DesignerStart::FromCommandLine(c.commandLine);
        EXPECT_EQ(request.mode, c.mode) << c.commandLine;
        EXPECT_EQ(request.folder, c.folder) << c.commandLine;
    }
}

// A full path is used as given and a bare name is joined to the themes folder. The project folder
// always ends in a backslash, so "MyTheme" becomes "C:\Data\Themes\MyTheme\". When the folder is
// missing or empty, theme mode asks for a new theme and skin mode loads nothing, both with an
// empty project folder.
TEST(DesignerStartTest, TheFolderIsTakenWhereItExistsAndOnlyThere) {
    const std::set<std::string> existing = {R"(C:\My Walls\Sea)", R"(C:\Data\Themes\MyTheme)", R"(C:\Data\Themes\Lake\)"};
    // The lookup matches exact strings, so each entry must be spelled the way Decide forms the
    // path, including "Lake\" with its backslash.
    const auto exists = [&](const std::string& folder) { return existing.count(folder) > 0; };
    const char* themes = R"(C:\Data\Themes\)";
    const struct {
        Mode mode;
        const char* folder;
        Action action;
        const char* project;
    } cases[] = {
        {Mode::Theme, R"(C:\My Walls\Sea)", Action::LoadProject, R"(C:\My Walls\Sea\)"},
        {Mode::Theme, "MyTheme", Action::LoadProject, R"(C:\Data\Themes\MyTheme\)"},
        {Mode::Skin, R"(Lake\)", Action::LoadProject, R"(C:\Data\Themes\Lake\)"},
        {Mode::Theme, R"(C:\Gone)", Action::AskNewTheme, ""},
        {Mode::Theme, "", Action::AskNewTheme, ""},
        {Mode::Skin, R"(C:\Gone)", Action::LoadNothing, ""},
        {Mode::Skin, "", Action::LoadNothing, ""},
    };
    for (const auto& c : cases) {
        const auto decision = DesignerStart::Decide({c.mode, c.folder}, themes, exists);
        EXPECT_EQ(decision.action, c.action) << c.folder;
        EXPECT_EQ(decision.projectFolder, c.project) << c.folder;
    }
}

TEST(DesignerStartTest, ABareNameIsNeverLookedUpOutsideTheThemesFolder) {
    std::vector<std::string> asked;
    const auto exists = [&](const std::string& folder) {
        asked.push_back(folder);
        return true;
    };
    // The themes folder here has no trailing backslash, and Decide inserts one. The only path
    // asked about is "C:\Data\Themes\Sea"; any lookup of the bare name "Sea" would show up as a
    // second entry.
    DesignerStart::Decide({Mode::Theme, "Sea"}, R"(C:\Data\Themes)", exists);
    EXPECT_EQ(asked, std::vector<std::string>{R"(C:\Data\Themes\Sea)"});
}

TEST(DesignerStartTest, TheEditArgumentOpensTheSameFolderInTheNewDesigner) {
    const std::string folder = R"(C:\Program Files\Lumivo\Themes\Sea Side\)";
    // The verb is written in lower case and the whole argument is quoted, so the blanks in the
    // path and its final backslash survive; reading it back must give the identical folder.
    const std::string argument = DesignerStart::EditArgument(folder);
    EXPECT_EQ(argument, "\"edittheme:" + folder + "\"");
    const auto request = DesignerStart::FromCommandLine("Tessary.exe " + argument);
    EXPECT_EQ(request.mode, Mode::Theme);
    EXPECT_EQ(request.folder, folder);
}

} // namespace
