/*
 * Keys each tree node by its parent id and segment in one hash map; under IgnoreAscii both the
 * hash and the equality fold A–Z to a–z, so keys that compare equal always hash alike.
 */
#include "shared/ZipNameTree.h"

namespace {

char Folded(char c, ZipNameTree::Case matching) {
    return matching == ZipNameTree::Case::IgnoreAscii && c >= 'A' && c <= 'Z'
               ? static_cast<char>(c - 'A' + 'a')
               : c;
}

} // namespace

std::size_t ZipNameTree::Hash::operator()(const Key& key) const {
    // FNV-1a over the parent and the (folded) segment.
    std::uint64_t h = 14695981039346656037ull ^ key.parent;
    for (char c : key.segment)
        h = (h ^ static_cast<unsigned char>(Folded(c, matching))) * 1099511628211ull;
    return static_cast<std::size_t>(h);
}

bool ZipNameTree::Equal::operator()(const Key& a, const Key& b) const {
    if (a.parent != b.parent || a.segment.size() != b.segment.size())
        return false;
    for (std::size_t i = 0; i < a.segment.size(); ++i) {
        if (Folded(a.segment[i], matching) != Folded(b.segment[i], matching))
            return false;
    }
    return true;
}

std::pair<std::uint32_t, bool> ZipNameTree::child(std::uint32_t parent, std::string_view segment) {
    // Ids count up from 1, leaving kRoot's 0 free; an existing key keeps its id, so under
    // IgnoreAscii child(0, "a") then child(0, "A") both give 1.
    const auto next = static_cast<std::uint32_t>(m_children.size() + 1);
    const auto [at, added] = m_children.try_emplace(Key{parent, segment}, next);
    return {at->second, added};
}
