// Anti-aliased coverage of polygons under the non-zero winding rule, scanline by scanline.
#pragma once

#include "kit/base/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kit::raster {

// Receives the covered runs of one row, left to right: runs of one coverage (alpha, 1..255) and
// runs of a coverage per pixel (0..255), where edges cross pixels.
class SpanSink {
public:
    virtual ~SpanSink() = default;
    virtual void span(int y, int x, int length, std::uint8_t alpha) = 0;
    virtual void coverageSpan(int y, int x, int length, const std::uint8_t* coverage) = 0;
};

// Exact area coverage in 24.8 fixed point: each edge adds signed cover and area to the pixel cells
// it crosses, and a row's running sum of them is the winding-weighted coverage of each pixel.
// Between cells the sum is constant, so interiors come out as long spans.
// Cells live in a grid over a band of the shape's rows, where the pieces of edges that cross one
// pixel add up in place; a bit per cell marks the touched ones, so a row is read in order without
// sorting, at a cost of its cells and a word per 64 columns. Shapes taller than a band are walked
// band by band.
class Rasterizer {
public:
    // Starts a shape clipped to clip (device pixels).
    void begin(const Rect& clip);
    // A closed polygon in device pixels; the last point joins the first.
    void addPolygon(std::span<const PointF> points);
    // Emits the shape's spans and forgets it.
    void render(SpanSink& sink);

private:
    // Fixed point, running downwards; dir is +1 where the polygon ran down, -1 where it ran up.
    struct Edge {
        std::int64_t x0, y0, x1, y1;
        int dir;
    };
    struct Cell {
        int cover; // the winding-weighted height crossed, times a pixel's width
        int area;  // the part of it right of the crossing, which the next pixels get instead
    };
    // Covered runs of one row, joined while they continue each other at one alpha; single pixels
    // are gathered into runs of their own coverages.
    struct RowRuns;

    void addEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void walkBands(int bandRows, SpanSink& sink);
    void walkEdge(const Edge& e);
    void addUprightLine(std::int64_t x, std::int64_t y0, std::int64_t y1, int firstRow, int lastRow, int dir);
    void addRowSegment(int row, std::int64_t xa, std::int64_t xb, int dy, int dir);
    void walkColumns(int row, std::int64_t xa, int ya, std::int64_t xb, int yb, int dir);
    void addCellPair(int row, int column, int fa, int fb, int dy, int dir);
    void addCover(int row, int column, int cover, int area);
    void sweepRow(int row, SpanSink& sink);

    Rect m_clip;
    std::vector<Edge> m_edges;
    std::vector<const Edge*> m_active; // the edges reaching into the band
    int m_firstRow = 0;
    int m_lastRow = -1;
    std::int64_t m_minX = 0; // the edges' extent across, fixed point
    std::int64_t m_maxX = 0;

    // The band: cells of columns m_origin.. for rows m_bandTop..m_bandBottom, kept all zero
    // between shapes; a row's bits are m_words words.
    int m_origin = 0;
    int m_width = 0;
    int m_words = 0;
    int m_bandTop = 0;
    int m_bandBottom = -1;
    std::vector<Cell> m_cells;
    std::vector<std::uint64_t> m_touched;
    std::vector<std::uint8_t> m_coverage; // a row's single pixels in a row
};

} // namespace kit::raster
