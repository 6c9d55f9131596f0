// A picture in memory: premultiplied ARGB pixels, rows top to bottom, no padding between rows.
#pragma once

#include "kit/base/Color.h"
#include "kit/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kit {

// A premultiplied pixel: the colour channels are already multiplied by alpha.
using PremulColor = std::uint32_t;

PremulColor Premultiply(AlphaColor straight);
AlphaColor Unpremultiply(PremulColor premul);

class Bitmap {
public:
    // 0 x 0: a valid empty picture (a placeholder before anything loads).
    Bitmap() = default;
    // Transparent pixels; negative sizes count as 0.
    Bitmap(int width, int height);
    // Over pixels someone else owns (a platform surface's), width * height of them, rows top to
    // bottom; they must outlive the bitmap. Copies own their pixels; setSize makes it own its own.
    Bitmap(int width, int height, std::span<PremulColor> external);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    // Pixels per dip: 2 for a picture made for a 200 % screen. Drawing sizes divide by it.
    float bitmapScale() const { return m_bitmapScale; }
    void setBitmapScale(float scale) { m_bitmapScale = scale; }

    // Resizes and leaves every pixel transparent.
    void setSize(int width, int height);
    void clear(AlphaColor straight);
    void clearToTransparent() { clear(0); }

    // Row access for pixel loops; y must lie in 0..height-1.
    std::span<PremulColor> row(int y);
    std::span<const PremulColor> row(int y) const;
    std::span<PremulColor> pixels() { return m_pixels; }
    std::span<const PremulColor> pixels() const { return m_pixels; }

    // Single pixels; x and y must lie inside.
    PremulColor premulPixel(int x, int y) const { return m_pixels[index(x, y)]; }
    void setPremulPixel(int x, int y, PremulColor c) { m_pixels[index(x, y)] = c; }
    AlphaColor straightPixel(int x, int y) const { return Unpremultiply(premulPixel(x, y)); }
    void setStraightPixel(int x, int y, AlphaColor c) { setPremulPixel(x, y, Premultiply(c)); }

    // The part of the picture inside r (clipped to the bounds; empty when outside).
    Bitmap copy(const Rect& r) const;
    void flipHorizontally();
    // A smoothed copy at the given size (area averaging when shrinking, bilinear when growing).
    Bitmap scaled(int width, int height) const;

    // Same size, scale and pixels, wherever the pixels live.
    friend bool operator==(const Bitmap& a, const Bitmap& b);

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }

    int m_width = 0;
    int m_height = 0;
    float m_bitmapScale = 1;
    std::vector<PremulColor> m_owned;
    std::span<PremulColor> m_pixels; // m_owned's, or the external pixels
};

// Brushes and recorded paints share pictures that nobody changes afterwards.
using SharedBitmap = std::shared_ptr<const Bitmap>;

} // namespace kit
