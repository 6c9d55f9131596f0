// An INI file held in memory: sections and keys matched case-insensitively (A-Z only), their
// order kept, values kept as written. Comments and other lines of a loaded file survive a save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    // Reads UTF-8 (with or without its mark) or UTF-16 with its mark. Nothing when the bytes
    // are binary data rather than text.
    static std::optional<IniFile> Parse(std::string_view bytes);

    // UTF-8 with its byte-order mark, CR LF line ends.
    std::string Serialize() const;

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    // Line breaks inside key or value become spaces: they would split the entry.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);

    // Every entry of the section as "key=value".
    std::vector<std::string> ReadSectionValues(std::string_view section) const;
    std::vector<std::string> ReadSections() const;

private:
    struct Line {
        bool isEntry = false;
        std::string key; // the whole line when it is not an entry
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    void AddLine(std::string_view text, Section* current);

    std::vector<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
};
