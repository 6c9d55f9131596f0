#include "kit/ui/StyleRegistry.h"

#include "kit/meta/Registry.h"

namespace kit {

StyleRegistry& StyleRegistry::shared() {
    static StyleRegistry registry;
    return registry;
}

void StyleRegistry::add(std::string_view name, Factory factory) {
    if (contains(name))
        meta::detail::duplicateRegistration(name);
    m_entries.push_back({std::string(name), std::move(factory)});
}

std::unique_ptr<Control> StyleRegistry::build(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? entry->make() : nullptr;
}

const StyleRegistry::Entry* StyleRegistry::find(std::string_view name) const {
    for (const Entry& entry : m_entries)
        if (meta::iequals(entry.name, name))
            return &entry;
    return nullptr;
}

} // namespace kit
