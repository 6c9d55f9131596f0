#include "kit/meta/Object.h"

namespace kit::meta {

const PropInfo* ClassInfo::find(std::string_view propName) const {
    for (const ClassInfo* info = this; info; info = info->base ? &info->base() : nullptr)
        for (const PropInfo& p : info->props)
            if (iequals(p.name, propName))
                return &p;
    return nullptr;
}

} // namespace kit::meta
