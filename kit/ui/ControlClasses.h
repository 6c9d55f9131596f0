// The registry of control classes by name: scene files and styles create controls from a class name.
#pragma once

#include "kit/meta/Registry.h"
#include "kit/ui/Control.h"

namespace kit {

using ControlClasses = meta::Registry<Control>;

// Adds the classes of kit/ui; the widget set registers its own beside them.
void registerControlClasses(ControlClasses& classes);

} // namespace kit
