// The list frame both canvases of the drawing benchmark paint: its pictures and box glyphs, and
// where each part goes.
#pragma once

#include "kit/gfx/Bitmap.h"
#include "kit/gfx/Text.h"
#include "kit/gfx/TextMetrics.h"

#include <string>
#include <vector>

namespace bench {

inline constexpr int kFrameWidth = 1280;
inline constexpr int kFrameHeight = 720;
inline constexpr int kCards = 25;
inline constexpr float kCardWidth = 240, kCardHeight = 130, kCardRadius = 8;
inline constexpr kit::AlphaColor kGradientTop = 0xFF203040, kGradientBottom = 0xFF102030;
inline constexpr kit::AlphaColor kCardColor = 0xF0FFFFFF, kBorderColor = 0xFF8090A0;
inline constexpr kit::RectF kPictureBox{8, 8, 136, 104};
inline constexpr kit::RectF kLabelBox{144, 8, 232, 104};

// Glyphs are boxes from a stand-in source: the platform's glyph rendering is timed apart.
class BoxGlyphs final : public kit::GlyphSource {
public:
    bool renderRun(const kit::Font&, float pixelSize, std::string_view text,
                   kit::GlyphMask& out) const override;
};

std::vector<kit::Bitmap> MakePictures();
// The card's top left in the frame.
kit::PointF CardOrigin(int i);
std::string CardLabel(int i);
kit::TextSettings LabelSettings();

} // namespace bench
