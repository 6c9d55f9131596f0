// The settings.ini store: typed values in sections, values equal to their default left out.
// settings.ini is shared by the engine and the designer, which pass different defaults, so a
// save merges: it re-reads the file and applies only the keys this process set or removed.
#pragma once

#include "shared/IniFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KSettingIni {

class Store {
public:
    // Loads every line of the file that can be read; a missing or unreadable file gives an
    // empty store.
    explicit Store(std::string path);
    // Over the lines already read from the file at path.
    Store(std::string path, IniFile loaded);

    const std::string& path() const { return m_path; }

    // The stored value, or the default when the key is absent. Getters never change the store.
    std::string getsetting(std::string_view section, std::string_view key, std::string_view def) const;
    std::string getsetting(std::string_view section, std::string_view key, const char* def) const;
    int getsetting(std::string_view section, std::string_view key, int def) const;
    bool getsetting(std::string_view section, std::string_view key, bool def) const;

    // Text and Integer values equal to their default remove the key; Booleans always write. A
    // key or value the file cannot hold (IniFile::WriteString) changes nothing.
    void setsetting(std::string_view section, std::string_view key, std::string_view value,
                    std::string_view def);
    void setsetting(std::string_view section, std::string_view key, const char* value, const char* def);
    void setsetting(std::string_view section, std::string_view key, int value, int def);
    void setsetting(std::string_view section, std::string_view key, bool value, bool def);

    // Re-reads the file, applies this store's changes since it was loaded, writes the result
    // atomically. Nothing is written without changes, nor over a file that cannot be read; a
    // file read only in part is kept beside first (LoadIniForOverwrite).
    bool Save();
    // What Save writes over the file's lines as they stand: they with this store's changes.
    IniFile MergedInto(IniFile onDisk) const;

private:
    struct Change {
        std::string section;
        std::string key;
        std::optional<std::string> value; // nothing: removed
    };
    void Apply(std::string_view section, std::string_view key, std::optional<std::string> value);

    std::string m_path;
    IniFile m_ini;
    std::vector<Change> m_changes;
};

// The process-wide store. Every operation opens it first when it is not open.
void Initsetting(std::string_view path); // remembers a non-empty path, (re)opens the store
bool Savesetting();

std::string getsetting(std::string_view section, std::string_view key, std::string_view def);
std::string getsetting(std::string_view section, std::string_view key, const char* def);
int getsetting(std::string_view section, std::string_view key, int def);
bool getsetting(std::string_view section, std::string_view key, bool def);

void setsetting(std::string_view section, std::string_view key, std::string_view value, std::string_view def,
                bool saveNow);
void setsetting(std::string_view section, std::string_view key, const char* value, const char* def,
                bool saveNow);
void setsetting(std::string_view section, std::string_view key, int value, int def, bool saveNow);
void setsetting(std::string_view section, std::string_view key, bool value, bool def, bool saveNow);

// --- Files a store could not read: kept beside before anything is written over them
// The first of path + ".bad", ".bad1", ... ".bad99" that names nothing yet; nothing when all do.
std::optional<std::string> BesideName(std::string_view path);

// --- INI files as the stores read and write them
// Every line of the file that can be read; empty when the file is missing or cannot be read.
IniFile LoadIniFile(std::string_view path);
// The file as it stands, for writing over it: every line that can be read. A file with lines
// that cannot be read is first kept beside as path + ".bad" (".bad1", ... when that is taken),
// so that the next save loses none of its bytes. Nothing when the file exists but cannot be
// read at all, or no copy could be kept: it must not be written over.
std::optional<IniFile> LoadIniForOverwrite(std::string_view path);

// --- Single values of any INI file the caller names (not through the settings store); nothing
// is elided.
// Sets the value and saves the file as UTF-8, creating it when missing, over what
// LoadIniForOverwrite gives. False when nothing was written.
bool WriteIniString(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value);
// def when the file or the key is missing, or the file cannot be read.
std::string ReadIniString(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view def);

} // namespace KSettingIni
