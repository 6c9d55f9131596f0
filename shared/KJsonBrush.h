// Whole brushes and strokes as members of a JSON node: each value under the caller's prefix
// ("back_", "front_", "border_"), elided when it equals the scene model's default.
#pragma once

#include "kit/gfx/Brush.h"
#include "shared/KJson.h"

#include <string_view>

namespace KJson {

// Writes prefix + "kind", "color", "gradient.startColor", "gradient.stopColor",
// "gradient.direction" and "gradient.style". The default colour is grey for "back_", else white.
void setBrushJs(Json& node, std::string_view prefix, const kit::Brush& brush);
// The brush members (colour default always white, kind default none) plus "cap", "join", "dash"
// and "thickness".
void setStrokeJs(Json& node, std::string_view prefix, const kit::Stroke& stroke);

} // namespace KJson
