// The animated-GIF element: a GIF file's frames played on a light timer, each shown stretched over
// the element. Frames are composed as they are shown (uKdGifFrames.h), so playing costs what the
// images' rectangles change, and memory holds a byte for each kept pixel and one full frame.
#pragma once

#include "scene/elements/uKDImage.h"
#include "scene/elements/uKdGifFrames.h"
#include "scene/elements/uKdGifReader.h"
#include "scene/runtime/KTimer.h"
#include "scene/runtime/SceneRuntime.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace uKdGif {

// The timer runs only between Play and Pause (or stop); a load does not start it. Every frame is
// shown for the same interval, taken from the first frame's delay at each LoadFromFile.
class TkdGif : public uKDImage::TkdImage {
public:
    // The interval for a first frame without a delay, and the shortest one, in milliseconds.
    static constexpr int kDefaultFrameTimeMs = 100;
    static constexpr int kShortestIntervalMs = 3;
    static constexpr float kSlowestSpeedup = 0.001f;

    // runtime: outlives the element; its light timers play the frames.
    explicit TkdGif(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);
    ~TkdGif() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // A path other than Src (ignoring case) loads its file, and so does any path while
    // IsAlwaysReload is set; a blank one shows nothing. False when the file gives no frame:
    // srcRefusal() says why. A file that cannot be read leaves the frames shown before.
    bool SetSrc(std::string_view value) override;

    // Replace the frames by the file's (or the stream's) and show frame 0; false, with the reason in
    // loadFailure(), when they give none. A file that cannot be read changes nothing. Only
    // LoadFromFile sets the interval: truncate(first frame's delay / Speedup), 100 ms for no
    // delay, at least 3 ms.
    bool LoadFromFile(const std::string& fileName);
    bool LoadFromStream(std::span<const std::uint8_t> stream);
    const std::string& loadFailure() const { return m_loadFailure; }

    bool IsPlay() const { return FTimer->isEnabled(); }
    void SetIsPlay(bool play);
    void Play();  // repaints and starts the timer, unless it runs
    void Pause(); // stops the timer
    void stop();  // Pause, and frame 0 is shown at the next repaint

    // At least kSlowestSpeedup (NaN too); takes effect at the next LoadFromFile.
    float Speedup() const { return FSpeedup; }
    void SetSpeedup(float value);

    // -1 once set outside 0..count-1, which also sets the interval to 0 (a frame each tick of the
    // shared timer); painting takes it back into the range.
    int ActiveFrameIndex() const { return FActiveFrameIndex; }
    void SetActiveFrameIndex(int value);
    int frameCount() const { return static_cast<int>(FGifFrameList.size()); }
    const TGifFrameList& frames() const { return FGifFrameList; }
    // The full frame at the active index (composed now if need be); an empty bitmap without frames.
    const kit::Bitmap& activeFrame();

    std::uint32_t ScreenWidth() const { return FScreenWidth; }
    std::uint32_t ScreenHeight() const { return FScreenHeight; }
    // Milliseconds between frames.
    int interval() const { return FTimer->interval(); }

    // Mirrors every frame; a second call restores them. A load shows its frames unmirrored.
    void FlipHorz();
    bool isFlipped() const { return m_fullFrames.isFlipped(); }

    // With AutoSize: the logical screen's size while there are frames.
    kit::SizeF preferredSize() const override;

protected:
    // The active frame stretched over the element, unsmoothed.
    void paint(kit::Canvas& canvas) override;

private:
    void TimerProc();
    // Replaces the frames and shows frame 0, unmirrored.
    void showFrames(TGifFrameList frames);
    // Whether the frames just shown are any; loadFailure says why not.
    bool hasLoaded(const TGifReader& reader);

    TGifFrameList FGifFrameList;
    TGifFullFrames m_fullFrames{FGifFrameList};
    std::unique_ptr<KTimer::TKTimer> FTimer;
    int FActiveFrameIndex = 0;
    float FSpeedup = 1.0f;
    std::uint32_t FScreenWidth = 0;
    std::uint32_t FScreenHeight = 0;
    std::string m_loadFailure;
};

} // namespace uKdGif
