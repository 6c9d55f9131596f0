/*
 * Turns the designer's first argument into a mode and folder, resolves that folder with a
 * caller-supplied existence check, and builds the quoted argument that starts a designer on a
 * folder.
 */
#include "designer/DesignerStart.h"

#include "shared/CommandLine.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"

namespace DesignerStart {

namespace {

// "C:\..." or "\\server\...": texts that name a folder without a base.
bool IsAbsolute(std::string_view folder) {
    // Drive form: a character, a colon and a delimiter, as in C:\Themes; "C:Themes" is not taken
    // as absolute.
    if (folder.size() >= 3 && folder[1] == ':' && KPath::IsPathDelimiter(folder[2]))
        return true;
    return folder.size() >= 2 && KPath::IsPathDelimiter(folder[0]) && KPath::IsPathDelimiter(folder[1]);
}

} // namespace

Request Parse(std::string_view firstArgument) {
    const std::string argument = kStrings::Trim(firstArgument);
    // Only the first colon splits, so the folder keeps its own drive colon: "editTheme:C:\T" gives
    // verb "editTheme" and folder "C:\T".
    const std::size_t colon = argument.find(':');
    if (colon == std::string::npos)
        return {};
    const std::string_view verb = std::string_view(argument).substr(0, colon);
    const std::string folder = kStrings::Trim(std::string_view(argument).substr(colon + 1));
    if (kStrings::eq(verb, "editTheme"))
        return {Mode::Theme, folder};
    if (kStrings::eq(verb, "editSkin"))
        return {Mode::Skin, folder};
    return {};
}

Request FromCommandLine(std::string_view commandLine) {
    const std::vector<std::string> words = CommandLine::Split(commandLine);
    // words[0] is the program's path; with no argument after it the request is empty.
    return words.size() < 2 ? Request{} : Parse(words[1]);
}

Decision Decide(const Request& request, std::string_view themesFolder, const FolderExists& folderExists) {
    std::string folder;
    if (!request.folder.empty()) {
        const std::string candidate = IsAbsolute(request.folder)
                                          ? request.folder
                                          : KPath::IncludeTrailingBackslash(themesFolder) + request.folder;
        if (folderExists(candidate))
            folder = candidate;
    }
    if (!folder.empty())
        return {Action::LoadProject, KPath::IncludeTrailingBackslash(folder)};
    return {request.mode == Mode::Skin ? Action::LoadNothing : Action::AskNewTheme, {}};
}

std::string EditArgument(std::string_view folder) {
    std::string argument = "\"edittheme:";
    argument.append(folder).append("\"");
    return argument;
}

} // namespace DesignerStart
