/*
 * Reads and writes a label cache as key=value text lines. Serialize writes a UTF-8 BOM and escapes
 * backslash, CR and LF, so every entry stays on one line. Parse undoes the escapes only when the
 * BOM is there and reads other files literally. Write replaces the file atomically, and Read gives
 * nullopt when the file cannot be read.
 */
#include "scene/sources/LabelCacheFile.h"

#include "shared/FileIO.h"
#include "shared/TextCodec.h"

namespace LabelCacheFile {

namespace {

// For example, a value of a, a line break and b becomes the four characters a\nb, and a lone
// backslash becomes two.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// An escape this file does not write stays as it stands.
std::string Unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Only \\, \r and \n are decoded. Any other backslash, including one at the very end, is
        // copied as it stands.
        if (text[i] == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string Serialize(const Labels& labels) {
    // The BOM tells Parse that the escapes are present.
    std::string out(TextCodec::kUtf8Bom);
    for (const auto& [key, value] : labels)
        out += Escaped(key) + "=" + Escaped(value) + "\r\n";
    return out;
}

Labels Parse(std::string_view bytes) {
    const bool escaped = TextCodec::DetectBom(bytes) == TextCodec::Bom::Utf8;
    const std::string text = TextCodec::DecodeText(bytes);
    Labels labels;
    std::size_t start = 0;
    // A CRLF pair leaves an empty line between its two breaks, and that line is skipped because it
    // has no '='.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        // The line splits at its first '=', so "a=b=c" gives the key a and the value b=c. Lines
        // without '=' are ignored.
        if (const auto equals = line.find('='); equals != std::string_view::npos) {
            const std::string_view key = line.substr(0, equals);
            const std::string_view value = line.substr(equals + 1);
            // A repeated key is overwritten, so its last line wins.
            labels[escaped ? Unescaped(key) : std::string(key)] = escaped ? Unescaped(value) : std::string(value);
        }
        start = end + 1;
    }
    return labels;
}

bool Write(std::string_view path, const Labels& labels) {
    return FileIO::WriteBytesAtomic(path, Serialize(labels));
}

std::optional<Labels> Read(std::string_view path) {
    const auto bytes = FileIO::ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    // An empty or unreadable file yields an empty set of labels, not nullopt.
    return Parse(*bytes);
}

} // namespace LabelCacheFile
