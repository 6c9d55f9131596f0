/*
 * Builds a GIF's full frames on demand from its partial images. TGifFullFrames keeps one screen
 * bitmap and the index of the frame it shows; Frame walks forward from there, first applying the
 * shown frame's disposal and then drawing the next image, and starts again from frame 0 when an
 * earlier index is asked for. Only the region under a restore-to-previous frame is saved.
 * Mirroring is applied to the bitmaps and to target coordinates, while the frames' rectangles stay
 * unmirrored and onBitmap maps them.
 */
#include "scene/elements/uKdGifFrames.h"

#include <algorithm>
#include <array>

namespace uKdGif {

namespace {

using Lookup = std::array<kit::PremulColor, 256>;

// Every index to its colour; the transparent index and those beyond the palette to 0, which
// leaves the screen as it is.
Lookup colourLookup(const TGifFrameItem& frame) {
    // Value-initialised, so every entry past the palette stays 0.
    Lookup lookup{};
    if (frame.palette)
        std::copy_n(frame.palette->begin(), std::min<std::size_t>(frame.palette->size(), lookup.size()),
                    lookup.begin());
    // A negative transparent index means the image has none.
    if (frame.transparentIndex >= 0 && frame.transparentIndex < static_cast<int>(lookup.size()))
        lookup[static_cast<std::size_t>(frame.transparentIndex)] = 0;
    return lookup;
}

// One row of indexes drawn to `to` rightwards, or leftwards when mirrored. Pixels that may be
// transparent are blended without a branch (they come at random in optimised animations); rows of
// an image that has none are copied.
template <bool kMirrored, bool kOpaque>
void drawRow(const std::uint8_t* indexes, int count, kit::PremulColor* to, const Lookup& lookup) {
    // When mirrored, `to` points at the rightmost target pixel and the row is written leftwards.
    constexpr int kStep = kMirrored ? -1 : 1;
    for (int x = 0; x < count; ++x) {
        const kit::PremulColor colour = lookup[indexes[x]];
        if constexpr (kOpaque)
            to[kStep * x] = colour;
        else
            to[kStep * x] = colour ? colour : to[kStep * x];
    }
}

using RowDrawer = void (*)(const std::uint8_t*, int, kit::PremulColor*, const Lookup&);

RowDrawer rowDrawer(bool mirrored, bool opaque) {
    // One of four instantiations is chosen once per image, not per pixel.
    if (mirrored)
        return opaque ? &drawRow<true, true> : &drawRow<true, false>;
    return opaque ? &drawRow<false, true> : &drawRow<false, false>;
}

// How many pixels of the area's row the image data reached (rows are stored in pass order when
// the image is interlaced).
int reachedInRow(const TGifFrameItem& frame, int areaRow) {
    // area.top - FPos.y is the number of image rows cut above the area. With width 10, 25 indexes
    // reached and no interlace, row 2 starts at 20 and gets 5 pixels, while row 3 starts at 30 and
    // gets none.
    const int imageRow = frame.area.top - frame.FPos.y + areaRow;
    const auto rowStart = static_cast<std::uint64_t>(StoredRowOf(imageRow, frame.height, frame.interlaced)) *
                          static_cast<std::uint64_t>(frame.width);
    if (frame.reached <= rowStart)
        return 0;
    const std::uint64_t inRow = std::min<std::uint64_t>(frame.reached - rowStart, frame.width);
    const std::int64_t cutOnLeft = frame.area.left - frame.FPos.x;
    // Pixels cut on the left are taken off, and the result is kept within 0..area width.
    return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(inRow) - cutOnLeft, 0,
                                                     frame.area.width()));
}

} // namespace

void TGifFullFrames::reset() {
    m_screen = {};
    m_saved = {};
    m_savedArea = {};
    // -1 makes the next Frame call start over from frame 0.
    m_shown = -1;
    m_flipped = false;
}

const kit::Bitmap& TGifFullFrames::Frame(int index) {
    static const kit::Bitmap kNoFrame;
    // An index outside the frames gets the shared empty bitmap.
    if (index < 0 || static_cast<std::size_t>(index) >= m_frames.size())
        return kNoFrame;
    // Disposal depends on what was drawn before, so going back replays from frame 0: with frame 5
    // shown, asking for 2 redraws 0, 1 and 2.
    if (m_shown < 0 || index < m_shown)
        startOver();
    while (m_shown < index)
        composeNext();
    return m_screen;
}

void TGifFullFrames::FlipHorz() {
    m_flipped = !m_flipped;
    // Both bitmaps are flipped in place, so composing carries on mirrored without a restart.
    m_screen.flipHorizontally();
    m_saved.flipHorizontally();
}

void TGifFullFrames::startOver() {
    const auto width = static_cast<int>(m_frames.screenWidth);
    const auto height = static_cast<int>(m_frames.screenHeight);
    // The screen is reallocated only when its size differs.
    if (m_screen.width() != width || m_screen.height() != height)
        m_screen.setSize(width, height);
    const TGifFrameItem& first = m_frames.items.front();
    fill(m_screen.bounds(), background(first));
    m_savedArea = {};
    m_shown = 0;
    // The area is saved before the image is drawn, so the next step can restore it.
    if (first.FDisposalMethod == GIF_DISPOSAL_PREVIOUS)
        saveUnder(first);
    drawImage(first);
}

void TGifFullFrames::composeNext() {
    const TGifFrameItem& shown = m_frames.items[static_cast<std::size_t>(m_shown)];
    const TGifFrameItem& next = m_frames.items[static_cast<std::size_t>(m_shown) + 1];
    if (shown.FDisposalMethod == GIF_DISPOSAL_BACKGROUND) {
        // The background comes from the next frame's palette.
        fill(onBitmap(shown.area), background(next));
    } else if (shown.FDisposalMethod == GIF_DISPOSAL_PREVIOUS && m_savedArea.width() > 0) {
        const kit::Rect area = onBitmap(m_savedArea);
        for (int y = 0; y < area.height(); ++y)
            std::ranges::copy(m_saved.row(y), m_screen.row(area.top + y).begin() + area.left);
    }
    // Only one saved area is kept, and it is used once.
    m_savedArea = {};
    ++m_shown;
    if (next.FDisposalMethod == GIF_DISPOSAL_PREVIOUS)
        saveUnder(next);
    drawImage(next);
}

void TGifFullFrames::saveUnder(const TGifFrameItem& frame) {
    // m_savedArea is kept unmirrored; only the copied pixels follow the mirroring.
    m_savedArea = frame.area;
    const kit::Rect area = onBitmap(frame.area);
    // The buffer is reused when the area keeps its size.
    if (m_saved.width() != area.width() || m_saved.height() != area.height())
        m_saved.setSize(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y) {
        const auto from = m_screen.row(area.top + y).subspan(static_cast<std::size_t>(area.left),
                                                               static_cast<std::size_t>(area.width()));
        std::ranges::copy(from, m_saved.row(y).begin());
    }
}

void TGifFullFrames::drawImage(const TGifFrameItem& frame) {
    const Lookup lookup = colourLookup(frame);
    // The copy path needs no zero entry. A palette under 256 colours leaves zeros in the lookup,
    // so it takes the blending path.
    const RowDrawer draw = rowDrawer(m_flipped, std::ranges::find(lookup, 0u) == lookup.end());
    const int width = frame.area.width();
    // A fully decoded image draws whole rows; otherwise each row stops where the data stopped.
    const bool whole = frame.reached >= frame.pixelCount();
    // Mirrored, drawing starts at the screen column that mirrors area.left and runs leftwards.
    const int first = m_flipped ? m_screen.width() - 1 - frame.area.left : frame.area.left;
    for (int row = 0; row < frame.area.height(); ++row) {
        const std::uint8_t* indexes = frame.indexes.data() + static_cast<std::size_t>(row) * width;
        const int count = whole ? width : reachedInRow(frame, row);
        draw(indexes, count, m_screen.row(frame.area.top + row).data() + first, lookup);
    }
}

void TGifFullFrames::fill(const kit::Rect& area, kit::PremulColor color) {
    for (int y = area.top; y < area.bottom; ++y) {
        const auto line = m_screen.row(y);
        // Areas are half-open: left and top inside, right and bottom outside.
        std::fill(line.begin() + area.left, line.begin() + area.right, color);
    }
}

kit::PremulColor TGifFullFrames::background(const TGifFrameItem& frame) const {
    const int index = m_frames.backgroundIndex;
    // With no palette, an index past the palette or a background index that is the transparent
    // one, the colour is transparent 0.
    if (!frame.palette || static_cast<std::size_t>(index) >= frame.palette->size() || index == frame.transparentIndex)
        return 0;
    return (*frame.palette)[static_cast<std::size_t>(index)];
}

kit::Rect TGifFullFrames::onBitmap(const kit::Rect& area) const {
    if (!m_flipped)
        return area;
    const int width = m_screen.width();
    // On a 100-pixel-wide screen, left 10 and right 30 become left 70 and right 90.
    return {width - area.right, area.top, width - area.left, area.bottom};
}

} // namespace uKdGif
