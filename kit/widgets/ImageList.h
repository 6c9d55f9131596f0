// An image list: pictures by index, all meant to be drawn at one size (tool and tree images).
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"

#include <vector>

namespace kit {

// Main thread only. Indexes are stable: pictures are only added, or all cleared.
class ImageList {
public:
    explicit ImageList(SizeF size = {16, 16}) : m_size(size) {}

    // The size in dips at which users draw the pictures.
    SizeF size() const { return m_size; }
    void setSize(SizeF size) { m_size = size; }

    // The new picture's index.
    int add(SharedBitmap bitmap);
    // nullptr for an index out of range (-1 is "no picture").
    const Bitmap* bitmap(int index) const;
    int count() const { return static_cast<int>(m_bitmaps.size()); }
    void clear() { m_bitmaps.clear(); }

private:
    SizeF m_size;
    std::vector<SharedBitmap> m_bitmaps;
};

} // namespace kit
