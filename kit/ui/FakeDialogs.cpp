#include "kit/ui/FakeDialogs.h"

namespace kit {

ModalResult FakeDialogs::message(const MessageRequest& request) {
    messages.push_back(request);
    if (messageAnswers.empty()) {
        ++m_unexpected;
        return ModalResult::Cancel;
    }
    const ModalResult answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

std::optional<std::string> FakeDialogs::openFile(const FileRequest& request) {
    opens.push_back(request);
    return nextPath();
}

std::optional<std::string> FakeDialogs::saveFile(const FileRequest& request) {
    saves.push_back(request);
    return nextPath();
}

std::optional<std::string> FakeDialogs::pickFolder(const FolderRequest& request) {
    folders.push_back(request);
    return nextPath();
}

std::optional<std::string> FakeDialogs::nextPath() {
    if (pathAnswers.empty()) {
        ++m_unexpected;
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(pathAnswers.front());
    pathAnswers.pop_front();
    return answer;
}

} // namespace kit
