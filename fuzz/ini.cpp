// INI files and the settings store over them. Any bytes parse or are refused as binary, never
// throw; what a parse gives writes a text that parses to the same file; every entry that a
// writer may store, written into a new file, reads back as it was read, and written back into
// its own file changes nothing; any entry a caller writes is either stored, reading back as
// written beside the file's other entries, or refused, leaving the file as it was; and a
// store's save keeps every other key of the file while adding its own, if the file can hold it.
//
// Input: the first line is the value the store writes, the rest is the file. Read again from
// the start, its first three tab-separated pieces are the section, key and value written anew.
#include "fuzz/Fuzz.h"
#include "shared/IniFile.h"
#include "shared/KSettingIni.h"
#include "shared/kStrings.h"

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

std::string Described(const Entry& entry) {
    return "[" + entry.section + "] " + entry.key + "=" + entry.value;
}

// A file may hold entries that no writer stores: under "[]", without a key ("=v"), or with a key
// starting with "[", which written anew could read as a section.
bool Unwritable(const Entry& entry) {
    return entry.section.empty() || entry.key.empty() || entry.key.starts_with('[');
}

void CheckEntriesRewritten(const std::vector<Entry>& entries) {
    IniFile fresh;
    for (const Entry& entry : entries)
        Fuzz::Check(fresh.WriteString(entry.section, entry.key, entry.value) != Unwritable(entry),
                    "a read entry is written unless no writer could", Described(entry));
    const auto again = IniFile::Parse(fresh.Serialize());
    Fuzz::Check(again.has_value(), "written entries parse");
    for (const Entry& entry : entries)
        if (!Unwritable(entry))
            Fuzz::Check(again->ReadString(entry.section, entry.key) == entry.value,
                        "a written entry reads back", Described(entry));
}

// Setting each entry to the value it reads as changes nothing in the file.
void CheckEntriesWrittenBack(IniFile ini, const std::vector<Entry>& entries) {
    const std::string before = ini.Serialize();
    for (const Entry& entry : entries)
        if (!Unwritable(entry))
            ini.WriteString(entry.section, entry.key, entry.value);
    Fuzz::Check(ini.Serialize() == before, "writing back what was read leaves the file unchanged", before);
}

bool SameEntry(const Entry& entry, std::string_view section, std::string_view key) {
    return kStrings::eq(entry.section, section) && kStrings::eq(entry.key, key);
}

// The store saves over the file: its own value is added when the file can hold it, and
// otherwise changes nothing; every other key is kept. In memory, over the lines the file's bytes
// give, as the store reads and merges them: the files themselves cost a hundred times the rest.
void CheckStoreSave(const IniFile& onDisk, std::string_view value, const std::vector<Entry>& before) {
    KSettingIni::Store store("", onDisk);
    for (const Entry& entry : before) {
        store.getsetting(entry.section, entry.key, 0);
        store.getsetting(entry.section, entry.key, false);
    }
    const std::string prior = store.getsetting(kStoreSection, kStoreKey, "");
    const bool held = IniFile().WriteString(kStoreSection, kStoreKey, value);
    store.setsetting(kStoreSection, kStoreKey, value, "");
    const std::string expected = held ? std::string(value) : prior;
    Fuzz::Check(store.getsetting(kStoreSection, kStoreKey, "") == expected, "a set value reads at once",
                std::string(value));
    const std::string saved = store.MergedInto(onDisk).Serialize();
    const KSettingIni::Store reloaded("", IniFile::Read(saved).ini);
    Fuzz::Check(reloaded.getsetting(kStoreSection, kStoreKey, "") == expected, "the stored value reads back",
                std::string(value));
    for (const Entry& entry : before)
        if (!SameEntry(entry, kStoreSection, kStoreKey))
            Fuzz::Check(reloaded.getsetting(entry.section, entry.key, "\x01") == entry.value,
                        "a save keeps the other keys", Described(entry));
}

// Any section, key and value a caller may pass, written into the file: what is stored reads at
// once and after a parse as it was written, and every other entry keeps its value; what is
// refused leaves the file as it was.
void CheckAnyEntryWritten(Fuzz::Input& input, IniFile ini, const std::vector<Entry>& entries) {
    const std::string_view section = input.text('\t');
    const std::string_view key = input.text('\t');
    const std::string_view value = input.text('\t');
    const std::string before = ini.Serialize();
    const std::string detail = Described({std::string(section), std::string(key), std::string(value)});
    if (!ini.WriteString(section, key, value)) {
        Fuzz::Check(ini.Serialize() == before, "a refused entry leaves the file unchanged", detail);
        return;
    }
    Fuzz::Check(ini.ReadString(section, key) == value, "a written entry reads at once", detail);
    const auto again = IniFile::Parse(ini.Serialize());
    Fuzz::Check(again.has_value() && again->ReadString(section, key) == value, "a written entry reads back",
                ini.Serialize());
    for (const Entry& entry : entries)
        if (!SameEntry(entry, section, key))
            Fuzz::Check(again->ReadString(entry.section, entry.key) == entry.value,
                        "a written entry keeps the others", Described(entry));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Input input(data, size);
    const std::string_view value = input.text();
    const std::string_view bytes = input.rest();
    Fuzz::Input entry(data, size);
    Fuzz::NoThrow("INI reading throws", [&] {
        const auto ini = IniFile::Parse(bytes);
        const std::vector<Entry> entries = ini ? Entries(*ini) : std::vector<Entry>{};
        if (ini) {
            CheckWriteParse(*ini);
            CheckEntriesRewritten(entries);
            CheckEntriesWrittenBack(*ini, entries);
        }
        CheckAnyEntryWritten(entry, ini.value_or(IniFile{}), entries);
        CheckStoreSave(IniFile::Read(bytes).ini, value, entries);
    });
    return 0;
}
