// Dialogs answered by the test instead of the user: scripted answers, and a record of what was asked.
#pragma once

#include "kit/ui/Dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// Answers come from the queues in order. With its queue empty a message answers Cancel and a
// file or folder dialog nothing, as a user who closes it would; unexpected() counts those.
class FakeDialogs final : public Dialogs {
public:
    std::deque<ModalResult> messageAnswers;
    std::deque<std::optional<std::string>> pathAnswers; // open, save and folder dialogs alike

    // What was asked, in order.
    std::vector<MessageRequest> messages;
    std::vector<FileRequest> opens;
    std::vector<FileRequest> saves;
    std::vector<FolderRequest> folders;
    int unexpected() const { return m_unexpected; }

    ModalResult message(const MessageRequest& request) override;
    std::optional<std::string> openFile(const FileRequest& request) override;
    std::optional<std::string> saveFile(const FileRequest& request) override;
    std::optional<std::string> pickFolder(const FolderRequest& request) override;

private:
    std::optional<std::string> nextPath();

    int m_unexpected = 0;
};

} // namespace kit
