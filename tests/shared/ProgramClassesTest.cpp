#include "shared/ProgramClasses.h"

#include "shared/uKdSimpleImage.h"

#include <algorithm>
#include <gtest/gtest.h>

// What the programs call as they start: scene files and documents then create the shared picture
// control by its name, in any case.
TEST(ProgramClasses, TheStartRegistersTheSharedControlsOnce) {
    ProgramClasses::RegisterSharedControls();
    ProgramClasses::RegisterSharedControls();

    const kit::ControlClasses& classes = ProgramClasses::Classes();
    const auto made = classes.create("TKDSIMPLEIMAGE");
    EXPECT_NE(dynamic_cast<uKdSimpleImage::TKdSimpleImage*>(made.get()), nullptr);
    const auto named = std::count_if(classes.entries().begin(), classes.entries().end(),
                                     [](const auto& entry) { return entry.name == "TKdSimpleImage"; });
    EXPECT_EQ(named, 1);
}
