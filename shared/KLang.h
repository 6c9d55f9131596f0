// Translation of user-interface texts from language files keyed by the English text, the list of
// installed languages and the system language id. A language file is LangPath + code + ".txt",
// an INI file whose section "Lang", key "LangName" holds the language's display name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KLang {

// The system language: ISO 639 language, "_" and ISO 3166 country when known ("zh_CN").
std::string GetLangID();
// The system's default locale identifier (1033 for US English), as the platform numbers locales.
int SystemLocaleId();

inline const std::string G_LangID = GetLangID();
inline std::string LangName;        // code of the language in use
inline std::string LangIniFilePath; // LangPath + LangName + ".txt"
inline std::string LangPath;
inline std::string langnameflag;        // display name read from the language file
inline std::vector<std::string> langSl; // "code=display name", one per installed language

// The translation of text (or of key when it is not empty) in section; the text itself when
// there is no language file, section or key.
std::string lang(std::string_view text, std::string_view section = "Lang", std::string_view key = "");
std::string getLang(std::string_view text, std::string_view section = "Lang", std::string_view key = "");
// The translation with every "," turned into a line break (a translated list of choices).
std::string GetLangSl(std::string_view text, std::string_view section = "Lang", std::string_view key = "");

// Opens another language file and reads its display name into langnameflag.
void InitLangIni(std::string_view path);
void InitLangSl();
bool isChineseLang();

std::string GetAccuWeatherLangListText();
int getLangIdx(std::string_view code);
std::string getLangByIdx(int index);

} // namespace KLang
