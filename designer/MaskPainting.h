// The mask painter's picture work: a darkening overlay over the background that the user erases
// with a soft brush over the part to keep and paints back with a hard one, undone point by point,
// and the cut-out picture that the kept part makes. Picture pixels throughout.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Tessary {

enum class BrushMode : std::uint8_t { Erase, Fill };

// One brush point: where, how large and which brush.
struct MaskStroke {
    int x = 0;
    int y = 0;
    int penSize = 0; // radius
    BrushMode mode = BrushMode::Erase;
};

// The kept part of the background: its pixels and the top-left of the kept ones.
struct MaskCutOut {
    kit::Bitmap picture;
    int posX = 0; // 0, 0 when nothing is kept
    int posY = 0;
};

class MaskPainting {
public:
    static constexpr std::uint8_t kOverlayAlpha = 102; // black at opacity 0.4

    // Everything covered, at the background's size.
    explicit MaskPainting(kit::Bitmap background);

    const kit::Bitmap& background() const { return m_background; }
    // Premultiplied black with the overlay's alpha, drawn over the background.
    const kit::Bitmap& overlay() const { return m_overlay; }
    // The mask's alpha at a pixel: 255 covered, 0 kept.
    std::uint8_t maskAlpha(int x, int y) const { return m_mask[index(x, y)]; }
    bool hasBackground() const { return !m_background.isEmpty(); }

    // Strokes at the point and returns the pixels it changed (empty outside the picture). An
    // erase point is recorded for undo.
    kit::Rect Stroke(const MaskStroke& stroke);
    // Takes back the last erase point: the picture becomes what it was without it, fills made
    // since kept. False when there is none.
    bool Undo();
    // Erases again at the last undone point, with its own size. False when there is none.
    bool Redo();
    bool canUndo() const { return !m_ptList.empty(); }
    bool canRedo() const { return !m_ptUndoList.empty(); }
    // Covers everything again and forgets the points; an earlier result loaded stays forgotten.
    void Clear();
    // Uncovers what an earlier result kept (its alpha), inside both pictures' sizes; what lies
    // outside the result stays covered. Forgets the points; undo goes back to this state.
    void LoadEarlierResult(const kit::Bitmap& result);

    // The background's pixels scaled by how uncovered each is. Nothing without a background.
    std::optional<MaskCutOut> Apply() const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * m_background.width() + x; }
    kit::Rect Paint(const MaskStroke& stroke);
    void Rebuild();
    void setOverlayAlpha(std::size_t i, std::uint8_t alpha);

    kit::Bitmap m_background;
    kit::Bitmap m_overlay;
    std::vector<std::uint8_t> m_mask;
    // Where undo rebuilds from: covered, or what an earlier result left.
    std::vector<std::uint8_t> m_baseOverlay;
    std::vector<std::uint8_t> m_baseMask;
    std::vector<MaskStroke> m_strokes; // every stroke since the base, in order
    std::vector<MaskStroke> m_ptList;  // erase points, for undo
    std::vector<MaskStroke> m_ptUndoList;
};

} // namespace Tessary
