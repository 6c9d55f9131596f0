/*
 * Keeps a parsed copy of the file in m_ini for reads and records each set or removal in m_changes,
 * with one entry per section and key compared case-insensitively in ASCII. Save re-reads the file
 * through LoadIniForOverwrite, lays m_changes over it in MergedInto and writes it atomically; only
 * after a successful write does it adopt the merged result and clear the changes. The free
 * functions forward to one process-wide Store, created on first use from the last non-empty path
 * given to Initsetting. WriteIniString and ReadIniString work on any named file without a store.
 */
#include "shared/KSettingIni.h"

#include "shared/FileIO.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <memory>

namespace KSettingIni {

namespace {

// False when no unused ".bad" name is left or the copy cannot be written; LoadIniForOverwrite then
// refuses to give the file back for writing over it.
bool KeepCopyBeside(std::string_view path, std::string_view bytes) {
    const std::optional<std::string> copy = BesideName(path);
    return copy && FileIO::WriteBytesAtomic(*copy, bytes);
}

// Used to match recorded changes, so "Main"/"Width" and "main"/"width" share one change entry.
bool SameKey(std::string_view a, std::string_view b) {
    return TextCase::AsciiLower(a) == TextCase::AsciiLower(b);
}

} // namespace

Store::Store(std::string path) : m_path(std::move(path)), m_ini(LoadIniFile(m_path)) {}

Store::Store(std::string path, IniFile loaded) : m_path(std::move(path)), m_ini(std::move(loaded)) {}

std::string Store::getsetting(std::string_view section, std::string_view key, std::string_view def) const {
    return m_ini.ReadString(section, key).value_or(std::string(def));
}

// Needed because a string literal converts to bool by a standard conversion, which overload
// resolution prefers over the user-defined conversion to string_view; without this overload it
// would pick the bool getter.
std::string Store::getsetting(std::string_view section, std::string_view key, const char* def) const {
    return getsetting(section, key, std::string_view(def));
}

int Store::getsetting(std::string_view section, std::string_view key, int def) const {
    const auto text = m_ini.ReadString(section, key);
    // def is also handed to kstrtoint as its fallback.
    return text ? kStrings::kstrtoint(*text, def) : def;
}

bool Store::getsetting(std::string_view section, std::string_view key, bool def) const {
    const auto text = m_ini.ReadString(section, key);
    return text ? kStrings::kstrtobool(*text, def) : def;
}

void Store::setsetting(std::string_view section, std::string_view key, std::string_view value,
                       std::string_view def) {
    // A value equal to its default becomes a removal: value "en" with def "en" deletes the key
    // instead of writing "en".
    Apply(section, key, value == def ? std::nullopt : std::optional<std::string>(value));
}

// Same reason as the const char* getter: literals would otherwise choose the bool overload.
void Store::setsetting(std::string_view section, std::string_view key, const char* value, const char* def) {
    setsetting(section, key, std::string_view(value), std::string_view(def));
}

void Store::setsetting(std::string_view section, std::string_view key, int value, int def) {
    // For example value 0 with def 0 removes the key, value 5 with def 0 stores "5".
    Apply(section, key, value == def ? std::nullopt : std::optional<std::string>(std::to_string(value)));
}

void Store::setsetting(std::string_view section, std::string_view key, bool value, bool /*def*/) {
    Apply(section, key, kStrings::kbooltostr(value));
}

void Store::Apply(std::string_view section, std::string_view key, std::optional<std::string> value) {
    // m_ini is changed first so getters see the new value before any Save; a value WriteString
    // refuses returns before it is recorded, so Save never replays it. Removals are always
    // recorded.
    if (!value)
        m_ini.DeleteKey(section, key);
    else if (!m_ini.WriteString(section, key, *value))
        return; // it would not read back as set
    // An earlier change to the same key is replaced in place, so only the latest value is
    // replayed: setting "A" and then removing the key leaves one removal.
    for (Change& change : m_changes)
        if (SameKey(change.section, section) && SameKey(change.key, key)) {
            change.value = std::move(value);
            return;
        }
    m_changes.push_back(Change{std::string(section), std::string(key), std::move(value)});
}

bool Store::Save() {
    // A store without a path has no file to write.
    if (m_path.empty())
        return false;
    // Nothing set since the last load or save: the file is left untouched, and success is
    // reported.
    if (m_changes.empty())
        return true;
    // Re-read just before writing so keys another process wrote since this store loaded survive;
    // only this store's own changes go over them.
    auto onDisk = LoadIniForOverwrite(m_path);
    if (!onDisk)
        return false; // writing now would drop every key this process did not set
    IniFile merged = MergedInto(std::move(*onDisk));
    if (!FileIO::WriteBytesAtomic(m_path, merged.Serialize()))
        return false;
    // The merged tree replaces m_ini, so reads now also see the other process's keys. Changes are
    // cleared only after the write succeeded; a failed save keeps them for the next try.
    m_ini = std::move(merged);
    m_changes.clear();
    return true;
}

IniFile Store::MergedInto(IniFile onDisk) const {
    for (const Change& change : m_changes) {
        if (change.value)
            onDisk.WriteString(change.section, change.key, *change.value);
        else
            onDisk.DeleteKey(change.section, change.key);
    }
    return onDisk;
}

std::optional<std::string> BesideName(std::string_view path) {
    for (int i = 0; i < 100; ++i) {
        // For "settings.ini" this tries "settings.ini.bad", then "settings.ini.bad1" up to
        // "settings.ini.bad99"; index 0 adds no number.
        std::string name = std::string(path) + ".bad" + (i ? std::to_string(i) : std::string());
        if (!FileIO::PathExists(name))
            return name;
    }
    return std::nullopt;
}

IniFile LoadIniFile(std::string_view path) {
    const auto bytes = FileIO::ReadBytes(path);
    // A partial read is accepted here: the readable lines are used whether or not the whole file
    // parsed.
    return bytes ? IniFile::Read(*bytes).ini : IniFile{};
}

std::optional<IniFile> LoadIniForOverwrite(std::string_view path) {
    const auto bytes = FileIO::ReadBytes(path);
    // An existing file that cannot be read must not be written over; a missing one gives an empty
    // file, so a write creates it.
    if (!bytes)
        return FileIO::PathExists(path) ? std::nullopt : std::optional<IniFile>(IniFile{});
    IniFile::Reading reading = IniFile::Read(*bytes);
    // Only a partial read needs the copy; the raw bytes are kept, not the parsed lines, so the
    // unread lines survive.
    if (!reading.whole && !KeepCopyBeside(path, *bytes))
        return std::nullopt;
    return std::move(reading.ini);
}

namespace {

// Survives Initsetting calls that pass an empty path.
std::string g_path;
std::unique_ptr<Store> g_store;

Store& Current() {
    // A store opened with an empty path can be read and set, but its Save answers false.
    if (!g_store)
        g_store = std::make_unique<Store>(g_path);
    return *g_store;
}

void SaveIf(bool saveNow) {
    if (saveNow)
        Current().Save();
}

} // namespace

void Initsetting(std::string_view path) {
    if (!path.empty())
        g_path = path;
    // Always replaces the open store; changes the old one had not saved are dropped with it.
    g_store = std::make_unique<Store>(g_path);
}

bool Savesetting() {
    return Current().Save();
}

std::string getsetting(std::string_view section, std::string_view key, std::string_view def) {
    return Current().getsetting(section, key, def);
}

std::string getsetting(std::string_view section, std::string_view key, const char* def) {
    return Current().getsetting(section, key, def);
}

int getsetting(std::string_view section, std::string_view key, int def) {
    return Current().getsetting(section, key, def);
}

bool getsetting(std::string_view section, std::string_view key, bool def) {
    return Current().getsetting(section, key, def);
}

void setsetting(std::string_view section, std::string_view key, std::string_view value, std::string_view def,
                bool saveNow) {
    Current().setsetting(section, key, value, def);
    SaveIf(saveNow);
}

void setsetting(std::string_view section, std::string_view key, const char* value, const char* def,
                bool saveNow) {
    Current().setsetting(section, key, value, def);
    SaveIf(saveNow);
}

void setsetting(std::string_view section, std::string_view key, int value, int def, bool saveNow) {
    Current().setsetting(section, key, value, def);
    SaveIf(saveNow);
}

void setsetting(std::string_view section, std::string_view key, bool value, bool def, bool saveNow) {
    Current().setsetting(section, key, value, def);
    SaveIf(saveNow);
}

bool WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value) {
    if (file.empty())
        return false;
    // The file is re-read on each call, so the single key is written over its current content.
    auto ini = LoadIniForOverwrite(file);
    return ini && ini->WriteString(section, key, value) && FileIO::WriteBytesAtomic(file, ini->Serialize());
}

std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def) {
    // Reads the whole file on each call; a partly readable file still yields its readable lines.
    return LoadIniFile(file).ReadString(section, key).value_or(std::string(def));
}

} // namespace KSettingIni
