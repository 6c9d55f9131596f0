// The frame animation element: one frame at a time out of a strip picture cut into equal frames,
// or out of a "|"-separated list of picture files, stepped on a light timer and drawn as the
// picture element draws its picture; and its variant that faces left or right for elements that
// move. Every picture may be stored enciphered (KAESPicture.h).
#pragma once

#include "scene/elements/uKDImage.h"
#include "scene/runtime/KTimer.h"
#include "scene/runtime/SceneRuntime.h"

#include "kit/gfx/Bitmap.h"
#include "kit/time/Timer.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace uKdAnimateImage {

// Where the frames come from: one strip picture, or a list of picture files.
enum class TSrcStyle { kpsSingleSerial, kpsMultiFilesList };
inline constexpr std::string_view kSrcStyleNames[] = {"kpsSingleSerial", "kpsMultiFilesList"};
constexpr std::span<const std::string_view> enumNames(TSrcStyle) { return kSrcStyleNames; }

// How a strip is cut: frames side by side, left to right, or one above the other.
enum class TvxDirection { kdHorz, kdVert };
inline constexpr std::string_view kDirectionNames[] = {"kdHorz", "kdVert"};
constexpr std::span<const std::string_view> enumNames(TvxDirection) { return kDirectionNames; }

// Frames are rebuilt from Src when Src, Style or FrameCount change; the frame timer keeps running
// (or not) across a rebuild. Play starts and stops the frame timer, which steps the frame index
// every Interval milliseconds while there are at least two frames, the first one not empty.
// A pass ends past the last frame (the first when playing backwards); with LoopCount L above 0
// playing stops on that frame after L passes, with 0 it goes on until stopped. Setting Visible,
// to either value, stops playing; Play true shows a hidden element.
class TkdAnimateImage : public uKDImage::TkdImage {
public:
    static constexpr int kMinInterval = 10;
    static constexpr int kDefaultInterval = 50;

    // runtime outlives the element; owner as for every element (TKdRectangle).
    explicit TkdAnimateImage(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // Trimmed. A value with "|" makes Style a file list (never undone here). The same value,
    // ignoring case, changes nothing unless IsAlwaysReload is set; another one rebuilds the frames
    // from frame 0. False when a picture file that is there could not be loaded (srcRefusal).
    bool SetSrc(std::string_view value) override;

    TSrcStyle Style() const { return m_style; }
    void SetStyle(TSrcStyle style);
    // Takes effect at the next rebuild.
    TvxDirection Direction() const { return m_direction; }
    void SetDirection(TvxDirection direction);
    // The frames a strip is cut into, at least 1; ignored for a file list, where it is the number
    // of files loaded.
    int FrameCount() const { return m_frameCount; }
    void SetFrameCount(int count);
    // Clamped into 0..FrameCount-1.
    int FrameIndex() const { return m_frameIndex; }
    void SetFrameIndex(int index);
    // 0: endless; negative values become 0.
    int LoopCount() const { return m_loopCount; }
    void SetLoopCount(int count);
    bool Play() const { return m_frameTimer.isEnabled(); }
    void SetPlay(bool play);
    void Pause() { SetPlay(false); }
    // Pause, then back to frame 0.
    void Stop();
    // Milliseconds a frame, at least kMinInterval.
    int Interval() const { return m_frameTimer.interval(); }
    void SetInterval(int ms);
    // For the scene layer, which stores the frames with the scene; nothing here.
    bool BitmapStored() const { return m_bitmapStored; }
    void SetBitmapStored(bool stored) { m_bitmapStored = stored; }
    // Hide when the loops end or playing stops.
    bool HideOnFinish() const { return m_hideOnFinish; }
    void SetHideOnFinish(bool hide) { m_hideOnFinish = hide; }
    // Play backwards.
    bool Inverse() const { return m_inverse; }
    void SetInverse(bool inverse) { m_inverse = inverse; }
    // Reverse Inverse at the end of every pass.
    bool InverseOnFinish() const { return m_inverseOnFinish; }
    void SetInverseOnFinish(bool inverse) { m_inverseOnFinish = inverse; }
    // The children are not drawn while playing.
    bool HideChildrenWhenPlaying() const { return m_hideChildrenWhenPlaying; }
    void SetHideChildrenWhenPlaying(bool hide);
    // With AutoSize the element is the first frame's size times Zoom.
    float Zoom() const { return m_zoom; }
    void SetZoom(float zoom);

    // Control's, and playing stops whatever the value.
    void setVisible(bool visible);

    // Mirrors every frame in place; a second call restores them.
    void FlipHorz();
    // One step now, as the frame timer takes it.
    void UpdateFrames();
    // Plays at aInterval for aMs milliseconds, then at the interval before; a call while an
    // earlier one lasts starts the time again and keeps the interval to go back to.
    void ChangeSpeedWhile(int aInterval, int aMs);

    const std::vector<kit::Bitmap>& Frames() const { return m_frames; }
    kit::SizeF preferredSize() const override;

    // At every step, before the index moves; a handler may free the element.
    Handler OnFrameChanged;
    // When the loops have ended; a handler may free the element.
    Handler OnFinish;

protected:
    // One step: the index moves on and a pass that ends starts the next or stops playing.
    virtual void DoUpdateFrames();
    // At least two frames, the first one not empty, and a Src.
    virtual bool GetCanAnimate() const;
    // The picture file, plain or enciphered; an empty bitmap when neither (refusal says why).
    kit::Bitmap DoLoadPng(const std::string& fileName, std::string& refusal) const;

    const kit::Bitmap* GetPaintBmp() const override;
    bool paintsChildren() const override;
    void shownChanged() override;

private:
    void RecreateBmplist();
    void LoadStrip(std::string& refusal);
    void LoadFileList(std::string& refusal);
    // A pass has ended; true when the loops are done and playing has stopped.
    bool EndPass();
    int ClampedIndex(int index) const;
    void RestoreInterval();

    TSrcStyle m_style = TSrcStyle::kpsSingleSerial;
    TvxDirection m_direction = TvxDirection::kdHorz;
    int m_frameCount = 1;
    int m_frameIndex = 0;
    int m_loopCount = 0;
    int m_loopIndex = 0; // passes completed since playing started
    bool m_bitmapStored = false;
    bool m_hideOnFinish = false;
    bool m_inverse = false;
    bool m_inverseOnFinish = false;
    bool m_hideChildrenWhenPlaying = false;
    float m_zoom = 1;
    bool m_shownVisible = true; // Visible as last seen, to tell own changes from an ancestor's
    std::vector<kit::Bitmap> m_frames;
    KTimer::TKTimer m_frameTimer;
    // ChangeSpeedWhile's: counts its whole time from the call (a light timer would fire at once).
    kit::Timer m_speedTimer;
    int m_intervalToRestore = kDefaultInterval;
};

// Faces left or right: moving left mirrors the frames (or, without IsFlipRightToLeft, shows the
// frames of SrcLeft), moving right after that mirrors them back.
class TKdMoveAnimateImage : public TkdAnimateImage {
public:
    explicit TKdMoveAnimateImage(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool IsFlipRightToLeft() const { return m_isFlipRightToLeft; }
    void SetIsFlipRightToLeft(bool flip) { m_isFlipRightToLeft = flip; }
    const std::string& SrcRight() const { return m_srcRight; }
    void SetSrcRight(std::string_view src) { m_srcRight = src; }
    const std::string& SrcLeft() const { return m_srcLeft; }
    void SetSrcLeft(std::string_view src) { m_srcLeft = src; }

    // Acts on every call, also when already facing left: twice in a row mirrors twice.
    void BeginMoveToLeft();
    // Mirrors the frames when the last move was to the left.
    void BeginMoveToRight();
    // A horizontal strip of FrameCount frames with every frame mirrored and their order kept.
    void FlipBitmap(kit::Bitmap& bitmap) const;

    bool isMovedToLeft = false;

private:
    bool m_isFlipRightToLeft = true;
    std::string m_srcRight;
    std::string m_srcLeft;
};

} // namespace uKdAnimateImage
