// Small portable point and rectangle types (pixels; right and bottom are exclusive).
#pragma once

namespace KGeometry {

struct KPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const KPoint&, const KPoint&) = default;
};

struct KPointF {
    float x = 0;
    float y = 0;
};

struct KRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const KRect&, const KRect&) = default;
};

} // namespace KGeometry
