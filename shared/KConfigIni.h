// The scene framework's configuration store: per-object and per-data-source settings in an INI
// file. Until a file is given (Initconfig) getters return their default and setters do nothing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KConfigIni {

void Initconfig(std::string_view path); // remembers a non-empty path, (re)opens the store
void Closeconfig();                     // forgets the file and the store, as at program end
// Creates the file's folder and writes the whole store; false without a store or when an
// existing file could not be read at opening (it would be replaced by this store alone). A file
// read only in part is kept beside first (KSettingIni::LoadIniForOverwrite).
bool Saveconfig();

// Every "name=value" line of the section as the file holds it, each followed by CR LF.
std::string getConfigSec(std::string_view section);
// The section's settings in file order: each name trimmed, with its value as getconfig reads it
// (without the quotes the store puts around a text with outer blanks). Lines without a name
// are left out.
std::vector<std::pair<std::string, std::string>> getConfigSecValues(std::string_view section);

// A value equal to the default is dropped from the store (the file loses it at the next save).
std::string getconfig(std::string_view section, std::string_view key, std::string_view def);
std::string getconfig(std::string_view section, std::string_view key, const char* def);
int getconfig(std::string_view section, std::string_view key, int def);
float getconfig(std::string_view section, std::string_view key, float def);
bool getconfig(std::string_view section, std::string_view key, bool def);

// Text, Integer and Single values equal to their default remove the key; Booleans always write.
// An infinite or NaN Single is not stored: the key keeps what it held.
void setconfig(std::string_view section, std::string_view key, std::string_view value, std::string_view def);
void setconfig(std::string_view section, std::string_view key, const char* value, const char* def);
void setconfig(std::string_view section, std::string_view key, int value, int def);
void setconfig(std::string_view section, std::string_view key, float value, float def);
void setconfig(std::string_view section, std::string_view key, bool value, bool def);

} // namespace KConfigIni
