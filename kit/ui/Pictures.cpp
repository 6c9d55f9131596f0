#include "kit/ui/Pictures.h"

#include "kit/meta/Registry.h"

#include <utility>

namespace kit {

Pictures& Pictures::shared() {
    static Pictures pictures;
    return pictures;
}

void Pictures::add(std::string_view name, SharedBitmap picture) {
    for (Entry& entry : m_entries) {
        if (meta::iequals(entry.name, name)) {
            entry.picture = std::move(picture);
            return;
        }
    }
    m_entries.push_back({std::string(name), std::move(picture)});
}

SharedBitmap Pictures::find(std::string_view name) const {
    for (const Entry& entry : m_entries)
        if (meta::iequals(entry.name, name))
            return entry.picture;
    return nullptr;
}

} // namespace kit
