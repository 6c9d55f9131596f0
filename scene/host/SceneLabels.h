// The scene-wide label store: the named text values every data source of a scene publishes, keyed
// by the source's name, "." and the label's name.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace scene {

// Keys compare without regard to ASCII case, as a data source's own store does. The label file
// of a prefix is a source's label cache file (LabelCacheFile.h) holding its labels by name, the
// prefix left out, so it reads the same whether the host or the source kept the labels.
class SceneLabels {
public:
    // Empty when the key is absent.
    std::string get(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    // Removes the labels whose key starts with prefix (every label for an empty prefix).
    void clear(std::string_view prefix);

    // Replaces the labels of the prefix by those of the file. False, with the labels unchanged,
    // when the file is missing or unreadable or its name is not absolute (a relative name would
    // depend on the process's current folder).
    bool load(std::string_view prefix, std::string_view fileName);
    // Writes the labels of the prefix to the file, replacing it at once. False when it could
    // not be written or its name is not absolute.
    bool save(std::string_view prefix, std::string_view fileName) const;

    std::size_t size() const { return m_labels.size(); }

private:
    std::map<std::string, std::string> m_labels; // keys lower-cased
};

} // namespace scene
