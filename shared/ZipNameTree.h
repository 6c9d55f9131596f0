// The folder tree an archive's entry names make: one node per distinct path, found segment by
// segment, so building it takes time and memory in proportion to the names' length however deep
// they go (no parent path is ever spelled out on its own).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

class ZipNameTree {
public:
    enum class Case { Exact, IgnoreAscii };
    static constexpr std::uint32_t kRoot = 0;

    explicit ZipNameTree(Case matching) : m_children(16, Hash{matching}, Equal{matching}) {}

    // The node named segment below parent, and whether this call added it. The segment's text is
    // borrowed: it must outlive the tree.
    std::pair<std::uint32_t, bool> child(std::uint32_t parent, std::string_view segment);

private:
    struct Key {
        std::uint32_t parent;
        std::string_view segment;
    };
    struct Hash {
        Case matching;
        std::size_t operator()(const Key& key) const;
    };
    struct Equal {
        Case matching;
        bool operator()(const Key& a, const Key& b) const;
    };

    std::unordered_map<Key, std::uint32_t, Hash, Equal> m_children;
};
