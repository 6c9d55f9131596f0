#include "shared/uCfg.h"

namespace uCfg {

// The native build has no autorun list to write to.
void ApplyAutoRun(bool) {}

} // namespace uCfg
