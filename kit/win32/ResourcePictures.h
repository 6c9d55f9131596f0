// The program's pictures kept as resources: each resource of type PICTURE, a PNG, decoded into the
// program's picture set under its resource name.
#pragma once

#include "kit/gfx/ImageCodec.h"
#include "kit/ui/Pictures.h"

namespace kit::win32 {

// The resource script names each picture: `add PICTURE "add.png"`; the set gets it as "ADD" (names
// compare in any case). A resource that does not decode is logged and left out. Returns how many
// were added.
int addResourcePictures(Pictures& pictures, const ImageCodec& codec);

} // namespace kit::win32
