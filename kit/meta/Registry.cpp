#include "kit/meta/Registry.h"

#include <cstdio>
#include <cstdlib>

namespace kit::meta::detail {

void duplicateRegistration(std::string_view name) {
    std::fprintf(stderr, "kit::meta::Registry: \"%.*s\" is registered twice\n", static_cast<int>(name.size()),
                 name.data());
    std::abort();
}

} // namespace kit::meta::detail
