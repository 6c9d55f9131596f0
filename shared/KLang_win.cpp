/*
 * Builds the language id from the Windows user-default locale and returns the system default
 * locale number.
 */
#include "shared/KLang.h"
#include "base/win/WideText.h"

#include <windows.h>

namespace KLang {

namespace {

std::string UserLocaleInfo(LCTYPE type) {
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, LOCALE_NAME_MAX_LENGTH);
    // The count includes the terminating NUL, so n - 1 characters are converted; 0 (failure) or 1
    // (empty) gives an empty text.
    return n > 1 ? Win::fromWide(std::wstring_view(buffer, static_cast<std::size_t>(n - 1))) : std::string();
}

} // namespace

std::string GetLangID() {
    std::string id = UserLocaleInfo(LOCALE_SISO639LANGNAME);
    if (id.empty())
        id = "en";
    // The country is appended only when known: en and US give en_US.
    const std::string country = UserLocaleInfo(LOCALE_SISO3166CTRYNAME);
    if (!country.empty())
        id += "_" + country;
    return id;
}

int SystemLocaleId() {
    return static_cast<int>(GetSystemDefaultLCID());
}

} // namespace KLang
