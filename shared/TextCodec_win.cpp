#include <windows.h>

#include "shared/TextCodec.h"
#include "base/win/WideText.h"

namespace TextCodec {

std::string AnsiToUtf8(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    return Win::fromWide(wide);
}

} // namespace TextCodec
