#include "kit/gfx/TextMetrics.h"

#include "kit/gfx/TextLayout.h"

#include <limits>

namespace kit {

float TextMetrics::lineWidth(const Font& font, std::string_view text) const {
    std::vector<float> advances;
    extents(font, text, advances);
    return advances.empty() ? 0 : advances.back();
}

SizeF MeasureText(const TextMetrics& metrics, std::string_view text, const TextSettings& settings, float maxWidth) {
    TextSettings natural = settings;
    natural.trimming = TextTrimming::None;
    natural.horzAlign = natural.vertAlign = TextAlign::Leading;
    const float width = settings.wordWrap ? maxWidth : std::numeric_limits<float>::max();
    const TextLayout layout = LayoutText(metrics, text, natural, {0, 0, width, 0});
    return {layout.bounds.width(), layout.bounds.height()};
}

} // namespace kit
