// The texts of the designer's command channel: the commands an edit becomes on its way to the
// renderer, the commands to the engine, and the words the designer's windows answer to.
#pragma once

#include "shared/CommandText.h"
#include "shared/KJson.h"

#include <string>
#include <string_view>

namespace DesignerCommands {

// --- To the renderer. The key is an effect instance's key ("particle1", "mouseTrack").
inline constexpr std::string_view kReload = "reload";
inline constexpr std::string_view kMakePreview = "makePreview";
inline constexpr std::string_view kUpdateScreenSize = "updateScreenSize";

// key "." property ":" value
std::string PropertyChanged(std::string_view key, std::string_view property, std::string_view value);
// key ".update:update", for a row that reports its value only after a pause in the changes
std::string DelayedUpdate(std::string_view key);
// key ".enabled:" 1 or 0
std::string Enabled(std::string_view key, bool enabled);
// key ".remove"; with the key "mouseTrack" or "mouseDown" also the replacement of that instance
std::string Remove(std::string_view key);
// "loadEffect:" key ":" and the instance as compact JSON text
std::string LoadEffect(std::string_view key, const KJson::Json& instance);

// "theme.backgroundKind:" and the word
std::string BackgroundKind(int kindIndex);
// "theme.backgroundSrc:" and the absolute path of the background file
std::string BackgroundSrc(std::string_view absolutePath);

// --- To the engine's main window, or as its one argument when it does not run.
// "debugtheme:0|" and the project folder: play the project on the first monitor.
std::string RunOnEngine(std::string_view projectFolder);
// The command as the engine's one argument: in quotes, so a folder with blanks stays whole.
std::string EngineArgument(std::string_view command);

// --- Received.
enum class MainWindowCommand {
    Ignored,
    ShowMsg,           // show the parameter in a message box, after the sender has been answered
    MakePreview,       // refresh the preview picture
    WorkshopTitles,    // "WorkshopQueryItemDetialCompleted": pickers reload their Workshop titles
    PreviewDownloaded, // the parameter names the Workshop item whose preview arrived
};
MainWindowCommand ForMainWindow(const CommandText::Command& command);

enum class HostCommand {
    Ignored,
    CoreHandle,  // the parameter is "<index>:<renderer window>"
    MakePreview, // refresh the preview picture
};
HostCommand ForHost(const CommandText::Command& command);

// The web preview answers only "BgCoreHandle" (its parameter the web renderer's window).
bool IsWebRendererHello(const CommandText::Command& command);

} // namespace DesignerCommands
