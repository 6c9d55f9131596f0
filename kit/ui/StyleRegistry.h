// Named styles: factories registered under a name, each building a fresh subtree of named parts.
#pragma once

#include "kit/ui/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Main thread only. Names compare ASCII case-insensitively, as style lookups in scene and form
// code are written in any case.
class StyleRegistry {
public:
    using Factory = std::function<std::unique_ptr<Control>()>;

    // The program's styles, for styled controls made without a registry of their own (controls
    // created from a class name have no other way to find them).
    static StyleRegistry& shared();

    // Adding a name twice (in any case) is a programmer error: it stops the program.
    void add(std::string_view name, Factory factory);
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    // A new subtree built by the style; nullptr for a name nobody registered.
    std::unique_ptr<Control> build(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        Factory make;
    };
    const Entry* find(std::string_view name) const;

    std::vector<Entry> m_entries;
};

} // namespace kit
