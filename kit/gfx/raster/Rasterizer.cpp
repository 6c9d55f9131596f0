#include "kit/gfx/raster/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

void sortCells(auto& cells) {
    if (cells.size() > 24) {
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        return;
    }
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const auto c = cells[i];
        std::size_t j = i;
        for (; j > 0 && cells[j - 1].x > c.x; --j)
            cells[j] = cells[j - 1];
        cells[j] = c;
    }
}

} // namespace

void Rasterizer::begin(const Rect& clip) {
    m_clip = clip;
    m_clip.right = std::max(m_clip.right, m_clip.left);
    m_clip.bottom = std::max(m_clip.bottom, m_clip.top);
    if (m_rows.size() < static_cast<std::size_t>(m_clip.height()))
        m_rows.resize(static_cast<std::size_t>(m_clip.height()));
    m_firstRow = m_clip.bottom;
    m_lastRow = m_clip.top - 1;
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
        addLine(x, y, nextX, nextY);
        x = nextX;
        y = nextY;
    }
    addLine(x, y, firstX, firstY);
}

void Rasterizer::addLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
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
    m_firstRow = std::min(m_firstRow, firstRow);
    m_lastRow = std::max(m_lastRow, lastRow);
    if (x0 == x1)
        return addUprightLine(x0, y0, y1, firstRow, lastRow, dir);
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    // Each row starts where the one above it ended.
    std::int64_t ya = std::max(y0, static_cast<std::int64_t>(firstRow) << kShift);
    std::int64_t xa = x0 + floorDiv((ya - y0) * dx, dy);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::int64_t yb = std::min(y1, (static_cast<std::int64_t>(row) << kShift) + kOne);
        const std::int64_t xb = x0 + floorDiv((yb - y0) * dx, dy);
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
            addCell(row, m_clip.left - 1, dir * dy * kOne);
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
        addCell(row, m_clip.left - 1, dir * dy * kOne);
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
        addCell(row, m_clip.left - 1, dir * (x0 < x1 ? yl : dy - yl) * kOne);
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
    const int part = dy * (fa + fb) / 2;
    addCell(row, column, dir * (dy * kOne - part));
    addCell(row, column + 1, dir * part);
}

void Rasterizer::addCell(int row, int column, int value) {
    if (column >= m_clip.right || value == 0)
        return;
    m_rows[static_cast<std::size_t>(row - m_clip.top)].push_back({std::max(column, m_clip.left - 1), value});
}

void Rasterizer::render(SpanSink& sink) {
    for (int row = m_firstRow; row <= m_lastRow; ++row) {
        auto& cells = m_rows[static_cast<std::size_t>(row - m_clip.top)];
        sortCells(cells);
        int sum = 0;
        for (std::size_t i = 0; i < cells.size();) {
            const int x = cells[i].x;
            for (; i < cells.size() && cells[i].x == x; ++i)
                sum += cells[i].value;
            const int next = i < cells.size() ? cells[i].x : m_clip.right;
            const int from = std::max(x, m_clip.left);
            const std::uint8_t alpha = alphaOf(sum);
            if (alpha != 0 && next > from)
                sink.span(row, from, next - from, alpha);
        }
        cells.clear();
    }
    m_firstRow = m_clip.bottom;
    m_lastRow = m_clip.top - 1;
}

} // namespace kit::raster
