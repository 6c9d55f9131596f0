#include <windows.h>

#include "shared/TextCase.h"
#include "base/win/WideText.h"

namespace TextCase {

namespace {
std::string MapCase(std::string_view text, DWORD flags) {
    if (text.empty())
        return {};
    const std::wstring wide = Win::toWide(text);
    const int n = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), static_cast<int>(wide.size()), nullptr,
                                0, nullptr, nullptr, 0);
    if (n <= 0)
        return std::string(text);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                  nullptr, nullptr, 0);
    return Win::fromWide(out);
}
} // namespace

std::string LocaleLower(std::string_view text) { return MapCase(text, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING); }
std::string LocaleUpper(std::string_view text) { return MapCase(text, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING); }

} // namespace TextCase
