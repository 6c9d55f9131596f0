/*
 * Keeps one language file open at a time and looks up translations in it. All access goes through
 * one mutex, so lookups from worker threads and InitLangIni never see the cached file half
 * replaced. InitLangIni sets LangIniFilePath and opens the file at once. lang opens it lazily
 * through LangIni whenever the path has changed or the last read failed. InitLangSl reads each
 * installed file's display name with the same reader without touching the cached file, and the
 * last functions map language codes to the indexes of the weather language list.
 */
#include "shared/KLang.h"

#include "shared/FileIO.h"
#include "shared/IniFile.h"
#include "shared/TextCase.h"
#include "shared/TextCodec.h"
#include "shared/kStrings.h"

#include <mutex>
#include <optional>

namespace KLang {

namespace {

// Compared with the display name read from the open language file in isChineseLang, and listed
// second in GetAccuWeatherLangListText.
constexpr std::string_view kSimplifiedChinese = "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87";
constexpr std::string_view kTraditionalChinese = "\xE7\xB9\x81\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87";

// Read as UTF-8 (or by its byte-order mark), retried as UTF-16 without a mark; nothing when
// the file cannot be read or is neither.
std::optional<IniFile> OpenLanguageFile(std::string_view path) {
    // A read failure becomes nullopt here, and LangIni retries the open on the next lookup.
    const auto bytes = FileIO::ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    // When the bytes do not parse as UTF-8, the same bytes are decoded as UTF-16 without a
    // byte-order mark and parsed once more; that second result is final, empty or not.
    if (auto ini = IniFile::Parse(*bytes))
        return ini;
    return IniFile::Parse(TextCodec::Utf16BytesToUtf8(*bytes, false));
}

// Pairs the parsed file with the path it was opened from, so a change to LangIniFilePath is
// noticed by comparing the two.
struct OpenLanguage {
    std::string path;
    std::optional<IniFile> ini;
};
// Scans off the main thread translate too (the asset library's titles): the open file is read
// and replaced under this lock.
std::mutex g_langMutex;
std::optional<OpenLanguage> g_langIni;

// Runs with g_langMutex held; the returned pointer is valid only until the next reopen, so lang
// reads from it before releasing the lock.
const IniFile* LangIni() {
    // A file that could not be read is tried again on the next lookup.
    if (!g_langIni || g_langIni->path != LangIniFilePath || !g_langIni->ini)
        g_langIni = OpenLanguage{LangIniFilePath, OpenLanguageFile(LangIniFilePath)};
    return g_langIni->ini ? &*g_langIni->ini : nullptr;
}

// A file without section Lang or key LangName, or no file at all, gives an empty name.
std::string DisplayName(const std::optional<IniFile>& ini) {
    return ini ? ini->ReadString("Lang", "LangName").value_or("") : "";
}

} // namespace

// The text is copied first so every early return hands back the untranslated text, and a blank
// text is never looked up. The file's existence is checked on every call, so a deleted file stops
// translation even while a parsed copy is cached. With an empty key the text is its own key:
// lang("Open") reads key Open in section Lang and falls back to Open.
std::string lang(std::string_view text, std::string_view section, std::string_view key) {
    std::string result(text);
    const std::lock_guard lock(g_langMutex);
    if (LangIniFilePath.empty() || kStrings::Trim(text).empty() || !FileIO::FileExists(LangIniFilePath))
        return result;
    if (const IniFile* ini = LangIni())
        return ini->ReadString(section, key.empty() ? text : key).value_or(result);
    return result;
}

std::string getLang(std::string_view text, std::string_view section, std::string_view key) {
    return lang(text, section, key);
}

// Each comma becomes a line break, one character at a time: a translation Red,Green becomes Red, a
// line break and Green.
std::string GetLangSl(std::string_view text, std::string_view section, std::string_view key) {
    std::string list;
    for (char c : lang(text, section, key))
        list += c == ',' ? std::string("\r\n") : std::string(1, c);
    return list;
}

// The file is opened at once rather than on the first lookup so that langnameflag is set right
// away; an unreadable file leaves it empty, and the next lookup retries the open.
void InitLangIni(std::string_view path) {
    const std::lock_guard lock(g_langMutex);
    LangIniFilePath = path;
    g_langIni = OpenLanguage{LangIniFilePath, OpenLanguageFile(path)};
    langnameflag = DisplayName(g_langIni->ini);
}

// Rebuilds langSl from scratch, skipping folders and names not longer than four characters or not
// ending in .txt in any ASCII case. For DE.txt without LangName the entry is de=DE: the code is
// lowercased, but the fallback display name keeps the file's case.
void InitLangSl() {
    langSl.clear();
    for (const FileIO::DirEntry& entry : FileIO::ListDirectory(LangPath)) {
        const std::string lower = TextCase::AsciiLower(entry.name);
        if (entry.isDirectory || lower.size() <= 4 || !lower.ends_with(".txt"))
            continue;
        const std::string baseName = entry.name.substr(0, entry.name.size() - 4);
        std::string display =
            DisplayName(OpenLanguageFile(FileIO::WithTrailingDelimiter(LangPath) + entry.name));
        if (display.empty())
            display = baseName;
        langSl.push_back(TextCase::AsciiLower(baseName) + "=" + display);
    }
}

// True when the display name matches kSimplifiedChinese byte for byte, or when LangName is zh_cn
// in any ASCII case.
bool isChineseLang() {
    return langnameflag == kSimplifiedChinese || TextCase::AsciiLower(LangName) == "zh_cn";
}

// The three lines, in order, line up with indexes 0, 1 and 2 of getLangIdx and getLangByIdx.
std::string GetAccuWeatherLangListText() {
    return "English\r\n" + std::string(kSimplifiedChinese) + "\r\n" + std::string(kTraditionalChinese);
}

// Only zh-cn and zh-tw, in any ASCII case, map to 1 and 2; every other code, an empty one
// included, gives 0.
int getLangIdx(std::string_view code) {
    const std::string lower = TextCase::AsciiLower(code);
    return lower == "zh-cn" ? 1 : lower == "zh-tw" ? 2 : 0;
}

// Any index other than 1 or 2, negative ones included, gives en.
std::string getLangByIdx(int index) {
    return index == 1 ? "zh-cn" : index == 2 ? "zh-tw" : "en";
}

} // namespace KLang
