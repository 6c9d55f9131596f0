#include "IniFile.h"

#include "TextCodec.h"

#include <algorithm>

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimView(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char AsciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLowerChar(x) == AsciiLowerChar(y);
           });
}

std::string OneLine(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

template <typename Lines> void DropTrailingBlankLines(Lines& lines) {
    while (!lines.empty() && !lines.back().isEntry && lines.back().key.empty())
        lines.pop_back();
}

} // namespace

std::optional<IniFile> IniFile::Parse(std::string_view bytes) {
    const std::string text = TextCodec::DecodeText(bytes);
    if (text.find('\0') != std::string::npos)
        return std::nullopt;
    IniFile ini;
    Section* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = TrimView(std::string_view(text).substr(start, end - start));
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string_view name = TrimView(line.substr(1, line.size() - 2));
            current = ini.FindSection(name);
            if (!current)
                current = &ini.m_sections.emplace_back(Section{std::string(name), {}});
        } else {
            ini.AddLine(line, current);
        }
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    DropTrailingBlankLines(ini.m_preamble);
    for (Section& section : ini.m_sections)
        DropTrailingBlankLines(section.lines);
    return ini;
}

void IniFile::AddLine(std::string_view text, Section* current) {
    Line line;
    const std::size_t eq = text.find('=');
    const bool isComment = !text.empty() && (text.front() == ';' || text.front() == '#');
    if (eq != std::string_view::npos && !isComment) {
        line.isEntry = true;
        line.key = TrimView(text.substr(0, eq));
        line.value = TrimView(text.substr(eq + 1));
    } else {
        line.key = text;
    }
    (current ? current->lines : m_preamble).push_back(std::move(line));
}

std::string IniFile::Serialize() const {
    std::string out(TextCodec::kUtf8Bom);
    auto writeLines = [&out](const std::vector<Line>& lines) {
        for (const Line& line : lines)
            out += (line.isEntry ? line.key + "=" + line.value : line.key) + "\r\n";
    };
    writeLines(m_preamble);
    bool first = m_preamble.empty();
    for (const Section& section : m_sections) {
        if (section.lines.empty())
            continue;
        if (!first)
            out += "\r\n";
        first = false;
        out += "[" + section.name + "]\r\n";
        writeLines(section.lines);
    }
    return out;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const Section& section : m_sections)
        if (SameName(section.name, name))
            return &section;
    return nullptr;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(name));
}

std::optional<std::string> IniFile::ReadString(std::string_view section, std::string_view key) const {
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (line.isEntry && SameName(line.key, key))
                return line.value;
    return std::nullopt;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string cleanSection = OneLine(TrimView(section));
    const std::string cleanKey = OneLine(TrimView(key));
    Section* target = FindSection(cleanSection);
    if (!target)
        target = &m_sections.emplace_back(Section{cleanSection, {}});
    for (Line& line : target->lines)
        if (line.isEntry && SameName(line.key, cleanKey)) {
            line.value = OneLine(value);
            return;
        }
    target->lines.push_back(Line{true, cleanKey, OneLine(value)});
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (Section* found = FindSection(section))
        std::erase_if(found->lines,
                      [key](const Line& line) { return line.isEntry && SameName(line.key, key); });
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> values;
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (line.isEntry)
                values.push_back(line.key + "=" + line.value);
    return values;
}

std::vector<std::string> IniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const Section& section : m_sections)
        names.push_back(section.name);
    return names;
}
