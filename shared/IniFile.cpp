#include "shared/IniFile.h"

#include "shared/TextCodec.h"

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

// A control character other than tab: such a line is binary data, not text.
bool IsControl(char c) {
    return static_cast<unsigned char>(c) < ' ' && c != '\t';
}

bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControl);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    }
    return lines;
}

// A file saved again by a program that adds its mark in front of the text it read starts with
// more than one.
std::string_view WithoutMarks(std::string_view text) {
    while (text.starts_with(TextCodec::kUtf8Bom))
        text.remove_prefix(TextCodec::kUtf8Bom.size());
    return text;
}

// Marks where a line starts go with its blanks, so that no written line can begin with one that
// reading would drop.
std::string_view TrimLine(std::string_view text) {
    std::string_view trimmed = TrimView(text);
    while (trimmed.starts_with(TextCodec::kUtf8Bom))
        trimmed = TrimView(trimmed.substr(TextCodec::kUtf8Bom.size()));
    return trimmed;
}

// The lines as UTF-8. Without a UTF-16 mark each line is decoded on its own, so that a broken
// line does not turn the good ones into the ANSI code page.
std::vector<std::string> DecodedLines(std::string_view bytes) {
    const TextCodec::Bom bom = TextCodec::DetectBom(bytes);
    if (bom == TextCodec::Bom::Utf16LE || bom == TextCodec::Bom::Utf16BE)
        return SplitLines(WithoutMarks(TextCodec::DecodeText(bytes)));
    std::vector<std::string> lines = SplitLines(WithoutMarks(bytes.substr(TextCodec::BomLength(bom))));
    for (std::string& line : lines)
        if (!TextCodec::IsValidUtf8(line))
            line = TextCodec::AnsiToUtf8(line);
    return lines;
}

bool IsStorableText(std::string_view text) {
    return !HasControl(text) && TextCodec::IsValidUtf8(text);
}

// Reading trims a name, so outer blanks would be lost.
bool IsStorableName(std::string_view name) {
    return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) && IsStorableText(name);
}

// "=" would end the key early; ";" and "#" make a comment, "[" can make a section line, and a
// leading mark is dropped with the line's blanks.
bool IsStorableKey(std::string_view key) {
    return IsStorableName(key) && key.find('=') == std::string_view::npos &&
           std::string_view(";#[").find(key.front()) == std::string_view::npos &&
           !key.starts_with(TextCodec::kUtf8Bom);
}

bool IsWrappedInQuotes(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Quotes are taken off only where they keep what reading would otherwise change: outer blanks,
// or quotes of the value itself. So a value such as "name" written by another program keeps
// its quotes as it always did.
std::string Unquoted(std::string_view stored) {
    if (IsWrappedInQuotes(stored)) {
        const std::string_view inner = stored.substr(1, stored.size() - 2);
        if (!inner.empty() && (IsBlank(inner.front()) || IsBlank(inner.back()) || IsWrappedInQuotes(inner)))
            return std::string(inner);
    }
    return std::string(stored);
}

// The value as written, in quotes only when reading it bare would give something else.
std::string Quoted(std::string_view value) {
    if (Unquoted(TrimView(value)) == value)
        return std::string(value);
    std::string out(1, '"');
    out.append(value);
    out += '"';
    return out;
}

template <typename Lines> void DropTrailingBlankLines(Lines& lines) {
    while (!lines.empty() && !lines.back().isEntry && lines.back().key.empty())
        lines.pop_back();
}

} // namespace

IniFile::Reading IniFile::Read(std::string_view bytes) {
    Reading reading;
    IniFile& ini = reading.ini;
    Section* current = nullptr;
    for (const std::string& text : DecodedLines(bytes)) {
        if (HasControl(text)) {
            reading.whole = false;
            continue;
        }
        const std::string_view line = TrimLine(text);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::string_view name = TrimView(line.substr(1, line.size() - 2));
            current = ini.FindSection(name);
            if (!current)
                current = &ini.m_sections.emplace_back(Section{std::string(name), {}});
        } else {
            ini.AddLine(line, current);
        }
    }
    DropTrailingBlankLines(ini.m_preamble);
    for (Section& section : ini.m_sections)
        DropTrailingBlankLines(section.lines);
    return reading;
}

std::optional<IniFile> IniFile::Parse(std::string_view bytes) {
    if (TextCodec::DecodeText(bytes).find('\0') != std::string::npos)
        return std::nullopt;
    return Read(bytes).ini;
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
                return Unquoted(line.value);
    return std::nullopt;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (!IsStorableName(section) || !IsStorableKey(key) || !IsStorableText(value))
        return false;
    Section* target = FindSection(section);
    if (!target)
        target = &m_sections.emplace_back(Section{std::string(section), {}});
    for (Line& line : target->lines)
        if (line.isEntry && SameName(line.key, key)) {
            if (Unquoted(line.value) != value) // a line that reads as the value stays as written
                line.value = Quoted(value);
            return true;
        }
    target->lines.push_back(Line{true, std::string(key), Quoted(value)});
    return true;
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
