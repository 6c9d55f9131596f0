/*
 * Builds the command texts for the renderer and the engine by plain concatenation, and sorts
 * received command words into the main window's and the host's cases, comparing each word through
 * kStrings::eq.
 */
#include "designer/DesignerCommands.h"

#include "shared/ThemeProject.h"
#include "shared/kStrings.h"

namespace DesignerCommands {

std::string PropertyChanged(std::string_view key, std::string_view property, std::string_view value) {
    std::string text(key);
    // Example: key "particle1", property "enabled" and value "1" give "particle1.enabled:1"; no
    // part is escaped, so a ":" or "." inside them reaches the renderer unchanged.
    text.append(".").append(property).append(":").append(value);
    return text;
}

std::string DelayedUpdate(std::string_view key) {
    return PropertyChanged(key, "update", "update");
}

std::string Enabled(std::string_view key, bool enabled) {
    return PropertyChanged(key, "enabled", enabled ? "1" : "0");
}

std::string Remove(std::string_view key) {
    return std::string(key) + ".remove";
}

std::string LoadEffect(std::string_view key, const KJson::Json& instance) {
    std::string text = "loadEffect:";
    // Example: key "particle1" gives "loadEffect:particle1:" followed by the instance's dumped
    // JSON text.
    text.append(key).append(":").append(instance.dump());
    return text;
}

std::string BackgroundKind(int kindIndex) {
    return "theme.backgroundKind:" + std::string(ThemeProject::BackgroundKindWord(kindIndex));
}

std::string BackgroundSrc(std::string_view absolutePath) {
    return "theme.backgroundSrc:" + std::string(absolutePath);
}

std::string RunOnEngine(std::string_view projectFolder) {
    return "debugtheme:0|" + std::string(projectFolder);
}

std::string EngineArgument(std::string_view command) {
    // Example: "debugtheme:0|C:\My Themes" becomes the same text with a double quote at each end,
    // the quotes part of the argument.
    std::string argument = "\"";
    argument.append(command).append("\"");
    return argument;
}

MainWindowCommand ForMainWindow(const CommandText::Command& command) {
    const std::string& word = command.word;
    if (kStrings::eq(word, "showMsg"))
        return MainWindowCommand::ShowMsg;
    // "makePreview" is answered both here and in ForHost, each receiver deciding on its own.
    if (kStrings::eq(word, kMakePreview))
        return MainWindowCommand::MakePreview;
    // The word is compared as spelled here, "Detial" included.
    if (kStrings::eq(word, "WorkshopQueryItemDetialCompleted"))
        return MainWindowCommand::WorkshopTitles;
    if (kStrings::eq(word, "PreviewDownloaded"))
        return MainWindowCommand::PreviewDownloaded;
    return MainWindowCommand::Ignored; // "editTheme" and "editSkin" among them
}

HostCommand ForHost(const CommandText::Command& command) {
    if (kStrings::eq(command.word, "CoreHandle"))
        return HostCommand::CoreHandle;
    if (kStrings::eq(command.word, kMakePreview))
        return HostCommand::MakePreview;
    return HostCommand::Ignored;
}

bool IsWebRendererHello(const CommandText::Command& command) {
    return kStrings::eq(command.word, "BgCoreHandle");
}

} // namespace DesignerCommands
