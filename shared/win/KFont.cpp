/*
 * Builds the list of font families a user can pick from and manages fonts registered for this
 * process only. UpdateSysFontList seeds the list with an empty entry, collects families from the
 * screen device, sorts them case-insensitively and merges in every name recorded by AddCustomFont;
 * ClearAllCustomFonts undoes those registrations.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/win/KFont.h"
#include "base/win/WideText.h"

#include <algorithm>

namespace Win::KFont {

namespace {

int CompareIgnoringCase(const std::string& a, const std::string& b) {
    const std::wstring wideA = toWide(a);
    const std::wstring wideB = toWide(b);
    // CompareStringW returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN; subtracting
    // CSTR_EQUAL maps them to -1, 0 and 1.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wideA.c_str(), static_cast<int>(wideA.size()),
                          wideB.c_str(), static_cast<int>(wideB.size())) -
           CSTR_EQUAL;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return CompareIgnoringCase(a, b) < 0;
}

// The enumeration reports a family once per character set; those repeats come in a row.
int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
    // names.back() needs a non-empty list, which the empty first entry seeded by UpdateSysFontList
    // guarantees; returning 1 keeps the enumeration going.
    auto& names = *reinterpret_cast<std::vector<std::string>*>(list);
    const std::string name = fromWide(font->lfFaceName);
    if (!name.starts_with('@') && CompareIgnoringCase(name, names.back()) != 0)
        names.push_back(name);
    return 1;
}

// Places the name at its sorted position; a name already listed is not added again.
void InsertSorted(std::vector<std::string>& names, const std::string& name) {
    const auto at = std::lower_bound(names.begin(), names.end(), name, LessIgnoringCase);
    if (at == names.end() || CompareIgnoringCase(*at, name) != 0)
        names.insert(at, name);
}

} // namespace

const std::vector<std::string>& UpdateSysFontList() {
    // The empty entry stays first because sorting starts after it.
    KAllFontList.assign(1, std::string());
    if (HDC screen = GetDC(nullptr)) {
        LOGFONTW query{};
        query.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(screen, &query, AddFamily, reinterpret_cast<LPARAM>(&KAllFontList), 0);
        ReleaseDC(nullptr, screen);
    }
    std::stable_sort(KAllFontList.begin() + 1, KAllFontList.end(), LessIgnoringCase);
    for (const CustomFont& font : KCustomFontMap)
        InsertSorted(KAllFontList, font.name);
    return KAllFontList;
}

bool AddCustomFont(std::string_view name, std::string_view file) {
    // FR_PRIVATE makes the font visible to this process only; a return of 0 means no font was
    // added, and nothing is recorded.
    if (AddFontResourceExW(toWide(file).c_str(), FR_PRIVATE, nullptr) == 0)
        return false;
    KCustomFontMap.push_back({std::string(name), std::string(file)});
    return true;
}

void ClearAllCustomFonts() {
    for (const CustomFont& font : KCustomFontMap)
        RemoveFontResourceExW(toWide(font.file).c_str(), FR_PRIVATE, nullptr);
    KCustomFontMap.clear();
}

} // namespace Win::KFont
