#include "kit/gfx/raster/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kit::raster {

namespace {

constexpr int kShift = 8;
constexpr int kOne = 1 << kShift;             // one pixel in fixed point
constexpr int kFullCover = kOne * kOne;       // a fully covered pixel's running sum
constexpr float kCoordLimit = 4'000'000.0f;   // pixels; far beyond any canvas, safe in 64-bit sums

// Rounds half away from zero, as llround does but without the library call: a float times 256
// plus a half never rounds across a whole number in a double, so the results agree.
std::int64_t toFixed(float v) {
    const double d = static_cast<double>(std::clamp(v, -kCoordLimit, kCoordLimit)) * kOne;
    return d >= 0 ? static_cast<std::int64_t>(d + 0.5) : -static_cast<std::int64_t>(0.5 - d);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::uint8_t alphaOf(int sum) {
    const int a = std::min(std::abs(sum), kFullCover);
    return static_cast<std::uint8_t>((a * 255 + kFullCover / 2) >> (2 * kShift));
}

// Cells of one band; a wider shape takes bands of fewer rows, down to one row.
constexpr int kBandCells = 1 << 15;

} // namespace

// Covered runs of one row, joined while they continue each other at one alpha (a pixel crossed by
// an edge often has the alpha of the run after it). Runs of one pixel, the edges' pixels, go out
// together with a coverage each, a call for a whole row's edge rather than one per pixel.
struct Rasterizer::RowRuns {
    SpanSink& sink;
    std::vector<std::uint8_t>& coverage; // from coverageStart on
    int row;
    int left; // the clip's
    int start = 0;
    int end = 0;
    std::uint8_t alpha = 0;
    int coverageStart = 0;

    void add(int from, int to, std::uint8_t a) {
        from = std::max(from, left);
        if (to <= from || a == 0)
            return;
        if (a == alpha && from == end) {
            end = to;
            return;
        }
        flush();
        start = from;
        end = to;
        alpha = a;
    }
    void flush() {
        if (alpha == 0)
            return;
        if (end - start == 1) {
            if (!coverage.empty() && coverageStart + static_cast<int>(coverage.size()) != start)
                flushCoverage();
            if (coverage.empty())
                coverageStart = start;
            coverage.push_back(alpha);
        } else {
            flushCoverage();
            sink.span(row, start, end - start, alpha);
        }
        alpha = 0;
    }
    void flushCoverage() {
        if (coverage.size() == 1)
            sink.span(row, coverageStart, 1, coverage.front());
        else if (!coverage.empty())
            sink.coverageSpan(row, coverageStart, static_cast<int>(coverage.size()), coverage.data());
        coverage.clear();
    }
    void finish() {
        flush();
        flushCoverage();
    }
};

void Rasterizer::begin(const Rect& clip) {
    m_clip = clip;
    m_clip.right = std::max(m_clip.right, m_clip.left);
    m_clip.bottom = std::max(m_clip.bottom, m_clip.top);
    m_edges.clear();
    m_firstRow = m_clip.bottom;
    m_lastRow = m_clip.top - 1;
    m_minX = std::numeric_limits<std::int64_t>::max();
    m_maxX = std::numeric_limits<std::int64_t>::min();
}

void Rasterizer::addPolygon(std::span<const PointF> points) {
    if (points.size() < 3 || m_clip.width() == 0 || m_clip.height() == 0)
        return;
    for (const PointF& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
    const std::int64_t firstX = toFixed(points[0].x), firstY = toFixed(points[0].y);
    std::int64_t x = firstX, y = firstY;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::int64_t nextX = toFixed(points[i].x), nextY = toFixed(points[i].y);
        addEdge(x, y, nextX, nextY);
        x = nextX;
        y = nextY;
    }
    addEdge(x, y, firstX, firstY);
}

void Rasterizer::addEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    if (y0 == y1)
        return;
    int dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const auto firstRow = static_cast<int>(std::max<std::int64_t>(y0 >> kShift, m_clip.top));
    const auto lastRow = static_cast<int>(std::min<std::int64_t>((y1 - 1) >> kShift, m_clip.bottom - 1));
    if (firstRow > lastRow)
        return;
    m_firstRow = std::min(m_firstRow, firstRow);
    m_lastRow = std::max(m_lastRow, lastRow);
    m_minX = std::min({m_minX, x0, x1});
    m_maxX = std::max({m_maxX, x0, x1});
    m_edges.push_back({x0, y0, x1, y1, dir});
}

void Rasterizer::render(SpanSink& sink) {
    // Columns from the first the edges touch (or the one left of the clip, which takes the cover
    // of what lies left of it) to the last before the clip's right side.
    const std::int64_t clipLeft = static_cast<std::int64_t>(m_clip.left) << kShift;
    m_origin = m_minX <= clipLeft ? m_clip.left - 1
                                  : static_cast<int>(std::min<std::int64_t>(m_minX >> kShift, m_clip.right));
    const int end = m_edges.empty()
                        ? m_origin
                        : static_cast<int>(std::min<std::int64_t>((m_maxX >> kShift) + 1, m_clip.right));
    if (end > m_origin) {
        m_width = end - m_origin;
        m_words = (m_width + 63) / 64;
        const int bandRows = std::max(1, kBandCells / m_width);
        const auto rows = static_cast<std::size_t>(std::min(bandRows, m_lastRow - m_firstRow + 1));
        if (m_cells.size() < rows * static_cast<std::size_t>(m_width))
            m_cells.resize(rows * static_cast<std::size_t>(m_width));
        if (m_touched.size() < rows * static_cast<std::size_t>(m_words))
            m_touched.resize(rows * static_cast<std::size_t>(m_words));
        walkBands(bandRows, sink);
    }
    begin(m_clip);
}

// Each band walks the edges that reach into it: sorted by their tops, edges join the walk as the
// bands come down to them and leave it once passed, so a tall shape costs what its edges cross.
void Rasterizer::walkBands(int bandRows, SpanSink& sink) {
    if (m_lastRow - m_firstRow + 1 > bandRows)
        std::sort(m_edges.begin(), m_edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    m_active.clear();
    std::size_t next = 0;
    for (int top = m_firstRow; top <= m_lastRow; top += bandRows) {
        m_bandTop = top;
        m_bandBottom = std::min(m_lastRow, top + bandRows - 1);
        const std::int64_t bandEnd = (static_cast<std::int64_t>(m_bandBottom) + 1) << kShift;
        for (; next < m_edges.size() && m_edges[next].y0 < bandEnd; ++next)
            m_active.push_back(&m_edges[next]);
        for (const Edge* e : m_active)
            walkEdge(*e);
        std::erase_if(m_active, [bandEnd](const Edge* e) { return e->y1 <= bandEnd; });
        for (int row = m_bandTop; row <= m_bandBottom; ++row)
            sweepRow(row, sink);
    }
}

// The edge's rows within the band, each starting where the one above it ended.
void Rasterizer::walkEdge(const Edge& e) {
    const auto firstRow = static_cast<int>(std::max<std::int64_t>(e.y0 >> kShift, m_bandTop));
    const auto lastRow = static_cast<int>(std::min<std::int64_t>((e.y1 - 1) >> kShift, m_bandBottom));
    if (firstRow > lastRow)
        return;
    const auto [x0, y0, x1, y1, dir] = e;
    if (x0 == x1)
        return addUprightLine(x0, y0, y1, firstRow, lastRow, dir);
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    std::int64_t ya = std::max(y0, static_cast<std::int64_t>(firstRow) << kShift);
    // The edge's own ends need no division: most edges of a flattened curve lie within a row.
    std::int64_t xa = ya == y0 ? x0 : x0 + floorDiv((ya - y0) * dx, dy);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::int64_t yb = std::min(y1, (static_cast<std::int64_t>(row) << kShift) + kOne);
        const std::int64_t xb = yb == y1 ? x1 : x0 + floorDiv((yb - y0) * dx, dy);
        addRowSegment(row, xa, xb, static_cast<int>(yb - ya), dir);
        ya = yb;
        xa = xb;
    }
}

// The sides of boxes and cards: every row gets the same pair of cells, as addRowSegment would
// give them, without its clipping and column walk.
void Rasterizer::addUprightLine(std::int64_t x, std::int64_t y0, std::int64_t y1, int firstRow, int lastRow,
                                int dir) {
    if (x >= static_cast<std::int64_t>(m_clip.right) << kShift)
        return;
    const bool leftOfClip = x <= static_cast<std::int64_t>(m_clip.left) << kShift;
    const auto column = static_cast<int>(x >> kShift);
    const auto offset = static_cast<int>(x - (static_cast<std::int64_t>(column) << kShift));
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::int64_t rowTop = static_cast<std::int64_t>(row) << kShift;
        const auto dy = static_cast<int>(std::min(y1, rowTop + kOne) - std::max(y0, rowTop));
        if (leftOfClip)
            addCover(row, m_clip.left - 1, dir * dy * kOne, 0);
        else
            addCellPair(row, column, offset, offset, dy, dir);
    }
}

// One edge's part within a row: from xa to xb while it descends dy. Parts left of the clip add
// their full cover just left of it; parts right of it cannot change any visible pixel.
void Rasterizer::addRowSegment(int row, std::int64_t xa, std::int64_t xb, int dy, int dir) {
    const std::int64_t left = static_cast<std::int64_t>(m_clip.left) << kShift;
    const std::int64_t right = static_cast<std::int64_t>(m_clip.right) << kShift;
    const std::int64_t lo = std::min(xa, xb), hi = std::max(xa, xb);
    if (hi <= left) {
        addCover(row, m_clip.left - 1, dir * dy * kOne, 0);
        return;
    }
    if (lo >= right)
        return;
    // y (0..dy) where the segment crosses x.
    const std::int64_t x0 = xa, x1 = xb;
    const auto yAt = [&](std::int64_t x) { return static_cast<int>(floorDiv((x - x0) * dy, x1 - x0)); };
    int ya = 0, yb = dy;
    if (lo < left) {
        const int yl = yAt(left);
        addCover(row, m_clip.left - 1, dir * (x0 < x1 ? yl : dy - yl) * kOne, 0);
        (x0 < x1 ? ya : yb) = yl;
        (x0 < x1 ? xa : xb) = left;
    }
    if (hi > right) {
        const int yr = yAt(right);
        (x0 < x1 ? yb : ya) = yr;
        (x0 < x1 ? xb : xa) = right;
    }
    walkColumns(row, xa, ya, xb, yb, dir);
}

// Splits the descent from (xa, ya) to (xb, yb) at each pixel column edge it crosses.
void Rasterizer::walkColumns(int row, std::int64_t xa, int ya, std::int64_t xb, int yb, int dir) {
    const std::int64_t lo = std::min(xa, xb), hi = std::max(xa, xb);
    const auto firstColumn = static_cast<int>(lo >> kShift);
    const auto lastColumn = static_cast<int>(hi > lo ? (hi - 1) >> kShift : lo >> kShift);
    if (firstColumn == lastColumn) {
        const std::int64_t base = static_cast<std::int64_t>(firstColumn) << kShift;
        addCellPair(row, firstColumn, static_cast<int>(xa - base), static_cast<int>(xb - base), yb - ya, dir);
        return;
    }
    const int step = xb > xa ? 1 : -1;
    int column = step > 0 ? firstColumn : lastColumn;
    const int endColumn = step > 0 ? lastColumn : firstColumn;
    std::int64_t x = xa;
    int y = ya;
    while (true) {
        const std::int64_t cellLeft = static_cast<std::int64_t>(column) << kShift;
        const bool last = column == endColumn;
        const std::int64_t nx = last ? xb : (step > 0 ? cellLeft + kOne : cellLeft);
        const int ny = last ? yb : ya + static_cast<int>(floorDiv((nx - xa) * (yb - ya), xb - xa));
        addCellPair(row, column, static_cast<int>(x - cellLeft), static_cast<int>(nx - cellLeft), ny - y, dir);
        if (last)
            return;
        x = nx;
        y = ny;
        column += step;
    }
}

// A piece inside one pixel column: the pixel gets the cover right of the piece's mean x, the
// pixels after it the rest.
void Rasterizer::addCellPair(int row, int column, int fa, int fb, int dy, int dir) {
    if (dy == 0)
        return;
    addCover(row, column, dir * dy * kOne, dir * (dy * (fa + fb) / 2));
}

void Rasterizer::addCover(int row, int column, int cover, int area) {
    const auto r = static_cast<std::size_t>(row - m_bandTop);
    const auto c = static_cast<std::size_t>(column - m_origin);
    Cell& cell = m_cells[r * static_cast<std::size_t>(m_width) + c];
    cell.cover += cover;
    cell.area += area;
    m_touched[r * static_cast<std::size_t>(m_words) + c / 64] |= std::uint64_t{1} << (c % 64);
}

// Reads the row's touched cells left to right, clearing them for the next band.
void Rasterizer::sweepRow(int row, SpanSink& sink) {
    const auto r = static_cast<std::size_t>(row - m_bandTop);
    Cell* cells = m_cells.data() + r * static_cast<std::size_t>(m_width);
    std::uint64_t* touched = m_touched.data() + r * static_cast<std::size_t>(m_words);
    RowRuns runs{sink, m_coverage, row, m_clip.left};
    int sum = 0;
    int x = m_origin;
    for (int w = 0; w < m_words; ++w) {
        for (std::uint64_t bits = touched[w]; bits != 0; bits &= bits - 1) {
            const int offset = w * 64 + std::countr_zero(bits);
            const int column = m_origin + offset;
            Cell& cell = cells[offset];
            runs.add(x, column, alphaOf(sum));
            runs.add(column, column + 1, alphaOf(sum + cell.cover - cell.area));
            sum += cell.cover;
            cell = {};
            x = column + 1;
        }
        touched[w] = 0;
    }
    runs.add(x, m_clip.right, alphaOf(sum));
    runs.finish();
}

} // namespace kit::raster
