// The text-entry widgets by class name, for scene and form code that creates controls by name.
#pragma once

#include "kit/ui/ControlClasses.h"

namespace kit {

// Adds Edit, Memo, NumberBox, ComboBox and ComboEdit.
void registerEntryClasses(ControlClasses& classes);

} // namespace kit
