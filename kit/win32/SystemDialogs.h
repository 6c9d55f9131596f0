// The system's own dialogs behind kit::Dialogs: the message box, the common item dialogs for
// opening and saving files, and the same dialog picking folders.
#pragma once

#include "kit/ui/Dialogs.h"

namespace kit::win32 {

// Main thread only. Each dialog runs its own modal loop, which dispatches the thread's messages
// (the dispatcher's tasks and the timers go on meanwhile). Failures of the system are logged and
// answered as a cancel.
class SystemDialogs final : public Dialogs {
public:
    ModalResult message(const MessageRequest& request) override;
    std::optional<std::string> openFile(const FileRequest& request) override;
    std::optional<std::string> saveFile(const FileRequest& request) override;
    std::optional<std::string> pickFolder(const FolderRequest& request) override;
};

} // namespace kit::win32
