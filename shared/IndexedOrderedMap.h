// The object type of KJson's trees: members kept in the order they were added, found by name
// through a hash index of their positions. A plain list costs a look-up its whole length, and the
// parser looks up every name it reads, so an object of n members took n² to parse.
//
// The template's shape is the one nlohmann::basic_json asks of an object type; the names must be
// texts that convert to std::string_view.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// A text that can stand for a member's name in a look-up.
template <class K>
concept OrderedMapName = std::convertible_to<const K&, std::string_view>;

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedOrderedMap {
public:
    // The name is not const, unlike std::map's: a vector copies elements it cannot move when it
    // grows, and a const name cannot be moved, so every value (a whole subtree) would be copied.
    // A name must therefore only change through erase and emplace, or the index loses it.
    using value_type = std::pair<Key, T>;
    using key_type = Key;
    using mapped_type = T;
    using key_compare = std::equal_to<>; // any text comparable with the names finds them
    using Container =
        std::vector<value_type, typename std::allocator_traits<Allocator>::template rebind_alloc<value_type>>;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;

    IndexedOrderedMap() = default;
    template <class InputIt> IndexedOrderedMap(InputIt first, InputIt last) { insert(first, last); }
    IndexedOrderedMap(const IndexedOrderedMap&) = default;
    IndexedOrderedMap& operator=(const IndexedOrderedMap&) = default;
    // The moved-from map is left empty, its index with it.
    IndexedOrderedMap(IndexedOrderedMap&& other) noexcept
        : m_members(std::move(other.m_members)), m_slots(std::move(other.m_slots)) {
        other.clear();
    }
    IndexedOrderedMap& operator=(IndexedOrderedMap&& other) noexcept {
        m_members = std::move(other.m_members);
        m_slots = std::move(other.m_slots);
        other.clear();
        return *this;
    }

    iterator begin() noexcept { return m_members.begin(); }
    iterator end() noexcept { return m_members.end(); }
    const_iterator begin() const noexcept { return m_members.begin(); }
    const_iterator end() const noexcept { return m_members.end(); }
    const_iterator cbegin() const noexcept { return m_members.cbegin(); }
    const_iterator cend() const noexcept { return m_members.cend(); }
    bool empty() const noexcept { return m_members.empty(); }
    size_type size() const noexcept { return m_members.size(); }
    size_type max_size() const noexcept { return m_members.max_size(); }

    template <OrderedMapName K> iterator find(const K& key) { return iteratorAt(position(key)); }
    template <OrderedMapName K> const_iterator find(const K& key) const { return iteratorAt(position(key)); }
    template <OrderedMapName K> size_type count(const K& key) const { return position(key) < size() ? 1 : 0; }

    // Adds the member at the end unless one of that name is there: then it stays as it is.
    template <OrderedMapName K, class V> std::pair<iterator, bool> emplace(K&& key, V&& value) {
        const std::string_view name(key);
        const std::size_t hash = m_slots.empty() ? 0 : hashOf(name);
        const size_type found = m_slots.empty() ? linearPosition(name) : indexedPosition(name, hash);
        if (found < size())
            return {iteratorAt(found), false};
        m_members.emplace_back(std::forward<K>(key), std::forward<V>(value));
        indexLast(hash);
        return {std::prev(end()), true};
    }
    // The member of that name, added as a default value at the end when there is none.
    template <OrderedMapName K> T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T()).first->second;
    }

    std::pair<iterator, bool> insert(const value_type& member) {
        return emplace(member.first, member.second);
    }
    std::pair<iterator, bool> insert(value_type&& member) {
        return emplace(std::move(member.first), std::move(member.second));
    }
    template <class InputIt> void insert(InputIt first, InputIt last) {
        for (; first != last; ++first)
            insert(*first);
    }

    // Erasing keeps the order of the members left; it costs the length of the map, as the members
    // after the gap move up.
    iterator erase(const_iterator first, const_iterator last) {
        const auto offset = first - cbegin();
        if (first != last) {
            m_members.erase(first, last);
            reindex();
        }
        return begin() + offset;
    }
    iterator erase(const_iterator where) { return erase(where, std::next(where)); }
    template <OrderedMapName K> size_type erase(const K& key) {
        const size_type found = position(key);
        if (found == size())
            return 0;
        erase(iteratorAt(found));
        return 1;
    }
    void clear() noexcept {
        m_members.clear();
        m_slots.clear();
    }

    // Equal when the same members stand in the same order.
    friend bool operator==(const IndexedOrderedMap& a, const IndexedOrderedMap& b) {
        return a.m_members == b.m_members;
    }

private:
    // A slot of the open-addressing index: a member's position and its name's hash.
    struct Slot {
        std::size_t hash = 0;
        size_type position = kEmpty;
    };
    static constexpr size_type kEmpty = static_cast<size_type>(-1);
    // Small objects, by far the most, are searched in order: no index to allocate or hash for.
    static constexpr size_type kLinearLimit = 8;

    iterator iteratorAt(size_type position) { return begin() + static_cast<difference_type>(position); }
    const_iterator iteratorAt(size_type position) const {
        return begin() + static_cast<difference_type>(position);
    }

    static std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>()(name); }

    // The member's position, or size() when there is none.
    size_type position(std::string_view name) const {
        return m_slots.empty() ? linearPosition(name) : indexedPosition(name, hashOf(name));
    }
    size_type linearPosition(std::string_view name) const {
        for (size_type i = 0; i < size(); ++i)
            if (std::string_view(m_members[i].first) == name)
                return i;
        return size();
    }
    size_type indexedPosition(std::string_view name, std::size_t hash) const {
        for (size_type i = hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = m_slots[i];
            if (slot.position == kEmpty)
                return size();
            if (slot.hash == hash && std::string_view(m_members[slot.position].first) == name)
                return slot.position;
        }
    }

    size_type mask() const { return m_slots.size() - 1; }

    void place(std::size_t hash, size_type position) {
        size_type i = hash & mask();
        while (m_slots[i].position != kEmpty)
            i = (i + 1) & mask();
        m_slots[i] = {hash, position};
    }

    // At most half the slots are taken, so that a search soon meets an empty one. The hash is the
    // last member's when the map had an index before it was added.
    void indexLast(std::size_t hash) {
        if (size() <= kLinearLimit)
            return;
        if (size() * 2 > m_slots.size())
            reindex();
        else
            place(hash, size() - 1);
    }

    void reindex() {
        m_slots.clear();
        if (size() <= kLinearLimit)
            return;
        size_type slots = 4 * kLinearLimit;
        while (slots < size() * 2)
            slots *= 2;
        m_slots.assign(slots, Slot());
        for (size_type i = 0; i < size(); ++i)
            place(hashOf(m_members[i].first), i);
    }

    Container m_members;
    std::vector<Slot> m_slots; // empty while the map is small; a power of two of slots otherwise
};
