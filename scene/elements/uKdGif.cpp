/*
 * Loads a GIF's frames into the element and plays them. SetSrc resolves the path and calls
 * LoadFromFile; LoadFromFile and LoadFromStream read frames through TGifReader, and showFrames
 * hands them to m_fullFrames, which composes the full frame only when it is painted. The timer,
 * created on the runtime's aniThread, calls TimerProc to step ActiveFrameIndex, and each step
 * repaints. The interval is worked out only inside LoadFromFile, so a Speedup change waits for the
 * next file load.
 */
#include "scene/elements/uKdGif.h"

#include "shared/kStrings.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>
#include <utility>

namespace uKdGif {

TkdGif::TkdGif(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdImage(owner), FTimer(std::make_unique<KTimer::TKTimer>(runtime.aniThread)) {
    // The callback captures this, so the destructor clears it before the timer is released.
    FTimer->onTimer = [this](KTimer::TKTimer&) { TimerProc(); };
}

// The timer goes before the frames it shows.
TkdGif::~TkdGif() {
    // With the callback cleared and the timer disabled first, no tick can reach TimerProc while
    // the element is being torn down.
    FTimer->onTimer = nullptr;
    FTimer->setEnabled(false);
    FTimer.reset();
}

const kit::meta::ClassInfo& TkdGif::staticClass() noexcept {
    using namespace kit::meta;
    using C = TkdGif;
    // ScreenWidth and ScreenHeight have only a getter, so they are read-only properties.
    static constexpr PropInfo props[] = {
        prop<&C::IsPlay, &C::SetIsPlay>("IsPlay"),
        prop<&C::Speedup, &C::SetSpeedup>("Speedup"),
        prop<&C::ActiveFrameIndex, &C::SetActiveFrameIndex>("ActiveFrameIndex"),
        prop<&C::ScreenWidth>("ScreenWidth"),
        prop<&C::ScreenHeight>("ScreenHeight"),
    };
    static_assert(validTable(props));
    // Chaining to TkdImage's class info keeps the inherited image properties visible.
    static constexpr ClassInfo info{"TkdGif", &TkdImage::staticClass, props};
    return info;
}

bool TkdGif::SetSrc(std::string_view value) {
    const std::string trimmed = kStrings::Trim(value);
    if (trimmed.empty()) {
        // Only a change to blank fires DoChanged, so assigning blank again is silent.
        if (!Src().empty()) {
            storeSrc({}, {});
            setAlwaysReload(false);
            m_loadFailure.clear();
            showFrames({});
            DoChanged();
        }
        return true;
    }
    // The comparison ignores case: "a.GIF" after "A.gif" loads nothing.
    std::string path = FullPath(trimmed);
    if (!isAlwaysReload() && kStrings::eq(path, Src()))
        return true;
    // AlwaysReload forces one load and is then cleared, so the same path is skipped again
    // afterwards.
    setAlwaysReload(false);
    const bool loaded = LoadFromFile(path);
    // The path is stored even when loading fails, with the refusal "path: reason", so the same
    // failing path is not retried until it changes.
    std::string refusal = loaded ? std::string() : path + ": " + m_loadFailure;
    storeSrc(std::move(path), std::move(refusal));
    DoChanged();
    return loaded;
}

bool TkdGif::LoadFromFile(const std::string& fileName) {
    TGifReader reader;
    TGifFrameList frames;
    reader.Read(fileName, frames);
    // An unreadable file returns before showFrames, so the frames shown before stay; any other
    // outcome replaces them, possibly with none.
    if (reader.readEnd() == TGifReadEnd::FileUnreadable) {
        m_loadFailure = reader.failure();
        return false;
    }
    showFrames(std::move(frames));
    if (!hasLoaded(reader))
        return false;
    // front() is reached only after hasLoaded has confirmed at least one frame.
    const std::int32_t firstTime = FGifFrameList.items.front().FTime;
    const float time = firstTime == 0 ? static_cast<float>(kDefaultFrameTimeMs) : static_cast<float>(firstTime);
    // Delay 0 at speedup 2 gives 100 / 2 = 50 ms; delay 5 at speedup 4 gives 1.25, truncated to 1,
    // raised to 3.
    FTimer->setInterval(std::max(kShortestIntervalMs, static_cast<int>(time / FSpeedup)));
    return true;
}

bool TkdGif::LoadFromStream(std::span<const std::uint8_t> stream) {
    TGifReader reader;
    TGifFrameList frames;
    reader.Read(stream, frames);
    // No unreadable-file branch and no interval change: the previous interval stays.
    showFrames(std::move(frames));
    return hasLoaded(reader);
}

void TkdGif::showFrames(TGifFrameList frames) {
    FGifFrameList = std::move(frames);
    // Resetting the composer drops the screen built from the old frames and any mirroring.
    m_fullFrames.reset();
    FScreenWidth = FGifFrameList.screenWidth;
    FScreenHeight = FGifFrameList.screenHeight;
    FActiveFrameIndex = 0;
    // adjustSize runs after the screen size is updated, so AutoSize sees the new preferredSize.
    adjustSize();
    repaint();
}

// A stream that ends early still plays the images read whole; only no image at all is a failure.
bool TkdGif::hasLoaded(const TGifReader& reader) {
    if (!FGifFrameList.empty())
        m_loadFailure.clear();
    else
        m_loadFailure = reader.failure().empty() ? "the GIF holds no image" : reader.failure();
    return !FGifFrameList.empty();
}

void TkdGif::SetIsPlay(bool play) {
    if (play)
        Play();
    else
        Pause();
}

void TkdGif::Play() {
    // Already running: nothing happens, not even a repaint.
    if (FTimer->isEnabled())
        return;
    repaint();
    FTimer->setEnabled(true);
}

void TkdGif::Pause() {
    FTimer->setEnabled(false);
}

void TkdGif::stop() {
    Pause();
    FActiveFrameIndex = 0;
}

void TkdGif::SetSpeedup(float value) {
    if (value == FSpeedup)
        return;
    // Every comparison with NaN is false, so NaN, 0 and negatives all become 0.001.
    FSpeedup = value > kSlowestSpeedup ? value : kSlowestSpeedup; // NaN too
}

void TkdGif::SetActiveFrameIndex(int value) {
    if (value == FActiveFrameIndex)
        return;
    if (value >= 0 && value < frameCount()) {
        FActiveFrameIndex = value;
    } else {
        // -1 with interval 0 makes the next tick go to frame 0 at once.
        FActiveFrameIndex = -1;
        FTimer->setInterval(0);
    }
    repaint();
}

const kit::Bitmap& TkdGif::activeFrame() {
    if (!FGifFrameList.empty())
        FActiveFrameIndex = std::clamp(FActiveFrameIndex, 0, frameCount() - 1);
    return m_fullFrames.Frame(FActiveFrameIndex);
}

void TkdGif::FlipHorz() {
    m_fullFrames.FlipHorz();
    repaint();
}

// The next frame, after the last the first: the animation loops until paused.
void TkdGif::TimerProc() {
    // With no frames the timer stops itself instead of ticking forever.
    if (FGifFrameList.empty()) {
        FTimer->setEnabled(false);
        return;
    }
    const int next = FActiveFrameIndex + 1;
    // From the last index, count - 1, next is count and wraps to 0; from -1 it becomes 0.
    SetActiveFrameIndex(next >= 0 && next < frameCount() ? next : 0);
}

kit::SizeF TkdGif::preferredSize() const {
    // With nothing to measure, the current size is kept.
    if (FGifFrameList.empty() || FScreenWidth == 0 || FScreenHeight == 0)
        return size();
    return {static_cast<float>(FScreenWidth), static_cast<float>(FScreenHeight)};
}

// Only the frame: neither the picture painting of the image element nor its shape.
void TkdGif::paint(kit::Canvas& canvas) {
    if (FGifFrameList.empty())
        return;
    const kit::Bitmap& frame = activeFrame();
    const kit::RectF whole{0, 0, static_cast<float>(frame.width()), static_cast<float>(frame.height())};
    // The whole composed frame goes into localRect with nearest sampling and the element's paint
    // opacity.
    canvas.drawBitmap(frame, whole, localRect(), GetPaintOpacity(), kit::Sampling::Nearest);
}

} // namespace uKdGif
