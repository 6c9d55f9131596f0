#include "scene/host/SceneLabels.h"

#include "shared/FileIO.h"

#include <optional>

namespace scene {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

std::string escaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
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

// A backslash before anything but "\", "r" or "n" stays as it is.
std::string unescaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (value[i] == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The "name=value" lines of a label file: each split at its first "=", lines without one skipped.
std::map<std::string, std::string> parseLabelFile(std::string_view text) {
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::map<std::string, std::string> labels;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            labels[std::string(line.substr(0, equals))] = unescaped(line.substr(equals + 1));
    }
    return labels;
}

} // namespace

std::string SceneLabels::get(std::string_view key) const {
    const auto found = m_labels.find(lowered(key));
    return found == m_labels.end() ? std::string() : found->second;
}

void SceneLabels::set(std::string_view key, std::string_view value) {
    m_labels[lowered(key)] = value;
}

void SceneLabels::clear(std::string_view prefix) {
    const std::string start = lowered(prefix);
    auto it = m_labels.lower_bound(start);
    while (it != m_labels.end() && it->first.starts_with(start))
        it = m_labels.erase(it);
}

bool SceneLabels::load(std::string_view prefix, std::string_view fileName) {
    if (!FileIO::IsAbsolutePath(fileName))
        return false;
    const std::optional<std::string> bytes = FileIO::ReadBytes(fileName);
    if (!bytes)
        return false;
    clear(prefix);
    for (const auto& [name, value] : parseLabelFile(*bytes))
        set(std::string(prefix) + name, value);
    return true;
}

bool SceneLabels::save(std::string_view prefix, std::string_view fileName) const {
    if (!FileIO::IsAbsolutePath(fileName))
        return false;
    const std::string start = lowered(prefix);
    std::string text(kByteOrderMark);
    for (auto it = m_labels.lower_bound(start); it != m_labels.end() && it->first.starts_with(start); ++it)
        text += it->first.substr(start.size()) + "=" + escaped(it->second) + "\r\n";
    return FileIO::WriteBytesAtomic(fileName, text);
}

} // namespace scene
