// The delayed-command queue's duplicate check: the waiting commands' queuing order by hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KTimer {

// Open addressing with linear probing in one array, so that queuing and running a command
// allocate nothing here (a node per command cost as much as the rest of queuing under Wine).
// Several orders may share a hash; order 0 is never stored.
class DelayCmdIndex {
public:
    void add(std::size_t hash, std::uint64_t order) {
        if ((m_used + 1) * 2 > m_slots.size())
            rebuild();
        Slot* slot = &m_slots[hash & mask()];
        while (slot->order != kEmpty)
            slot = next(slot);
        *slot = {hash, order};
        ++m_used;
        ++m_live;
    }

    void remove(std::size_t hash, std::uint64_t order) {
        if (m_slots.empty())
            return;
        for (Slot* slot = &m_slots[hash & mask()]; slot->order != kEmpty; slot = next(slot))
            if (slot->order == order && slot->hash == hash) {
                slot->order = kRemoved;
                --m_live;
                return;
            }
    }

    // Calls f(order) for each order stored under hash.
    template <class F> void forEach(std::size_t hash, F f) const {
        if (m_slots.empty())
            return;
        for (const Slot* slot = &m_slots[hash & mask()]; slot->order != kEmpty; slot = next(slot))
            if (slot->hash == hash && slot->order != kRemoved)
                f(slot->order);
    }

    void clear() {
        m_slots.assign(m_slots.size(), Slot{});
        m_used = 0;
        m_live = 0;
    }

private:
    static constexpr std::uint64_t kEmpty = 0;
    static constexpr std::uint64_t kRemoved = ~std::uint64_t{0};
    struct Slot {
        std::size_t hash = 0;
        std::uint64_t order = kEmpty;
    };

    std::size_t mask() const { return m_slots.size() - 1; }
    Slot* next(Slot* slot) { return slot == &m_slots.back() ? m_slots.data() : slot + 1; }
    const Slot* next(const Slot* slot) const { return slot == &m_slots.back() ? m_slots.data() : slot + 1; }

    // Room for twice the live entries at most a quarter full; removed slots are dropped.
    void rebuild() {
        std::size_t size = 16;
        while (size < (m_live + 1) * 4)
            size *= 2;
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_used = 0;
        m_live = 0;
        for (const Slot& slot : old)
            if (slot.order != kEmpty && slot.order != kRemoved)
                add(slot.hash, slot.order);
    }

    std::vector<Slot> m_slots; // a power of two in size, or empty
    std::size_t m_used = 0;    // slots not empty, removed ones included
    std::size_t m_live = 0;
};

} // namespace KTimer
