#include "kit/widgets/WidgetPaint.h"

#include "kit/widgets/ControlPalette.h"

#include <cmath>

namespace kit {

void paintCheckerboard(Canvas& canvas, const RectF& r, float opacity, float cell) {
    const CanvasStateSaver saver(canvas);
    canvas.intersectClipRect(r);
    canvas.fillRect(RoundRect(r), solidBrush(palette::kBox), opacity);
    const Brush dark = solidBrush(palette::kChecker);
    const int columns = static_cast<int>(std::ceil(r.width() / cell));
    const int rows = static_cast<int>(std::ceil(r.height() / cell));
    for (int row = 0; row < rows; ++row)
        for (int column = row % 2; column < columns; column += 2) {
            const float x = r.left + static_cast<float>(column) * cell;
            const float y = r.top + static_cast<float>(row) * cell;
            canvas.fillRect(RoundRect({x, y, x + cell, y + cell}), dark, opacity);
        }
}

void drawBitmapCentred(Canvas& canvas, const Bitmap& bitmap, PointF centre, float opacity) {
    if (bitmap.isEmpty())
        return;
    const float w = static_cast<float>(bitmap.width()) / bitmap.bitmapScale();
    const float h = static_cast<float>(bitmap.height()) / bitmap.bitmapScale();
    const RectF source{0, 0, static_cast<float>(bitmap.width()), static_cast<float>(bitmap.height())};
    canvas.drawBitmap(bitmap, source,
                      {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2}, opacity);
}

} // namespace kit
