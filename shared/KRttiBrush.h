// Setting one sub-property of a brush or stroke from the scene model's text value, by the
// scene model's property names (prefix + "color", "kind", "gradientStartColor", ...).
#pragma once

#include "kit/gfx/Brush.h"

#include <string_view>

namespace KRtti {

// True when prefix + name is one of the brush names, also when the value could not be taken
// (the brush then keeps its old value); false lets the caller try its general setter.
bool SetBrushProperty(kit::Brush& brush, std::string_view prefix, std::string_view name,
                      std::string_view value);
// The brush names for the stroke's brush, plus "thickness" (whole numbers), "dash", "cap" and
// "join".
bool SetStrokeProperty(kit::Stroke& stroke, std::string_view prefix, std::string_view name,
                       std::string_view value);

} // namespace KRtti
