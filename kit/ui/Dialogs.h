// The platform's standard dialogs (message boxes, open, save and folder dialogs) behind one
// interface, so that forms can be tested with a fake that answers in the user's place.
#pragma once

#include "kit/ui/Form.h"
#include "kit/ui/WindowBackend.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

enum class MessageIcon : std::uint8_t { None, Information, Warning, Error, Question };
enum class MessageButtons : std::uint8_t { OK, OKCancel, YesNo, YesNoCancel };

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::OK;
    // The button Enter presses: one of the box's buttons; None for the first.
    ModalResult defaultButton = ModalResult::None;
    NativeHandle owner = 0; // 0: the box blocks every window of the program
    bool topmost = false;
};

// One line of a file dialog's type list: "Pictures" with "*.png;*.jpg".
struct FileFilter {
    std::string name;
    std::string patterns; // ";" between patterns

    // The "name|patterns|name|patterns" text of the platform's dialogs; a name without its
    // patterns is dropped.
    static std::vector<FileFilter> parse(std::string_view text);
};

struct FileRequest {
    std::string title; // empty: the system's own
    std::vector<FileFilter> filters;
    std::string initialFolder;
    std::string fileName;         // proposed
    std::string defaultExtension; // without the dot; added when the user types a name without one
    NativeHandle owner = 0;
};

struct FolderRequest {
    std::string title;
    std::string initialFolder;
    NativeHandle owner = 0;
};

// Main thread only. Paths are full Windows paths in UTF-8; nothing when the user cancelled.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The button pressed; Cancel when the box was closed without one and has a Cancel button.
    virtual ModalResult message(const MessageRequest& request) = 0;
    // A file that exists.
    virtual std::optional<std::string> openFile(const FileRequest& request) = 0;
    // Asks before a file that exists is replaced.
    virtual std::optional<std::string> saveFile(const FileRequest& request) = 0;
    virtual std::optional<std::string> pickFolder(const FolderRequest& request) = 0;
};

} // namespace kit
