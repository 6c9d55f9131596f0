#include "shared/ProgramClasses.h"

#include "shared/uKdSimpleImage.h"

namespace ProgramClasses {

kit::ControlClasses& Classes() {
    static kit::ControlClasses classes;
    return classes;
}

void RegisterSharedControls() {
    if (!Classes().contains("TKdSimpleImage"))
        uKdSimpleImage::RegisterClasses(Classes());
}

} // namespace ProgramClasses
