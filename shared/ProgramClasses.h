// The program's registry of control classes by name, the one scene files and the designer's
// documents create their controls from. Every program fills it at its start.
#pragma once

#include "kit/ui/ControlClasses.h"

namespace ProgramClasses {

// Main thread; lives as long as the program.
kit::ControlClasses& Classes();

// Adds the shared controls that are created by name (TKdSimpleImage; the button and the colour
// box are only placed by form code). Every program calls it as it starts; a second call adds
// nothing.
void RegisterSharedControls();

} // namespace ProgramClasses
