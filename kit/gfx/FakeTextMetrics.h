// Fixed text sizes for tests: every code point is 0.6 x size wide, a line 1.2 x size high.
#pragma once

#include "kit/gfx/TextMetrics.h"

namespace kit {

class FakeTextMetrics final : public TextMetrics {
public:
    static constexpr float kAdvance = 0.6f;
    static constexpr float kLineHeight = 1.2f;
    static constexpr float kAscent = 1.0f;

    FontMetrics fontMetrics(const Font& font) const override;
    void extents(const Font& font, std::string_view text, std::vector<float>& out) const override;
};

} // namespace kit
