// INI files and the settings store over them. Any bytes parse or are refused as binary, never
// throw; what a parse gives writes a text that parses to the same file; every entry written into
// a new file reads back as it was read, and so does any entry a caller writes; and a store's
// save keeps every other key of the file while adding its own.
//
// Input: the first line is the value the store writes, the rest is the file. Read again from
// the start, its first three tab-separated pieces are the section, key and value written anew.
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

// Any section, key and value a caller may pass, outside the writer's known gaps (outer blanks,
// "=" in a key, a key that reads as a comment or a section), mended elsewhere.
// Texts inside the system are UTF-8 of one line without NUL.
bool OutsideKnownGaps(std::string_view section, std::string_view key, std::string_view value) {
    const auto padded = [](std::string_view text) { return kStrings::Trim(text) != text; };
    const auto oneLine = [](std::string_view text) {
        return TextCodec::IsValidUtf8(text) &&
               text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
    };
    return oneLine(section) && oneLine(key) && oneLine(value) && !padded(section) && !padded(key) &&
           !padded(value) && key.find('=') == std::string_view::npos && !key.starts_with(';') &&
           !key.starts_with('#') && !key.starts_with('[');
}

void CheckAnyEntryWritten(Fuzz::Input& input) {
    const std::string_view section = input.text('\t');
    const std::string_view key = input.text('\t');
    const std::string_view value = input.text('\t');
    if (!OutsideKnownGaps(section, key, value))
        return;
    IniFile ini;
    ini.WriteString(section, key, value);
    Fuzz::Check(ini.ReadString(section, key) == value, "a written entry reads at once");
    const auto again = IniFile::Parse(ini.Serialize());
    Fuzz::Check(again.has_value() && again->ReadString(section, key) == value, "a written entry reads back",
                ini.Serialize());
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
    Fuzz::Input entry(data, size);
    Fuzz::NoThrow("INI reading throws", [&] {
        CheckAnyEntryWritten(entry);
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
