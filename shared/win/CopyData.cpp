#include "shared/win/CopyData.h"

namespace Win::CopyData {

std::string_view Payload(const COPYDATASTRUCT& data) {
    if (!data.lpData || data.cbData == 0)
        return {};
    return std::string_view(static_cast<const char*>(data.lpData), data.cbData);
}

std::optional<CommandText::Command> ReadCopyData(LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data)
        return std::nullopt;
    return CommandText::Receive(data->dwData, Payload(*data));
}

} // namespace Win::CopyData
