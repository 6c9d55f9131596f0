/*
 * Keeps every label in one ordered map under a lower-cased key, and each method folds its key or
 * prefix the same way before it looks up, stores or erases. Because the map is sorted, all keys
 * that share a prefix lie together, so clear and save visit just those keys, starting from
 * lower_bound. load reads the whole file before it changes the map.
 */
#include "scene/host/SceneLabels.h"

#include "scene/sources/LabelCacheFile.h"
#include "shared/FileIO.h"

#include <optional>

namespace scene {

namespace {

// Folds only A to Z: other bytes, UTF-8 sequences among them, pass through unchanged, so "É" and
// "é" remain different keys.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return out;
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
    // Keys that start with the prefix come right after its lower_bound, so the loop stops at the
    // first key that does not; an empty prefix erases everything.
    while (it != m_labels.end() && it->first.starts_with(start))
        it = m_labels.erase(it);
}

bool SceneLabels::load(std::string_view prefix, std::string_view fileName) {
    if (!FileIO::IsAbsolutePath(fileName))
        return false;
    const std::optional<LabelCacheFile::Labels> labels = LabelCacheFile::Read(fileName);
    if (!labels)
        return false;
    // Runs only after a successful read, so a failed read leaves the old labels; clearing first
    // drops names that the file no longer has.
    clear(prefix);
    for (const auto& [name, value] : *labels)
        set(std::string(prefix) + name, value);
    return true;
}

bool SceneLabels::save(std::string_view prefix, std::string_view fileName) const {
    if (!FileIO::IsAbsolutePath(fileName))
        return false;
    const std::string start = lowered(prefix);
    LabelCacheFile::Labels labels;
    for (auto it = m_labels.lower_bound(start); it != m_labels.end() && it->first.starts_with(start); ++it)
        labels.emplace(it->first.substr(start.size()), it->second);
    return LabelCacheFile::Write(fileName, labels);
}

} // namespace scene
