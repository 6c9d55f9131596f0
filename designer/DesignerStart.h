// What the designer opens at start: the verb and folder of its first argument ("edittheme:" or
// "editSkin:" and a project folder, the whole argument quoted so a folder with blanks and a final
// "\" stays one word), and the argument that starts another designer on a folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace DesignerStart {

enum class Mode { Theme, Skin };

struct Request {
    Mode mode = Mode::Theme;
    std::string folder; // trimmed; empty when the argument names none
};

// The request of the first argument, already split from the command line: the verb before the
// first ":" (any case), the trimmed rest as the folder. An argument without ":" or with another
// verb asks for nothing (theme mode, no folder).
Request Parse(std::string_view firstArgument);

// The same from the whole command line (the program's path first).
Request FromCommandLine(std::string_view commandLine);

enum class Action {
    LoadProject, // open projectFolder
    AskNewTheme, // theme mode without a usable folder: the new-theme dialog
    LoadNothing, // skin mode without a usable folder: no dialog, nothing loaded
};

struct Decision {
    Action action = Action::LoadNothing;
    std::string projectFolder; // with its trailing "\"; only for LoadProject
};

using FolderExists = std::function<bool(const std::string& folder)>;

// An absolute folder is taken when it exists; a bare name only below themesFolder (never against
// the current directory, which depends on how the designer was started).
Decision Decide(const Request& request, std::string_view themesFolder, const FolderExists& folderExists);

// The one argument that starts a designer on folder: "edittheme:" and the folder, in quotes.
std::string EditArgument(std::string_view folder);

} // namespace DesignerStart
