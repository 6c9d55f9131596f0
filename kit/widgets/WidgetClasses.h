// Registration of the input widgets by class name, for scene and form code that creates them so.
#pragma once

#include "kit/ui/ControlClasses.h"

namespace kit {

// Buttons, toggles, bars, pictures, lists, trees and colour controls. The busy indicator is
// made with its animation driver, so it is not among them.
void registerWidgetControls(ControlClasses& classes);

} // namespace kit
