/*
 * Loads an animation's frames from Src and steps a frame index over them on a frame timer. The
 * frames come either from one strip picture split into FrameCount bitmaps or from one picture per
 * "|"-separated file. The Src, Style and FrameCount setters rebuild the list through
 * RecreateBmplist, which holds the frame timer off while m_frames is replaced. Each tick goes
 * through UpdateFrames to DoUpdateFrames, which calls OnFrameChanged, moves the index and leaves
 * EndPass to restart the pass or stop playing. A second timer only ends a temporary speed set by
 * ChangeSpeedWhile; the move variant mirrors the frames or loads SrcLeft when facing left.
 */
#include "scene/elements/uKdAnimateImage.h"

#include "shared/FileIO.h"
#include "shared/KAESPicture.h"
#include "shared/KGraphic.h"
#include "shared/kStrings.h"

#include "kit/meta/Declare.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace uKdAnimateImage {

// ---- TkdAnimateImage

TkdAnimateImage::TkdAnimateImage(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdImage(owner), m_frameTimer(runtime.aniThread), m_speedTimer(runtime.timers) {
    setHighSpeed(true);
    m_frameTimer.setInterval(kDefaultInterval);
    // Every tick goes through UpdateFrames, so GetCanAnimate is checked before DoUpdateFrames
    // moves the index.
    m_frameTimer.onTimer = [this](KTimer::TKTimer&) { UpdateFrames(); };
    // When the ChangeSpeedWhile period ends, RestoreInterval stops this timer and puts back the
    // saved interval.
    m_speedTimer.onTimer = [this] { RestoreInterval(); };
}

const kit::meta::ClassInfo& TkdAnimateImage::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdAnimateImage;
    // Visible pairs Control's getter with this class's setVisible, so setting it through the table
    // also stops playing.
    static constexpr PropInfo props[] = {
        prop<&C::Direction, &C::SetDirection>("Direction"),
        prop<&C::FrameCount, &C::SetFrameCount>("FrameCount"),
        prop<&C::FrameIndex, &C::SetFrameIndex>("FrameIndex"),
        prop<&C::LoopCount, &C::SetLoopCount>("LoopCount"),
        prop<&C::Play, &C::SetPlay>("Play"),
        prop<&C::Interval, &C::SetInterval>("Interval"),
        prop<&C::BitmapStored, &C::SetBitmapStored>("BitmapStored"),
        prop<&C::Style, &C::SetStyle>("Style"),
        prop<&C::HideOnFinish, &C::SetHideOnFinish>("HideOnFinish"),
        prop<&C::Inverse, &C::SetInverse>("Inverse"),
        prop<&C::InverseOnFinish, &C::SetInverseOnFinish>("InverseOnFinish"),
        prop<&C::HideChildrenWhenPlaying, &C::SetHideChildrenWhenPlaying>("HideChildrenWhenPlaying"),
        prop<&C::Zoom, &C::SetZoom>("Zoom"),
        prop<&kit::Control::isVisible, &C::setVisible>("Visible"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdAnimateImage", &TkdImage::staticClass, props};
    return info;
}

bool TkdAnimateImage::SetSrc(std::string_view value) {
    std::string src = kStrings::Trim(value);
    bool styleChanged = false;
    // Example: "a.png|b.png" on a strip element becomes a two-file list, and LoadFileList, not the
    // FrameCount property, then sets the frame count.
    if (src.find('|') != std::string::npos && m_style != TSrcStyle::kpsMultiFilesList) {
        m_style = TSrcStyle::kpsMultiFilesList;
        styleChanged = true;
    }
    // The frames follow the style they are built for, even when the text stays.
    if (!isAlwaysReload() && !styleChanged && kStrings::eq(src, Src()))
        return srcRefusal().empty();
    // Always-reload lasts for one reload only; after this, an equal value is ignored again.
    setAlwaysReload(false);
    // Stored here with an empty refusal; RecreateBmplist stores it again with the load's refusal,
    // which is what the return value reads.
    storeSrc(std::move(src), {});
    RecreateBmplist();
    // The new list may be shorter than the old index, so playback restarts at the first frame.
    m_frameIndex = 0;
    adjustSize();
    DoChanged();
    return srcRefusal().empty();
}

void TkdAnimateImage::SetStyle(TSrcStyle style) {
    if (style == m_style)
        return;
    m_style = style;
    // A file list also resets m_direction to horizontal and m_frameCount to the number of files
    // found.
    RecreateBmplist();
    m_frameIndex = 0;
    adjustSize();
    DoChanged();
}

void TkdAnimateImage::SetDirection(TvxDirection direction) {
    if (direction == m_direction)
        return;
    m_direction = direction;
    // No rebuild here, so frames already cut keep their layout until Src, Style or FrameCount
    // change.
    adjustSize();
    DoChanged();
}

void TkdAnimateImage::SetFrameCount(int count) {
    // For a file list the count is what was loaded, so any value is ignored.
    if (m_style == TSrcStyle::kpsMultiFilesList || count == m_frameCount)
        return;
    // Example: 0 or -3 cut the strip into one frame.
    m_frameCount = std::max(1, count);
    // Clamped before the rebuild, so 7 with a new count of 4 becomes 3.
    m_frameIndex = ClampedIndex(m_frameIndex);
    RecreateBmplist();
    adjustSize();
    DoChanged();
}

void TkdAnimateImage::SetFrameIndex(int index) {
    if (index == m_frameIndex)
        return;
    // Example: with 5 frames, -2 becomes 0 and 9 becomes 4.
    m_frameIndex = ClampedIndex(index);
    adjustSize();
    DoChanged();
}

// Also safe while a file list loaded nothing (FrameCount 0).
int TkdAnimateImage::ClampedIndex(int index) const {
    // With m_frameCount 0, min gives -1 and max lifts it back to 0.
    return std::max(0, std::min(index, m_frameCount - 1));
}

void TkdAnimateImage::SetLoopCount(int count) {
    m_loopCount = std::max(0, count);
}

void TkdAnimateImage::SetPlay(bool play) {
    if (play == Play())
        return;
    if (play) {
        // Starting on the edge a pass ends at would end a pass at the first step. Example with 6
        // frames: forward from 5 restarts at 0, and backward from 0 restarts at 5.
        m_frameIndex = ClampedIndex(m_frameIndex);
        if (!m_inverse && m_frameIndex >= m_frameCount - 1)
            m_frameIndex = 0;
        else if (m_inverse && m_frameIndex <= 0)
            m_frameIndex = std::max(0, m_frameCount - 1);
        // This class's setVisible disables the frame timer; the setEnabled(play) at the end runs
        // after it and turns the timer back on.
        if (!isVisible())
            setVisible(true);
    } else if (m_hideOnFinish) {
        setVisible(false);
    }
    // Every start or stop resets the loop count, so LoopCount passes are counted from this call.
    m_loopIndex = 0;
    m_frameTimer.setEnabled(play);
}

void TkdAnimateImage::Stop() {
    SetPlay(false);
    // Reset after playing stops, so no tick can move the index on from 0.
    SetFrameIndex(0);
}

void TkdAnimateImage::SetInterval(int ms) {
    // Compared before clamping: 5 while the interval is 10 passes this check and sets 10 again.
    if (ms == Interval())
        return;
    const bool running = m_frameTimer.isEnabled();
    // Turned off while the interval changes, then returned to its earlier running state, so
    // changing speed never starts or stops playing.
    m_frameTimer.setEnabled(false);
    m_frameTimer.setInterval(std::max(kMinInterval, ms));
    m_frameTimer.setEnabled(running);
}

void TkdAnimateImage::SetHideChildrenWhenPlaying(bool hide) {
    // std::exchange stores the new value and returns the old, so repaint runs only on a real
    // change.
    if (std::exchange(m_hideChildrenWhenPlaying, hide) != hide)
        repaint();
}

void TkdAnimateImage::SetZoom(float zoom) {
    // NaN and infinities are refused because preferredSize multiplies the frame size by the zoom.
    if (!std::isfinite(zoom) || zoom == m_zoom)
        return;
    m_zoom = zoom;
    adjustSize();
}

void TkdAnimateImage::setVisible(bool visible) {
    TkdImage::setVisible(visible);
    // Either value stops playing; SetPlay(true) re-enables the timer after calling this.
    m_frameTimer.setEnabled(false);
}

// Visible changed through Control (an animation's hide-on-finish): playing stops as it does here.
void TkdAnimateImage::shownChanged() {
    TkdImage::shownChanged();
    // m_shownVisible starts true. Only a change of isVisible since the last call stops playing, so
    // notifications that leave Visible as it was do not.
    if (isVisible() != m_shownVisible) {
        m_shownVisible = isVisible();
        m_frameTimer.setEnabled(false);
    }
}

void TkdAnimateImage::FlipHorz() {
    // Each frame is mirrored where it stands; their order is unchanged.
    for (kit::Bitmap& frame : m_frames)
        frame.flipHorizontally();
    DoChanged();
}

void TkdAnimateImage::UpdateFrames() {
    if (GetCanAnimate())
        DoUpdateFrames();
}

void TkdAnimateImage::ChangeSpeedWhile(int aInterval, int aMs) {
    // Only the first of overlapping calls sees the interval to go back to.
    if (!m_speedTimer.isEnabled())
        m_intervalToRestore = Interval();
    // SetInterval raises aInterval to at least kMinInterval.
    SetInterval(aInterval);
    // Durations below 1 ms become 1. Example: at interval 50, calling (20, 1000) then (10, 500)
    // within that second saves 50 once, and 50 returns 500 ms after the second call.
    m_speedTimer.setInterval(std::max(1, aMs));
    m_speedTimer.start();
}

void TkdAnimateImage::RestoreInterval() {
    // Stopped first, so it does not fire again and a later ChangeSpeedWhile saves the interval
    // anew.
    m_speedTimer.stop();
    SetInterval(m_intervalToRestore);
}

bool TkdAnimateImage::GetCanAnimate() const {
    // Example: FrameCount 1, or a first frame that failed to load, leaves the timer ticking
    // without stepping.
    return !Src().empty() && !m_frames.empty() && !m_frames.front().isEmpty() && m_frameCount > 1;
}

void TkdAnimateImage::DoUpdateFrames() {
    // The token tells whether the element still exists after a handler; every step after a handler
    // checks it first.
    const kit::AliveToken alive = token();
    try {
        if (OnFrameChanged) {
            const Handler handler = OnFrameChanged; // a copy: it may free the element
            handler(*this);
            if (!alive.isAlive())
                return;
        }
        // Example, forward with 4 frames: index 3 becomes 4 and is pulled back to 3. EndPass then
        // stops on 3 or restarts at 0, or at 3 when InverseOnFinish turns the direction.
        m_frameIndex += m_inverse ? -1 : 1;
        bool finished = false;
        if (m_frameIndex >= m_frameCount) {
            m_frameIndex = m_frameCount - 1;
            finished = EndPass();
        } else if (m_frameIndex < 0) {
            m_frameIndex = 0;
            finished = EndPass();
        }
        // Runs on every step, the last one included, so the final frame is drawn before OnFinish.
        repaint();
        if (!finished)
            return;
        if (OnFinish) {
            const Handler handler = OnFinish;
            handler(*this);
            if (!alive.isAlive())
                return;
        }
        // EndPass has already stopped playing; hiding goes through setVisible.
        if (m_hideOnFinish)
            setVisible(false);
        // A finished run returns from EndPass before its flip, so the flip happens here and the
        // next Play runs back from where playing stopped.
        if (m_inverseOnFinish)
            m_inverse = !m_inverse;
    } catch (const std::exception&) {
        // A handler's failure ends the step; the animation goes on at the next one.
    }
}

// Each completed pass is counted once.
bool TkdAnimateImage::EndPass() {
    // With LoopCount 0 nothing is counted; otherwise m_loopIndex never exceeds LoopCount.
    if (m_loopCount != 0 && m_loopIndex < m_loopCount)
        ++m_loopIndex;
    // Example, LoopCount 2: the first pass end makes m_loopIndex 1 and restarts, and the second
    // makes it 2 and stops on the edge frame.
    if (m_loopCount != 0 && m_loopIndex >= m_loopCount) {
        // SetPlay(false) also resets m_loopIndex, so a later Play counts from zero.
        SetPlay(false);
        return true;
    }
    if (m_inverseOnFinish)
        m_inverse = !m_inverse;
    // The next pass starts at the edge its direction starts from.
    m_frameIndex = m_inverse ? m_frameCount - 1 : 0;
    return false;
}

void TkdAnimateImage::RecreateBmplist() {
    // The timer is held off while the list is replaced, so it cannot step an empty or partly
    // filled list.
    const bool wasPlaying = m_frameTimer.isEnabled();
    m_frameTimer.setEnabled(false);
    m_frames.clear();
    std::string refusal;
    // An empty Src leaves no frames and no refusal.
    if (!Src().empty()) {
        try {
            if (m_style == TSrcStyle::kpsMultiFilesList)
                LoadFileList(refusal);
            else
                LoadStrip(refusal);
        } catch (const std::exception& e) {
            // A load that throws drops any frames already loaded; the refusal names the Src and
            // the error text.
            m_frames.clear();
            refusal = Src() + ": " + e.what();
        }
    }
    // Src is stored again unchanged, so this load's refusal replaces the earlier one.
    storeSrc(std::string(Src()), std::move(refusal));
    m_frameTimer.setEnabled(wasPlaying);
}

void TkdAnimateImage::LoadStrip(std::string& refusal) {
    const std::string path = FullPath(Src());
    // A missing file is not a refusal: no frames, and SetSrc still returns true.
    if (!FileIO::FileExists(path))
        return;
    const kit::Bitmap strip = DoLoadPng(path, refusal);
    // kdVert asks for the strip to be cut top to bottom; m_frameCount gives the number of pieces.
    m_frames = KGraphic::SplitPngSerialToBitmaps(strip, m_frameCount, m_direction == TvxDirection::kdVert);
}

// Missing files are skipped; one that is there but unreadable still takes its place, empty.
void TkdAnimateImage::LoadFileList(std::string& refusal) {
    std::string_view rest = Src();
    for (;;) {
        // With no "|" left, bar is npos and substr takes the rest, so the same code handles the
        // last name.
        const std::size_t bar = rest.find('|');
        const std::string path = FullPath(rest.substr(0, bar));
        if (FileIO::FileExists(path)) {
            std::string why;
            m_frames.push_back(DoLoadPng(path, why));
            // Only the first failure's message is kept.
            if (refusal.empty())
                refusal = std::move(why);
        }
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    m_direction = TvxDirection::kdHorz;
    // This can be 0 when none of the listed files exist.
    m_frameCount = static_cast<int>(m_frames.size());
}

kit::Bitmap TkdAnimateImage::DoLoadPng(const std::string& fileName, std::string& refusal) const {
    kit::DecodedImage picture = KAES::DecodeLoadPicture(codec(), fileName);
    // A failed decode gives an empty bitmap, which LoadFileList keeps as a placeholder frame.
    if (!picture.bitmap) {
        refusal = std::move(picture.error);
        return {};
    }
    return std::move(*picture.bitmap);
}

kit::SizeF TkdAnimateImage::preferredSize() const {
    // Without a usable first frame the current size stays. Example: a 32×48 frame at zoom 2 gives
    // 64×96.
    if (m_frames.empty() || m_frames.front().width() <= 0 || m_frames.front().height() <= 0)
        return size();
    return {static_cast<float>(m_frames.front().width()) * m_zoom,
            static_cast<float>(m_frames.front().height()) * m_zoom};
}

const kit::Bitmap* TkdAnimateImage::GetPaintBmp() const {
    if (m_frames.empty())
        return nullptr;
    // Clamped against the list's own size, which need not equal m_frameCount.
    const kit::Bitmap& frame =
        m_frames[static_cast<std::size_t>(std::clamp(m_frameIndex, 0, static_cast<int>(m_frames.size()) - 1))];
    // Empty placeholder frames draw nothing.
    return frame.isEmpty() ? nullptr : &frame;
}

bool TkdAnimateImage::paintsChildren() const {
    return !(m_hideChildrenWhenPlaying && Play());
}

// ---- TKdMoveAnimateImage

TKdMoveAnimateImage::TKdMoveAnimateImage(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdAnimateImage(runtime, owner) {}

const kit::meta::ClassInfo& TKdMoveAnimateImage::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdMoveAnimateImage;
    static constexpr PropInfo props[] = {
        prop<&C::IsFlipRightToLeft, &C::SetIsFlipRightToLeft>("IsFlipRightToLeft"),
        prop<&C::SrcRight, &C::SetSrcRight>("SrcRight"),
        prop<&C::SrcLeft, &C::SetSrcLeft>("SrcLeft"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdMoveAnimateImage", &TkdAnimateImage::staticClass, props};
    return info;
}

void TKdMoveAnimateImage::BeginMoveToLeft() {
    // With flipping, the frames are mirrored in place; otherwise SetSrc loads the frames of
    // SrcLeft.
    if (m_isFlipRightToLeft)
        FlipHorz();
    else
        SetSrc(m_srcLeft);
    isMovedToLeft = true;
}

void TKdMoveAnimateImage::BeginMoveToRight() {
    // Only mirrors back; Src is not changed here.
    if (isMovedToLeft)
        FlipHorz();
    isMovedToLeft = false;
}

// The strip mirrored whole, its slices (strip width / FrameCount wide, not rounded) then laid in
// reverse order: each result column takes the mirrored strip's column at the same place in the
// slice it comes from.
void TKdMoveAnimateImage::FlipBitmap(kit::Bitmap& bitmap) const {
    if (bitmap.isEmpty())
        return;
    const int width = bitmap.width();
    const int count = std::max(1, FrameCount());
    // Example: width 100 and 4 frames give slices of 25.
    const double slice = static_cast<double>(width) / count;
    std::vector<int> sourceColumn(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double centre = x + 0.5;
        // Sampling at the column centre picks the slice; min keeps the last column from landing in
        // slot count.
        const int slot = std::min(count - 1, static_cast<int>(centre / slice));
        // Example, width 100 and 4 frames: x 10 (centre 10.5) is in slot 0 and maps to 75 + 10.5 =
        // 85.5, i.e. 85. That reads strip column 14, as far from frame 0's right edge as x is from
        // its left.
        const double inMirrored = (count - 1 - slot) * slice + (centre - slot * slice);
        // Column c of the mirrored strip is column width - 1 - c of the strip.
        sourceColumn[static_cast<std::size_t>(x)] = width - 1 - std::clamp(static_cast<int>(inMirrored), 0, width - 1);
    }
    // A new bitmap of the same size and scale, filled row by row through the column table.
    kit::Bitmap flipped(width, bitmap.height());
    flipped.setBitmapScale(bitmap.bitmapScale());
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto from = bitmap.row(y);
        const auto to = flipped.row(y);
        for (int x = 0; x < width; ++x)
            to[static_cast<std::size_t>(x)] = from[static_cast<std::size_t>(sourceColumn[static_cast<std::size_t>(x)])];
    }
    bitmap = std::move(flipped);
}

} // namespace uKdAnimateImage
