/*
 * Tests the animated image element and its moving variant against a temporary theme folder, a fake
 * host that resolves file names in it, and a manual runtime whose clock moves only when rt.advance
 * is called. Pictures come from MarkedCodec, which turns the text "W,H" into a W by H bitmap whose
 * pixel (x, y) is Mark(x, y), so the top-left pixel of any frame tells where in the strip it was
 * cut. Each test builds its element through make(), which attaches the codec before any SetSrc,
 * since loading a source decodes it at once. The tests cover cutting, file lists, timing, loops,
 * range limits, visibility, painting, sizing, handlers, scene properties and mirroring.
 */
#include "scene/elements/uKdAnimateImage.h"

#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/FileIO.h"
#include "shared/KRtti.h"
#include "tests/scene/elements/FakeSceneHost.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/TestData.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

using uKdAnimateImage::TkdAnimateImage;
using uKdAnimateImage::TKdMoveAnimateImage;
using uKdAnimateImage::TSrcStyle;
using uKdAnimateImage::TvxDirection;

namespace {

// Pixel (x, y) of a picture as this codec makes it, so a frame tells where it was cut from.
constexpr std::uint32_t Mark(int x, int y) {
    // Full alpha plus y * 1000 + x in the low bits, so Mark(3, 2) is 0xFF000000 | 2003; values
    // stay distinct while x is below 1000, and an opaque pixel reads back the same premultiplied.
    return 0xFF000000u | static_cast<std::uint32_t>(y * 1000 + x);
}

// Pictures "W,H" of opaque pixels Mark(x, y); anything else is no picture.
class MarkedCodec final : public kit::ImageCodec {
public:
    kit::DecodedImage decode(std::span<const std::uint8_t> bytes) const override {
        // The bytes are read as text, so a written file or a literal like "8,2" decodes the same
        // way.
        const std::string text(bytes.begin(), bytes.end());
        int width = 0, height = 0;
        const char* end = text.data() + text.size();
        // Width digits, one comma, then height digits that must run to the end, both above zero:
        // "400,100" passes, while "not a picture" fails at the first digit and "8,2x" fails
        // because the height stops short.
        const auto w = std::from_chars(text.data(), end, width);
        if (w.ec != std::errc{} || w.ptr == end || *w.ptr != ',' ||
            std::from_chars(w.ptr + 1, end, height).ptr != end || width <= 0 || height <= 0)
            return {std::nullopt, "not a picture"};
        // Every pixel is set, so any cut frame carries the strip coordinates of all its pixels.
        kit::Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.setPremulPixel(x, y, Mark(x, y));
        return {std::move(bitmap), {}};
    }
    // Encoding returns an empty result and refusedStart refuses nothing; these tests only decode.
    kit::EncodedImage encode(const kit::Bitmap&, kit::ImageFormat, int) const override { return {}; }
    std::optional<std::string> refusedStart(std::span<const std::uint8_t>) const override { return std::nullopt; }
};

// Where a frame was cut from: the strip's pixel at its top left.
std::uint32_t Origin(const kit::Bitmap& frame) {
    // The frame's pixel (0, 0) is the strip pixel where the cut began, e.g. Mark(300, 0) for the
    // fourth of four 100-wide frames.
    return frame.premulPixel(0, 0);
}

// A theme folder of pictures, a host resolving paths against it, and a manual clock.
struct AnimateTest : ::testing::Test {
    TempFolder folder;
    // The folder path with its separator, so theme + name is a full file path, as the refusal text
    // of a broken file shows.
    std::string theme = folder / "";
    // The host gets the theme so the element can resolve bare names such as "strip.png".
    scenetest::FakeSceneHost host{theme};
    MarkedCodec codec;
    // Timers of every element made here run on this clock, so time passes only through rt.advance.
    scene::ManualSceneRuntime rt;

    void write(const std::string& name, std::string_view content) {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(theme + name, content));
    }
    template <class T = TkdAnimateImage> std::unique_ptr<T> make() {
        // T may be the moving variant; both take the runtime and host.
        auto anim = std::make_unique<T>(rt.runtime(), &host);
        // Set before SetSrc so the first load decodes with MarkedCodec.
        anim->setImageCodec(&codec);
        return anim;
    }
    // A 400 x 100 strip of four frames, ready to play.
    std::unique_ptr<TkdAnimateImage> strip4() {
        write("strip.png", "400,100");
        auto anim = make();
        // The frame count comes first so the single cut made by SetSrc yields four 100 x 100
        // frames.
        anim->SetFrameCount(4);
        anim->SetSrc("strip.png");
        return anim;
    }
};

// Defaults: one frame, 50 ms interval, endless loops, zoom 1, not playing, and no frames before a
// source is set.
TEST_F(AnimateTest, StartsAsTheSceneFilesExpect) {
    const auto anim = make();
    EXPECT_EQ(anim->Style(), TSrcStyle::kpsSingleSerial);
    EXPECT_EQ(anim->Direction(), TvxDirection::kdHorz);
    EXPECT_EQ(anim->FrameCount(), 1);
    EXPECT_EQ(anim->Interval(), 50);
    EXPECT_EQ(anim->LoopCount(), 0);
    EXPECT_EQ(anim->Zoom(), 1.0f);
    EXPECT_FALSE(anim->Play());
    EXPECT_TRUE(anim->isHighSpeed());
    EXPECT_TRUE(anim->Frames().empty());
}

// Each case cuts at width / count or height / count with integer division: 400 / 4 is 100 with the
// last frame at x 300, 400 / 3 is 133 at x 266, and one vertical frame is the whole strip.
TEST_F(AnimateTest, AStripIsCutIntoEqualFramesFromTheLeftOrTheTop) {
    write("wide.png", "400,100");
    write("tall.png", "100,400");
    const struct {
        const char* file;
        int count;
        TvxDirection direction;
        int width, height;            // of each frame
        std::uint32_t lastFrameOrigin; // where the last frame starts in the strip
    } cases[] = {
        {"wide.png", 4, TvxDirection::kdHorz, 100, 100, Mark(300, 0)},
        // 133 wide: the strip's last column is not used.
        {"wide.png", 3, TvxDirection::kdHorz, 133, 100, Mark(266, 0)},
        {"tall.png", 4, TvxDirection::kdVert, 100, 100, Mark(0, 300)},
        {"wide.png", 1, TvxDirection::kdVert, 400, 100, Mark(0, 0)},
        // More frames than the strip has pixels: no frames, rather than a billion empty ones.
        {"wide.png", 1000000000, TvxDirection::kdHorz, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto anim = make();
        anim->SetDirection(c.direction);
        anim->SetFrameCount(c.count);
        anim->SetSrc(c.file);
        // A width of 0 marks the case that expects no frames at all.
        if (c.width == 0) {
            EXPECT_TRUE(anim->Frames().empty()) << c.count;
            continue;
        }
        // A fatal check, so a wrong count stops before the front and back frames are read.
        ASSERT_EQ(anim->Frames().size(), static_cast<std::size_t>(c.count)) << c.file << " by " << c.count;
        for (const kit::Bitmap& frame : anim->Frames()) {
            EXPECT_EQ(frame.width(), c.width);
            EXPECT_EQ(frame.height(), c.height);
        }
        EXPECT_EQ(Origin(anim->Frames().front()), Mark(0, 0));
        EXPECT_EQ(Origin(anim->Frames().back()), c.lastFrameOrigin) << c.file << " by " << c.count;
    }
}

// The strip is cut horizontally at load; the direction change shows only when SetFrameCount cuts
// again, giving 400 x (100 / 2) = 400 x 50 frames, the second starting at y 50.
TEST_F(AnimateTest, DirectionTakesEffectAtTheNextCutOnly) {
    auto anim = strip4();
    anim->SetDirection(TvxDirection::kdVert);
    ASSERT_EQ(anim->Frames().size(), 4u);
    EXPECT_EQ(anim->Frames()[1].width(), 100); // still cut side by side
    anim->SetFrameCount(2);
    ASSERT_EQ(anim->Frames().size(), 2u);
    EXPECT_EQ(anim->Frames()[1].width(), 400);
    EXPECT_EQ(anim->Frames()[1].height(), 50);
    EXPECT_EQ(Origin(anim->Frames()[1]), Mark(0, 50));
}

TEST_F(AnimateTest, AFileListLoadsTheFilesThatExistAndStaysAList) {
    write("a.png", "10,20");
    write("b.png", "30,40");
    write("broken.png", "not a picture");
    auto anim = make();
    anim->SetDirection(TvxDirection::kdVert);
    // Spaces around the list are trimmed, the list forces horizontal direction and the list style,
    // and the missing file is dropped, leaving two frames.
    EXPECT_TRUE(anim->SetSrc(" a.png|b.png|missing.png "));
    EXPECT_EQ(anim->Src(), "a.png|b.png|missing.png");
    EXPECT_EQ(anim->Style(), TSrcStyle::kpsMultiFilesList);
    EXPECT_EQ(anim->Direction(), TvxDirection::kdHorz);
    EXPECT_EQ(anim->FrameCount(), 2);
    ASSERT_EQ(anim->Frames().size(), 2u);
    EXPECT_EQ(anim->Frames()[1].width(), 30);
    // With a list the frame count follows the loaded files, so the set value is overruled.
    anim->SetFrameCount(5); // the list decides
    EXPECT_EQ(anim->FrameCount(), 2);

    // A file that is there but no picture keeps its place, empty, and says why.
    EXPECT_FALSE(anim->SetSrc("a.png|broken.png|b.png"));
    // Three frames although one failed: the broken file keeps index 1 as an empty bitmap, SetSrc
    // returns false, and srcRefusal joins the full path with the codec's message.
    EXPECT_EQ(anim->FrameCount(), 3);
    EXPECT_TRUE(anim->Frames()[1].isEmpty());
    EXPECT_EQ(anim->srcRefusal(), theme + "broken.png: not a picture");

    EXPECT_TRUE(anim->SetSrc("b.png"));
    // A single name after a list keeps the list style and gives one frame.
    EXPECT_EQ(anim->Style(), TSrcStyle::kpsMultiFilesList);
    EXPECT_EQ(anim->FrameCount(), 1);
    anim->SetPlay(true);
    // 500 ms would be many steps for a longer list.
    rt.advance(500);
    EXPECT_EQ(anim->FrameIndex(), 0); // one frame does not animate
}

TEST_F(AnimateTest, AnEncipheredStripLoadsAsAPlainOne) {
    // The frames match those of the plain "400,100" strip, so the element must turn these stored
    // bytes back into the text the codec reads before decoding.
    const auto enciphered = FileIO::ReadBytes(TestDataFile("enciphered-strip.bin")); // "400,100"
    ASSERT_TRUE(enciphered);
    write("fish.png", *enciphered);
    auto anim = make();
    anim->SetFrameCount(4);
    EXPECT_TRUE(anim->SetSrc("fish.png"));
    ASSERT_EQ(anim->Frames().size(), 4u);
    EXPECT_EQ(anim->Frames()[3].width(), 100);
    EXPECT_EQ(Origin(anim->Frames()[3]), Mark(300, 0));
}

// The light timer fires at its first tick (10 ms) and then every Interval.
TEST_F(AnimateTest, FramesStepAtFixedTimesAndLoopBackToTheFirst) {
    // Worked times: steps at 10, 60, 110, 160 and 210 ms move the index 0 to 1, 2, 3, back to 0,
    // then 1; 9 and 59 ms fall just before a step.
    auto anim = strip4();
    std::vector<int> indexSeenByHandler;
    anim->OnFrameChanged = [&](kit::Control&) { indexSeenByHandler.push_back(anim->FrameIndex()); };
    anim->SetPlay(true);
    const struct {
        std::int64_t at;
        int index;
    } steps[] = {{9, 0}, {10, 1}, {59, 1}, {60, 2}, {110, 3}, {160, 0}, {210, 1}};
    std::int64_t now = 0;
    for (const auto& s : steps) {
        // The clock is advanced by the gap since the previous check, keeping the absolute times of
        // the table.
        rt.advance(s.at - now);
        now = s.at;
        EXPECT_EQ(anim->FrameIndex(), s.index) << "at " << s.at << " ms";
    }
    // Five steps fired the handler five times, each seeing the index it is leaving.
    EXPECT_EQ(indexSeenByHandler, (std::vector<int>{0, 1, 2, 3, 0})); // before the index moves
    // Pause keeps the current frame while the clock runs; Stop then returns to frame 0.
    anim->Pause();
    rt.advance(500);
    EXPECT_EQ(anim->FrameIndex(), 1);
    anim->Stop();
    EXPECT_EQ(anim->FrameIndex(), 0);
}

TEST_F(AnimateTest, LoopCountPlaysThatManyPassesAndStopsOnTheLastFrame) {
    // 2000 ms gives 40 steps, at 10 ms and then every 50 up to 1960; a loop count of -2 is held at
    // 0 and plays for ever like 0.
    const struct {
        int loopCount;
        bool hideOnFinish;
        int steps; // until playing stops; 4 a pass; -1: never
    } cases[] = {{0, false, -1}, {1, false, 4}, {2, true, 8}, {3, false, 12}, {-2, false, -1}};
    for (const auto& c : cases) {
        auto anim = strip4();
        anim->SetLoopCount(c.loopCount);
        anim->SetHideOnFinish(c.hideOnFinish);
        int steps = 0, finishes = 0;
        anim->OnFrameChanged = [&](kit::Control&) { ++steps; };
        anim->OnFinish = [&](kit::Control&) { ++finishes; };
        anim->SetPlay(true);
        // Steps are counted by OnFrameChanged, finishes by OnFinish, which must fire exactly once.
        rt.advance(50 * 40); // 40 steps
        if (c.steps < 0) {
            EXPECT_TRUE(anim->Play()) << c.loopCount;
            EXPECT_EQ(steps, 40) << c.loopCount;
            EXPECT_EQ(finishes, 0) << c.loopCount;
            continue;
        }
        EXPECT_FALSE(anim->Play()) << c.loopCount;
        EXPECT_EQ(steps, c.steps) << c.loopCount;
        EXPECT_EQ(finishes, 1) << c.loopCount;
        EXPECT_EQ(anim->FrameIndex(), 3) << c.loopCount;
        // Finishing hides the element only when hideOnFinish is set.
        EXPECT_EQ(anim->isVisible(), !c.hideOnFinish) << c.loopCount;
        // Played again, the passes are counted afresh.
        anim->SetPlay(true);
        EXPECT_EQ(anim->FrameIndex(), 0);
        steps = 0;
        rt.advance(50 * 40);
        EXPECT_EQ(steps, c.steps) << c.loopCount << ", played again";
    }
}

// Backwards from frame 3 wraps 0 to 3; with turning, each end shows twice and Inverse flips at
// every end, so after the third case's single pass it reads false and play has stopped.
TEST_F(AnimateTest, InversePlaysBackwardsAndInverseOnFinishTurnsAtEveryEnd) {
    const struct {
        bool inverse;
        bool inverseOnFinish;
        int loopCount;
        std::vector<int> indexes; // after each step; the start is below
        bool playing;
        bool inverseAfter;
    } cases[] = {
        // Back and forth for ever; each end frame shows twice, once as the end and once as the start.
        {false, true, 0, {1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2}, true, true},
        // Backwards from the last frame, round and round.
        {true, false, 0, {2, 1, 0, 3, 2, 1, 0, 3}, true, true},
        // One pass backwards stops on the first frame; the turn at the end still happens.
        {true, true, 1, {2, 1, 0, 0}, false, false},
    };
    for (const auto& c : cases) {
        auto anim = strip4();
        anim->SetInverse(c.inverse);
        anim->SetInverseOnFinish(c.inverseOnFinish);
        anim->SetLoopCount(c.loopCount);
        anim->SetPlay(true);
        // Playing backwards starts from the last frame, forwards from the first.
        EXPECT_EQ(anim->FrameIndex(), c.inverse ? 3 : 0);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.indexes.size(); ++i) {
            // One step at a time without the clock, so the table lists every index in order.
            anim->UpdateFrames();
            seen.push_back(anim->FrameIndex());
        }
        EXPECT_EQ(seen, c.indexes);
        EXPECT_EQ(anim->Play(), c.playing);
        EXPECT_EQ(anim->Inverse(), c.inverseAfter);
    }
}

// From the frame where a pass would end (3 going forwards, 0 going backwards) play restarts at the
// opposite end; from any other frame it continues where it is.
TEST_F(AnimateTest, PlayRestartsFromTheEndItWouldStopAt) {
    const struct {
        bool inverse;
        int index;
        int startsAt;
    } cases[] = {{false, 3, 0}, {false, 2, 2}, {true, 0, 3}, {true, 2, 2}};
    for (const auto& c : cases) {
        auto anim = strip4();
        anim->SetInverse(c.inverse);
        anim->SetFrameIndex(c.index);
        anim->SetPlay(true);
        EXPECT_EQ(anim->FrameIndex(), c.startsAt) << c.inverse << " from " << c.index;
    }
}

// Intervals below 10 become 10, the frame index is held to 0..3 for four frames, a negative loop
// count becomes 0, a frame count below 1 becomes 1, and the index returns to 0.
TEST_F(AnimateTest, SettersKeepTheirValuesInRange) {
    auto anim = strip4();
    const struct {
        int set;
        int interval;
    } intervals[] = {{5, 10}, {0, 10}, {-3, 10}, {10, 10}, {200, 200}};
    for (const auto& c : intervals) {
        anim->SetInterval(c.set);
        EXPECT_EQ(anim->Interval(), c.interval) << c.set;
    }
    for (const auto& [set, index] : std::vector<std::pair<int, int>>{{-1, 0}, {2, 2}, {9, 3}}) {
        anim->SetFrameIndex(set);
        EXPECT_EQ(anim->FrameIndex(), index) << set;
    }
    anim->SetLoopCount(-4);
    EXPECT_EQ(anim->LoopCount(), 0);
    anim->SetFrameCount(-2);
    EXPECT_EQ(anim->FrameCount(), 1);
    EXPECT_EQ(anim->FrameIndex(), 0);
}

TEST_F(AnimateTest, AnIntervalChangeKeepsAPlayingAnimationPlaying) {
    auto anim = strip4();
    anim->SetPlay(true);
    // The first step comes at 10 ms, moving to frame 1.
    rt.advance(10);
    ASSERT_EQ(anim->FrameIndex(), 1);
    // The new interval restarts the timer while play goes on, so the next step waits the full 200
    // ms.
    anim->SetInterval(200);
    EXPECT_TRUE(anim->Play());
    rt.advance(190);
    EXPECT_EQ(anim->FrameIndex(), 1);
    rt.advance(10); // 200 ms after the last step
    EXPECT_EQ(anim->FrameIndex(), 2);
    anim->Pause();
    // A paused element stays paused when its interval changes.
    anim->SetInterval(20);
    EXPECT_FALSE(anim->Play());
}

TEST_F(AnimateTest, SettingVisibleStopsPlayingAndPlayShowsAHiddenElement) {
    auto anim = strip4();
    anim->SetPlay(true);
    // Any call to setVisible stops play, even one that changes nothing.
    anim->setVisible(true); // already visible: still stops
    EXPECT_FALSE(anim->Play());

    anim->setVisible(false);
    // SetPlay shows a hidden element before it starts.
    anim->SetPlay(true);
    EXPECT_TRUE(anim->isVisible());
    EXPECT_TRUE(anim->Play());
    rt.advance(10);
    EXPECT_EQ(anim->FrameIndex(), 1);

    // By name, as a scene action sets it, and hidden as any control is.
    ASSERT_TRUE(KRtti::KSetPropValue(anim.get(), "Visible", true));
    EXPECT_FALSE(anim->Play());
    anim->SetPlay(true);
    // Hiding through the base control also stops play.
    static_cast<kit::Control&>(*anim).setVisible(false);
    EXPECT_FALSE(anim->Play());

    // Stopping hides an element that hides when it finishes.
    anim->SetHideOnFinish(true);
    anim->SetPlay(true);
    // With hideOnFinish set, Stop hides the element as well as rewinding it to frame 0.
    anim->Stop();
    EXPECT_FALSE(anim->isVisible());
    EXPECT_EQ(anim->FrameIndex(), 0);
}

TEST_F(AnimateTest, ChangeSpeedWhileGoesBackToTheIntervalBeforeTheFirstCall) {
    auto anim = strip4();
    anim->SetPlay(true);
    // The first call saves the 50 ms interval in force and uses 20 for 1000 ms.
    anim->ChangeSpeedWhile(20, 1000);
    EXPECT_EQ(anim->Interval(), 20);
    rt.advance(500);
    EXPECT_EQ(anim->Interval(), 20);
    // A second call at 500 ms switches to 30 and restarts the 1000 ms, so it ends at 1500, not
    // 1000, and goes back to the saved 50 rather than 20.
    anim->ChangeSpeedWhile(30, 1000); // while the first lasts: its time starts again
    EXPECT_EQ(anim->Interval(), 30);
    rt.advance(990);
    EXPECT_EQ(anim->Interval(), 30);
    rt.advance(20);
    EXPECT_EQ(anim->Interval(), 50);
    EXPECT_TRUE(anim->Play());

    // Once the earlier change is over, a new call saves the interval of now, 50, and goes back to
    // it after 300 ms.
    anim->ChangeSpeedWhile(100, 300); // over: a later call goes back to the interval of now
    rt.advance(310);
    EXPECT_EQ(anim->Interval(), 50);
}

// The frame shown is drawn as the picture element draws its picture; the children are left out
// while playing when asked.
TEST_F(AnimateTest, PaintsTheCurrentFrameAndHidesChildrenWhilePlayingWhenAsked) {
    auto anim = strip4();
    anim->setBounds(0, 0, 100, 100);
    auto& child = anim->add(std::make_unique<uKDImage::TkdImage>());
    child.setBitmap(kit::Bitmap(5, 5));
    child.setBounds(0, 0, 5, 5);
    // Records which bitmaps a paint draws; pointers are compared, so the frame drawn must be the
    // stored frame itself.
    const auto drawnBitmaps = [&] {
        kit::FakeTextMetrics metrics;
        kit::RecordingCanvas canvas(metrics);
        anim->paintTree(canvas);
        std::vector<const kit::Bitmap*> drawn;
        for (const kit::DrawCall& call : canvas.calls())
            if (call.op == kit::DrawOp::DrawBitmap)
                drawn.push_back(call.bitmap);
        return drawn;
    };
    anim->SetFrameIndex(2);
    // Frame 2 is drawn first, then the child's bitmap above it.
    EXPECT_EQ(drawnBitmaps(), (std::vector<const kit::Bitmap*>{&anim->Frames()[2], &child.bitmap()}));

    anim->SetHideChildrenWhenPlaying(true);
    anim->SetPlay(true);
    // While playing with the option set, only the frame is drawn; paused, the child comes back.
    EXPECT_EQ(drawnBitmaps(), (std::vector<const kit::Bitmap*>{&anim->Frames()[2]}));
    anim->Pause();
    EXPECT_EQ(drawnBitmaps().size(), 2u);

    // An empty source leaves no frames, so only the child is drawn.
    anim->SetSrc("");
    EXPECT_EQ(drawnBitmaps(), (std::vector<const kit::Bitmap*>{&child.bitmap()}));
}

// The size is taken from the first frame times zoom, keeping the left and top: 100 x 100 gives
// right 107, zoom 1.5 gives 150 x 150, and two frames of 200 x 100 give 300 x 150.
TEST_F(AnimateTest, AutoSizeIsTheFirstFrameTimesZoomInPlace) {
    auto anim = strip4();
    anim->setBounds(7, 9, 10, 10);
    anim->setAutoSize(true);
    EXPECT_EQ(anim->boundsRect(), (kit::RectF{7, 9, 107, 109}));
    anim->SetZoom(1.5f);
    EXPECT_EQ(anim->boundsRect(), (kit::RectF{7, 9, 157, 159}));
    anim->SetFrameCount(2);
    EXPECT_EQ(anim->boundsRect(), (kit::RectF{7, 9, 307, 159}));
    // A missing file leaves no frames, and the last size is kept.
    anim->SetSrc("missing.png"); // no frames: the size stays
    EXPECT_EQ(anim->boundsRect(), (kit::RectF{7, 9, 307, 159}));
}

// The handler destroys the element from inside its own callback; the test passes if play returns
// without touching it, and the pointer is empty.
TEST_F(AnimateTest, AHandlerMayFreeTheElement) {
    for (const bool inFinish : {false, true}) {
        auto anim = strip4();
        anim->SetLoopCount(1);
        anim->SetHideOnFinish(true);
        auto& handler = inFinish ? anim->OnFinish : anim->OnFrameChanged;
        handler = [&](kit::Control&) { anim.reset(); };
        anim->SetPlay(true);
        // One pass ends by 160 ms, so 1000 ms is enough for both the frame-change and the finish
        // handler to run.
        rt.advance(1000);
        EXPECT_FALSE(anim) << inFinish;
    }
}

TEST_F(AnimateTest, ASceneFileMakesItAndSetsItsPropertiesByName) {
    write("strip.png", "400,100");
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    // The element is built by type name through the registry, as a scene file would build it.
    auto made = types.create("AnimateImage", rt.runtime(), &host);
    auto* anim = dynamic_cast<TkdAnimateImage*>(made.get());
    ASSERT_TRUE(anim);
    anim->setImageCodec(&codec);
    using kit::meta::Value;
    // Direction and FrameCount come before Src, so the one cut uses them: the string "1" selects
    // vertical, giving two 400 x 50 frames.
    const std::pair<const char*, Value> properties[] = {
        {"Direction", std::string("1")}, {"FrameCount", std::int64_t{2}}, {"Src", std::string("strip.png")},
        {"Interval", std::int64_t{5}},        {"LoopCount", std::int64_t{3}},  {"Zoom", 2.0},
        {"Play", true},
    };
    for (const auto& [name, value] : properties)
        EXPECT_TRUE(KRtti::KSetPropValue(anim, name, value)) << name;
    EXPECT_EQ(anim->Frames().size(), 2u);
    EXPECT_EQ(anim->Frames()[0].height(), 50);
    // The interval 5 set by name is still held to the minimum of 10.
    EXPECT_EQ(anim->Interval(), 10);
    EXPECT_EQ(anim->LoopCount(), 3);
    EXPECT_TRUE(anim->Play());
    EXPECT_EQ(KRtti::KGetPropValue(anim, "Style"), Value{std::int64_t{0}});
}

// ---- TKdMoveAnimateImage

TEST_F(AnimateTest, MovingLeftAndRightTurnsTheFrames) {
    // An 8 x 2 strip in two frames: frame 0 holds columns 0..3 and frame 1 columns 4..7.
    write("right.png", "8,2");
    enum Move { L, R };
    const struct {
        std::vector<Move> moves;
        bool mirrored;
    } cases[] = {
        {{L}, true}, {{L, L}, false}, {{L, R}, false}, {{R}, false}, {{L, R, R}, false}, {{L, R, L}, true},
    };
    for (const auto& c : cases) {
        auto anim = make<TKdMoveAnimateImage>();
        // Flipping to move left is on by default, so one picture serves both directions.
        EXPECT_TRUE(anim->IsFlipRightToLeft());
        anim->SetFrameCount(2);
        anim->SetSrc("right.png");
        for (const Move m : c.moves)
            m == L ? anim->BeginMoveToLeft() : anim->BeginMoveToRight();
        // The flag follows the last move, while the table records when the frames end up mirrored
        // for each sequence of moves.
        EXPECT_EQ(anim->isMovedToLeft, c.moves.back() == L);
        // Frame 1 holds columns 4..7; mirrored, it starts with column 7.
        EXPECT_EQ(Origin(anim->Frames()[1]), c.mirrored ? Mark(7, 0) : Mark(4, 0)) << c.moves.size();
    }
}

TEST_F(AnimateTest, WithoutFlippingMovingLeftShowsSrcLeftAndMovingRightMirrorsIt) {
    write("right.png", "8,2");
    write("left.png", "6,2");
    auto anim = make<TKdMoveAnimateImage>();
    // With flipping off, a move to the left loads SrcLeft instead of mirroring the right strip.
    anim->SetIsFlipRightToLeft(false);
    anim->SetSrcRight("right.png");
    anim->SetSrcLeft("left.png");
    anim->SetFrameCount(2);
    anim->SetSrc("right.png");
    anim->BeginMoveToLeft();
    EXPECT_EQ(anim->Src(), "left.png");
    ASSERT_EQ(anim->Frames().size(), 2u);
    // left.png is 6 wide, so its two frames are 3 wide and frame 1 starts at column 3.
    EXPECT_EQ(Origin(anim->Frames()[1]), Mark(3, 0));
    anim->BeginMoveToRight();
    EXPECT_EQ(anim->Src(), "left.png");
    // Moving right keeps left.png and mirrors its frames, so frame 1, columns 3..5, now starts
    // with column 5.
    EXPECT_EQ(Origin(anim->Frames()[1]), Mark(5, 0));
}

TEST_F(AnimateTest, FlipBitmapMirrorsEveryFrameOfAStripInPlace) {
    auto anim = make<TKdMoveAnimateImage>();
    anim->SetFrameCount(4);
    // The strip is decoded directly so FlipBitmap can be checked apart from any source loading.
    kit::Bitmap strip = *codec.decode(std::span<const std::uint8_t>(
                                          reinterpret_cast<const std::uint8_t*>("8,2"), 3))
                             .bitmap;
    anim->FlipBitmap(strip);
    ASSERT_EQ(strip.width(), 8);
    ASSERT_EQ(strip.height(), 2);
    // With four frames of an 8-wide strip, each 2-wide frame is mirrored in its own place, so
    // columns swap in pairs and the frame order stays.
    const int columns[] = {1, 0, 3, 2, 5, 4, 7, 6};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(strip.premulPixel(x, y), Mark(columns[x], y)) << x << "," << y;
}

} // namespace
