// The drawing the combos and their drop-down lists share: a field, the drop-down mark, a row's text.
#pragma once

#include "kit/gfx/Canvas.h"
#include "kit/ui/TextEntry.h"

#include <string_view>

namespace kit::combopaint {

constexpr float kTextInset = TextEntry::kTextInset; // between a field's edge and its text, as in an entry

inline Brush solid(AlphaColor color) {
    Brush b;
    b.color = color;
    return b;
}

// A filled rectangle with a one-dip outline inside it.
void field(Canvas& canvas, const RectF& r, AlphaColor fill, AlphaColor frame, float opacity);
// A small downward triangle centred in r.
void arrow(Canvas& canvas, const RectF& r, float opacity);
// One line, left-aligned and centred vertically, trimmed with "…" at r's width less the insets.
void text(Canvas& canvas, const RectF& r, std::string_view text, AlphaColor color, float opacity);

} // namespace kit::combopaint
