// Registers the shapes, containers and text controls by class name, beside the classes of kit/ui.
#pragma once

#include "kit/ui/ControlClasses.h"

namespace kit {

// The drawer is left out: it needs the program's animation driver to be made.
void registerContainerClasses(ControlClasses& classes);

} // namespace kit
