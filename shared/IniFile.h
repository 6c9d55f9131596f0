// An INI file held in memory: sections and keys matched case-insensitively (A-Z only), their
// order kept. Comments, other lines and untouched entries of a loaded file survive a save as
// they were written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    struct Reading;

    // Reads UTF-8 (with or without its mark; a line that is not UTF-8 in the ANSI code page) or
    // UTF-16 with its mark, line by line. Marks at the start of a line are dropped like blanks,
    // so a file with its mark repeated loses nothing. A line holding a NUL or another control
    // character (tab aside) cannot be read and is left out; every other line is kept.
    static Reading Read(std::string_view bytes);
    // As Read, but nothing when the text holds a NUL: binary data, or UTF-16 without its mark,
    // rather than text.
    static std::optional<IniFile> Parse(std::string_view bytes);

    // UTF-8 with its byte-order mark, CR LF line ends.
    std::string Serialize() const;

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    // Stores what reads back the same, and nothing else (false): a section or key that is
    // empty, has outer blanks, control characters or bytes that are not UTF-8; a key holding
    // "=" or starting with ";", "#", "[" or a byte-order mark; a value with control characters
    // other than tab or bytes that are not UTF-8. A value that would not read back bare (outer
    // blanks, or double quotes that reading would take off) is written inside double quotes,
    // which reading removes again. An entry that already reads as the value keeps its line as
    // written.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);

    // Every entry of the section as its line stands in the file, "key=value".
    std::vector<std::string> ReadSectionValues(std::string_view section) const;
    std::vector<std::string> ReadSections() const;

private:
    struct Line {
        bool isEntry = false;
        std::string key;   // the whole line when it is not an entry
        std::string value; // as written in the file, quotes and all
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

// What reading bytes gave.
struct IniFile::Reading {
    IniFile ini;       // every line that could be read
    bool whole = true; // false when some line could not be read
};
