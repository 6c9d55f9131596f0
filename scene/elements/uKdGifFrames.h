// The full frames of an animation, composed on demand: one bitmap of the logical screen holds the
// frame shown, and moving to the next frame redraws only what the images' rectangles change.
#pragma once

#include "scene/elements/uKdGifReader.h"

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"

namespace uKdGif {

// Each image is drawn over what its predecessor's disposal leaves: the screen as it was (0, 1 and
// the unassigned 4-7), the predecessor's rectangle cleared to the background (2), or the screen as
// it was before the predecessor (3). The first is drawn over the background, which is the image's
// palette entry at the background index (transparent when that is its transparent index, or beyond
// its palette).
class TGifFullFrames {
public:
    // frames: borrowed, outlives this; call reset() whenever its images change.
    explicit TGifFullFrames(const TGifFrameList& frames) : m_frames(frames) {}
    TGifFullFrames(const TGifFullFrames&) = delete;
    TGifFullFrames& operator=(const TGifFullFrames&) = delete;

    // Forgets what was composed and the mirroring, and frees the screen bitmap.
    void reset();

    // The full frame at index (0..count-1), composed from the frame shown before when the index
    // moves forward, from the first one when it moves back. Stays valid until the next call.
    const kit::Bitmap& Frame(int index);
    int shownIndex() const { return m_shown; }

    // Mirrors the frame shown and every one composed after it; a second call restores them.
    void FlipHorz();
    bool isFlipped() const { return m_flipped; }

private:
    void startOver();
    void composeNext();
    void drawImage(const TGifFrameItem& frame);
    // Keeps what the image's rectangle covers, for a disposal that restores it.
    void saveUnder(const TGifFrameItem& frame);
    void fill(const kit::Rect& area, kit::PremulColor color);
    kit::PremulColor background(const TGifFrameItem& frame) const;
    // A rectangle of the screen as the bitmap holds it: mirrored while flipped.
    kit::Rect onBitmap(const kit::Rect& area) const;

    const TGifFrameList& m_frames;
    kit::Bitmap m_screen;
    int m_shown = -1;
    bool m_flipped = false;
    kit::Bitmap m_saved; // under the shown image, in the bitmap's orientation
    kit::Rect m_savedArea; // screen pixels, not mirrored; empty when nothing is kept
};

} // namespace uKdGif
