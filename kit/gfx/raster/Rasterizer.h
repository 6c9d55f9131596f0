// Anti-aliased coverage of polygons under the non-zero winding rule, scanline by scanline.
#pragma once

#include "kit/base/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kit::raster {

// Receives the covered runs of one row, left to right; alpha is the coverage, 1..255.
class SpanSink {
public:
    virtual ~SpanSink() = default;
    virtual void span(int y, int x, int length, std::uint8_t alpha) = 0;
};

// Exact area coverage in 24.8 fixed point: each edge adds signed cover and area to the cells it
// crosses, and a row's running sum of them is the winding-weighted coverage of each pixel.
// Between cells the sum is constant, so interiors come out as long spans.
class Rasterizer {
public:
    // Starts a shape clipped to clip (device pixels).
    void begin(const Rect& clip);
    // A closed polygon in device pixels; the last point joins the first.
    void addPolygon(std::span<const PointF> points);
    // Emits the shape's spans and forgets it.
    void render(SpanSink& sink);

private:
    struct Cell {
        int x;
        int value;
    };

    void addLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void addUprightLine(std::int64_t x, std::int64_t y0, std::int64_t y1, int firstRow, int lastRow, int dir);
    void addRowSegment(int row, std::int64_t xa, std::int64_t xb, int dy, int dir);
    void walkColumns(int row, std::int64_t xa, int ya, std::int64_t xb, int yb, int dir);
    void addCellPair(int row, int column, int fa, int fb, int dy, int dir);
    void addCell(int row, int column, int value);

    Rect m_clip;
    std::vector<std::vector<Cell>> m_rows; // index: row - m_clip.top
    int m_firstRow = 0;
    int m_lastRow = -1;
};

} // namespace kit::raster
