#include "shared/KConfigIni.h"

#include "shared/FileIO.h"
#include "shared/IniFile.h"
#include "shared/KSettingIni.h"
#include "shared/kStrings.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace KConfigIni {

namespace {

struct OpenStore {
    std::string path;
    IniFile ini;
    bool writable = true; // false when the file exists but could not be read
};

std::string g_path;
std::optional<OpenStore> g_store;

OpenStore* Current() {
    if (!g_store && !g_path.empty())
        Initconfig(g_path);
    return g_store ? &*g_store : nullptr;
}

// Shortest text that reads back to the same float, always with "." and without exponent.
std::string FloatText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::to_string(value);
}

template <typename T>
void ElideIfDefault(std::string_view section, std::string_view key, const T& value, const T& def) {
    if (value == def)
        g_store->ini.DeleteKey(section, key);
}

void Put(std::string_view section, std::string_view key, std::optional<std::string> text) {
    OpenStore* store = Current();
    if (!store)
        return;
    if (text)
        store->ini.WriteString(section, key, *text);
    else
        store->ini.DeleteKey(section, key);
}

} // namespace

void Initconfig(std::string_view path) {
    if (!path.empty())
        g_path = path;
    if (g_path.empty())
        return;
    OpenStore store{g_path, IniFile{}, true};
    if (const auto bytes = FileIO::ReadBytes(g_path))
        store.ini = IniFile::Read(*bytes).ini;
    else
        store.writable = !FileIO::PathExists(g_path);
    g_store = std::move(store);
}

void Closeconfig() {
    g_store.reset();
    g_path.clear();
}

bool Saveconfig() {
    OpenStore* store = Current();
    if (!store || !store->writable || !KSettingIni::LoadIniForOverwrite(store->path))
        return false;
    // The atomic write creates the file's folder tree first.
    return FileIO::WriteBytesAtomic(store->path, store->ini.Serialize());
}

std::string getConfigSec(std::string_view section) {
    std::string text;
    if (OpenStore* store = Current())
        for (const std::string& line : store->ini.ReadSectionValues(section))
            text += line + "\r\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> getConfigSecValues(std::string_view section) {
    std::vector<std::pair<std::string, std::string>> values;
    OpenStore* store = Current();
    if (!store)
        return values;
    for (const std::string& line : store->ini.ReadSectionValues(section)) {
        const std::size_t equals = line.find('=');
        std::string name = kStrings::Trim(std::string_view(line).substr(0, equals));
        if (equals == std::string::npos || name.empty())
            continue;
        std::optional<std::string> value = store->ini.ReadString(section, name);
        if (value)
            values.emplace_back(std::move(name), std::move(*value));
    }
    return values;
}

std::string getconfig(std::string_view section, std::string_view key, std::string_view def) {
    OpenStore* store = Current();
    if (!store)
        return std::string(def);
    std::string value = store->ini.ReadString(section, key).value_or(std::string(def));
    ElideIfDefault(section, key, std::string_view(value), def);
    return value;
}

std::string getconfig(std::string_view section, std::string_view key, const char* def) {
    return getconfig(section, key, std::string_view(def));
}

int getconfig(std::string_view section, std::string_view key, int def) {
    OpenStore* store = Current();
    if (!store)
        return def;
    const auto text = store->ini.ReadString(section, key);
    const int value = text ? kStrings::kstrtoint(*text, def) : def;
    ElideIfDefault(section, key, value, def);
    return value;
}

float getconfig(std::string_view section, std::string_view key, float def) {
    OpenStore* store = Current();
    if (!store)
        return def;
    const auto text = store->ini.ReadString(section, key);
    const float value = text ? kStrings::kstrtofloat(*text, def) : def;
    ElideIfDefault(section, key, value, def);
    return value;
}

bool getconfig(std::string_view section, std::string_view key, bool def) {
    return kStrings::kstrtobool(getconfig(section, key, kStrings::kbooltostr(def)), def);
}

void setconfig(std::string_view section, std::string_view key, std::string_view value, std::string_view def) {
    Put(section, key, value == def ? std::nullopt : std::optional<std::string>(value));
}

void setconfig(std::string_view section, std::string_view key, const char* value, const char* def) {
    setconfig(section, key, std::string_view(value), std::string_view(def));
}

void setconfig(std::string_view section, std::string_view key, int value, int def) {
    Put(section, key, value == def ? std::nullopt : std::optional<std::string>(std::to_string(value)));
}

void setconfig(std::string_view section, std::string_view key, float value, float def) {
    if (!std::isfinite(value))
        return; // no text reads back as an infinity or NaN; the key keeps what it held
    Put(section, key, value == def ? std::nullopt : std::optional<std::string>(FloatText(value)));
}

void setconfig(std::string_view section, std::string_view key, bool value, bool /*def*/) {
    Put(section, key, kStrings::kbooltostr(value));
}

} // namespace KConfigIni
