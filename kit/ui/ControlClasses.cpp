#include "kit/ui/ControlClasses.h"

namespace kit {

void registerControlClasses(ControlClasses& classes) {
    classes.add<Control>(Control::staticClass().name);
}

} // namespace kit
