// INI files and the settings store over them. Any bytes parse or are refused as binary, never
// throw; what a parse gives writes a text that parses to the same file; every entry written
// into a new file reads back as it was read; and a store's save keeps every other key of the
// file while adding its own.
//
// Input: the first line is the value the store writes, the rest is the file.
#include "FileIO.h"
#include "Fuzz.h"
#include "IniFile.h"
#include "KConfigIni.h"
#include "KSettingIni.h"
#include "TextCodec.h"
#include "kStrings.h"

namespace {

constexpr std::string_view kStoreSection = "Fuzz";
constexpr std::string_view kStoreKey = "written";

struct Entry {
    std::string section, key, value;
};

// Every readable entry: the first of each key in each section, as ReadString finds it.
std::vector<Entry> Entries(const IniFile& ini) {
    std::vector<Entry> entries;
    for (const std::string& section : ini.ReadSections())
        for (const std::string& line : ini.ReadSectionValues(section)) {
            const std::string key = line.substr(0, line.find('='));
            entries.push_back({section, key, ini.ReadString(section, key).value_or("")});
        }
    return entries;
}

void CheckWriteParse(const IniFile& ini) {
    const std::string text = ini.Serialize();
    const auto again = IniFile::Parse(text);
    Fuzz::Check(again.has_value(), "a written file parses", text);
    Fuzz::Check(again->Serialize() == text, "a written file parses to the same file", text);
}

void CheckEntriesRewritten(const std::vector<Entry>& entries) {
    IniFile fresh;
    for (const Entry& entry : entries)
        fresh.WriteString(entry.section, entry.key, entry.value);
    const auto again = IniFile::Parse(fresh.Serialize());
    Fuzz::Check(again.has_value(), "written entries parse");
    for (const Entry& entry : entries)
        Fuzz::Check(again->ReadString(entry.section, entry.key) == entry.value, "a written entry reads back",
                    "[" + entry.section + "] " + entry.key + "=" + entry.value);
}

// The store saves over the file: its own value is added, nothing else is lost.
void CheckStoreSave(const std::string& path, std::string_view value, const std::vector<Entry>& before) {
    KSettingIni::Store store(path);
    for (const Entry& entry : before) {
        store.getsetting(entry.section, entry.key, 0);
        store.getsetting(entry.section, entry.key, false);
    }
    store.setsetting(kStoreSection, kStoreKey, value, "");
    Fuzz::Check(store.Save(), "the store saves");
    const KSettingIni::Store reloaded(path);
    Fuzz::Check(reloaded.getsetting(kStoreSection, kStoreKey, "") == value, "the stored value reads back",
                std::string(value));
    for (const Entry& entry : before)
        if (!kStrings::eq(entry.section, kStoreSection) || !kStrings::eq(entry.key, kStoreKey))
            Fuzz::Check(reloaded.getsetting(entry.section, entry.key, "\x01") == entry.value,
                        "a save keeps the other keys", "[" + entry.section + "] " + entry.key);
}

void ReadThroughConfig(const std::string& path, const std::vector<Entry>& entries) {
    KConfigIni::Initconfig(path);
    for (const Entry& entry : entries) {
        KConfigIni::getConfigSec(entry.section);
        KConfigIni::getconfig(entry.section, entry.key, 0.5f);
        KConfigIni::getconfig(entry.section, entry.key, 3);
    }
    KConfigIni::Closeconfig();
}

// A value a caller would store: one line of valid UTF-8 without control characters, trimmed
// (values with outer blanks are a known gap of the writer, mended elsewhere).
std::string StoreValue(std::string_view line) {
    std::string value = kStrings::Trim(line);
    for (char& c : value)
        if (static_cast<unsigned char>(c) < ' ')
            c = '_';
    return TextCodec::IsValidUtf8(value) && !value.empty() ? value : "value";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const std::string value = StoreValue(input.text());
    const std::string_view bytes = input.rest();
    Fuzz::NoThrow("INI reading throws", [&] {
        const auto ini = IniFile::Parse(bytes);
        const std::vector<Entry> entries = ini ? Entries(*ini) : std::vector<Entry>{};
        if (ini) {
            CheckWriteParse(*ini);
            CheckEntriesRewritten(entries);
        }
        const std::string path = Fuzz::ScratchFolder() + "/settings.ini";
        FileIO::WriteBytesAtomic(path, bytes);
        ReadThroughConfig(path, entries);
        CheckStoreSave(path, value, entries);
    });
    return 0;
}
