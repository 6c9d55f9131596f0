// A typed factory: classes derived from Base, created by a registered name.
#pragma once

#include "kit/meta/Object.h"

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit::meta {

namespace detail {
[[noreturn]] void duplicateRegistration(std::string_view name);
}

// Registration is explicit (one add line per name, called by whoever owns the registry), so the
// set of creatable classes is exactly what was added, in that order. Names compare ASCII
// case-insensitively and untrimmed.
template <class Base, class... Args> class Registry {
public:
    using Make = std::unique_ptr<Base> (*)(Args...);
    struct Entry {
        std::string name;
        Make make;
    };

    // Adding a name twice (in any case) is a programmer error: it stops the program.
    template <std::derived_from<Base> T>
    requires std::constructible_from<T, Args...>
    void add(std::string_view name) {
        if (contains(name))
            detail::duplicateRegistration(name);
        m_entries.push_back({std::string(name), &makeOne<T>});
    }

    // nullptr for a name nobody registered.
    std::unique_ptr<Base> create(std::string_view name, Args... args) const {
        const Entry* entry = findEntry(name);
        return entry ? entry->make(std::forward<Args>(args)...) : nullptr;
    }

    bool contains(std::string_view name) const { return findEntry(name) != nullptr; }
    std::span<const Entry> entries() const { return m_entries; }

private:
    template <class T> static std::unique_ptr<Base> makeOne(Args... args) {
        return std::make_unique<T>(std::forward<Args>(args)...);
    }

    const Entry* findEntry(std::string_view name) const {
        for (const Entry& entry : m_entries)
            if (iequals(entry.name, name))
                return &entry;
        return nullptr;
    }

    std::vector<Entry> m_entries;
};

} // namespace kit::meta
