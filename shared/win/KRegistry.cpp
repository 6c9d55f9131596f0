/*
 * Maintains one string value under the current user's Run key: disabling deletes it, and enabling
 * writes quoted program-and-parameter data unless an equal string is already there. ReadString
 * fetches the stored data in two RegGetValueW calls, one for the size and one for the text.
 * SameText compares ordinally and ignores case, so both the quoted form and the older unquoted
 * form count as already present.
 */
#include "shared/win/KRegistry.h"

#include "shared/kStrings.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <optional>
#include <windows.h>

namespace Win::KRegistry {

namespace {

constexpr wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring Quoted(std::wstring_view text) {
    return L"\"" + std::wstring(text) + L"\"";
}

// The form older installations wrote: the program path without quotes.
std::wstring UnquotedData(std::wstring_view programPath, std::wstring_view parameter) {
    // Only the program path is bare, while the parameter is still quoted, e.g. C:\App\a.exe
    // "-min".
    return parameter.empty() ? std::wstring(programPath)
                             : std::wstring(programPath) + L" " + Quoted(parameter);
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    // The comparison is ordinal rather than locale-aware, which fits paths; -1 means both strings
    // end at their NUL.
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::optional<std::wstring> ReadString(HKEY key, const std::wstring& name) {
    DWORD bytes = 0;
    // RRF_NOEXPAND returns REG_EXPAND_SZ data unexpanded, so %VAR% text is compared as stored.
    if (RegGetValueW(key, nullptr, name.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                     nullptr, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // One unit more than the reported size covers data stored without a terminating NUL. A value
    // that grows between the two calls makes the second call fail, and nothing is returned.
    std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegGetValueW(key, nullptr, name.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                     data.data(), &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    // Cut at the first NUL so that trailing terminators do not spoil the comparison.
    data.resize(wcsnlen(data.c_str(), data.size()));
    return data;
}

} // namespace

std::wstring AutoRunData(std::wstring_view programPath, std::wstring_view parameter) {
    return parameter.empty() ? Quoted(programPath) : Quoted(programPath) + L" " + Quoted(parameter);
}

void RegAutoRun(std::string_view valueName, std::string_view programPath, bool enable,
                std::string_view parameter) {
    UniqueRegKey key;
    // Opens the key when it exists and creates it otherwise; on failure the call returns without a
    // word.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS)
        return;
    const std::wstring name = toWide(valueName);
    if (!enable) {
        // Deleting a value that is absent just fails, and the result is ignored.
        RegDeleteValueW(key.get(), name.c_str());
        return;
    }
    if (kStrings::Trim(programPath).empty())
        return; // a blank Run value would start nothing
    const std::wstring path = toWide(programPath);
    const std::wstring param = toWide(parameter);
    const std::wstring wanted = AutoRunData(path, param);
    if (const auto present = ReadString(key.get(), name))
        if (SameText(*present, wanted) || SameText(*present, UnquotedData(path, param)))
            return;
    // The size counts the terminating NUL along with the characters.
    RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wanted.c_str()),
                   static_cast<DWORD>((wanted.size() + 1) * sizeof(wchar_t)));
}

} // namespace Win::KRegistry
