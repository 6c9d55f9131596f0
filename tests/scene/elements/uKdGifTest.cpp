#include "scene/elements/uKdGif.h"

#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/FileIO.h"
#include "shared/KRtti.h"
#include "tests/scene/elements/FakeSceneHost.h"
#include "tests/scene/elements/GifPictures.h"
#include "tests/scene/elements/GifWriter.h"
#include "tests/shared/TempFolder.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace giftest;
using uKdGif::TkdGif;

namespace {

// An animation of frames of 2 x 1 pixels, frame i all of colour kLetters[1 + i]; the first
// frame's delay as given, the others' 90 ms.
std::string Animation(int count, int firstDelayCs = 5) {
    GifWriter gif(2, 1, kColours);
    for (int i = 0; i < count; ++i)
        gif.control({1, i == 0 ? firstDelayCs : 9}).image(Letters(0, 0, std::string(2, kLetters[1 + i % 7])));
    return gif.trailer().bytes();
}

// A theme folder, the scene's manual clock and a host that resolves paths in the folder.
struct GifFixture : testing::Test {
    scene::ManualSceneRuntime rt;
    TempFolder folder;
    std::string theme = folder / "";
    scenetest::FakeSceneHost host{theme};

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = theme + name;
        EXPECT_TRUE(FileIO::WriteBytesAtomic(path, bytes));
        return path;
    }
    std::unique_ptr<TkdGif> gif() { return std::make_unique<TkdGif>(rt.runtime(), &host); }
    // The active frame as letters.
    static std::string shown(TkdGif& gif) { return Picture(gif.activeFrame()); }
};

using TkdGifTest = GifFixture;

} // namespace

// Every frame is shown for one interval: truncate(first frame's delay / Speedup), 100 ms for a
// first frame without delay, at least 3 ms; a Speedup not above 0.001 counts as 0.001.
TEST_F(TkdGifTest, TakesItsIntervalFromTheFirstFramesDelayAndSpeedup) {
    const struct {
        int delayCs;
        float speedup;
        int interval;
    } cases[] = {
        {5, 1, 50}, {0, 1, 100}, {7, 3, 23}, {50, 2, 250}, {2, 10, 3}, {0, 50, 3}, {100, 0, 999999}, {100, -2, 999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delayCs << " cs at " << c.speedup);
        const std::string path = write("anim.gif", Animation(3, c.delayCs));
        auto element = gif();
        element->SetSpeedup(c.speedup);
        ASSERT_TRUE(element->LoadFromFile(path)) << element->loadFailure();
        EXPECT_EQ(element->interval(), c.interval);
        EXPECT_GE(element->Speedup(), TkdGif::kSlowestSpeedup);
    }
}

// A later Speedup counts from the next LoadFromFile; a stream's load keeps the interval.
TEST_F(TkdGifTest, ChangesItsIntervalOnlyWhenAFileIsLoaded) {
    auto element = gif();
    ASSERT_TRUE(element->LoadFromFile(write("anim.gif", Animation(2, 10))));
    EXPECT_EQ(element->interval(), 100);
    element->SetSpeedup(4);
    EXPECT_EQ(element->interval(), 100);
    ASSERT_TRUE(element->LoadFromStream(Bytes(Animation(2, 50))));
    EXPECT_EQ(element->interval(), 100);
    ASSERT_TRUE(element->LoadFromFile(theme + "anim.gif"));
    EXPECT_EQ(element->interval(), 25);
}

TEST_F(TkdGifTest, PlaysInALoopUntilPaused) {
    auto element = gif();
    ASSERT_TRUE(element->LoadFromFile(write("anim.gif", Animation(3, 5))));
    EXPECT_EQ(shown(*element), "RR");
    EXPECT_FALSE(element->IsPlay()) << "loading does not start the timer";
    element->Play();
    EXPECT_TRUE(element->IsPlay());
    const int expected[] = {1, 2, 0, 1}; // a frame at the first tick, then one each 50 ms
    rt.advance(10);
    EXPECT_EQ(element->ActiveFrameIndex(), expected[0]);
    for (int i = 1; i < 4; ++i) {
        rt.advance(40);
        EXPECT_EQ(element->ActiveFrameIndex(), expected[i - 1]) << "too early at step " << i;
        rt.advance(10);
        EXPECT_EQ(element->ActiveFrameIndex(), expected[i]) << "step " << i;
    }
    EXPECT_EQ(shown(*element), "GG");
    element->Pause();
    EXPECT_FALSE(element->IsPlay());
    rt.advance(500);
    EXPECT_EQ(element->ActiveFrameIndex(), 1);
    element->Play();
    rt.advance(10);
    element.reset(); // freed while playing: its timer goes with it
    rt.advance(100);
}

// stop shows frame 0 at the next repaint, and Play goes on from there once the interval since
// the last frame has passed.
TEST_F(TkdGifTest, StopThenPlayStartsAgainFromTheFirstFrame) {
    auto element = gif();
    ASSERT_TRUE(element->LoadFromFile(write("anim.gif", Animation(3, 5))));
    element->Play();
    rt.advance(70); // frames at 10 and 60 ms
    ASSERT_EQ(element->ActiveFrameIndex(), 2);
    element->stop();
    EXPECT_FALSE(element->IsPlay());
    EXPECT_EQ(element->ActiveFrameIndex(), 0);
    EXPECT_EQ(shown(*element), "RR");
    element->Play();
    rt.advance(30);
    EXPECT_EQ(element->ActiveFrameIndex(), 0);
    rt.advance(10);
    EXPECT_EQ(element->ActiveFrameIndex(), 1);
    EXPECT_EQ(shown(*element), "GG");
}

// An index outside the frames shows the first frame at the next paint, and sets the interval to
// 0: from then on the frames change at every tick of the shared timer.
TEST_F(TkdGifTest, AnIndexOutsideTheFramesRestartsAtEveryTick) {
    auto element = gif();
    ASSERT_TRUE(element->LoadFromFile(write("anim.gif", Animation(3, 20))));
    element->SetActiveFrameIndex(2);
    EXPECT_EQ(shown(*element), "BB");
    element->Play();
    rt.advance(10);
    ASSERT_EQ(element->ActiveFrameIndex(), 0);
    for (int outside : {3, -2}) {
        element->SetActiveFrameIndex(outside);
        EXPECT_EQ(element->ActiveFrameIndex(), -1);
        EXPECT_EQ(element->interval(), 0);
        EXPECT_EQ(shown(*element), "RR");
        EXPECT_EQ(element->ActiveFrameIndex(), 0);
    }
    rt.advance(10);
    EXPECT_EQ(element->ActiveFrameIndex(), 1);
    rt.advance(10);
    EXPECT_EQ(element->ActiveFrameIndex(), 2);
}

TEST_F(TkdGifTest, ATimerWithoutFramesStopsItself) {
    auto element = gif();
    element->Play();
    rt.advance(20);
    EXPECT_FALSE(element->IsPlay());
    EXPECT_TRUE(element->activeFrame().isEmpty());
}

// The same path in another case loads nothing, unless IsAlwaysReload is set.
TEST_F(TkdGifTest, SameSrcInAnotherCaseDoesNotReload) {
    auto element = gif();
    write("anim.gif", Animation(3));
    ASSERT_TRUE(element->SetSrc(" anim.gif "));
    EXPECT_EQ(element->Src(), theme + "anim.gif");
    EXPECT_EQ(element->frameCount(), 3);
    write("anim.gif", Animation(1));
    EXPECT_TRUE(element->SetSrc("ANIM.GIF"));
    EXPECT_EQ(element->frameCount(), 3);
    element->setAlwaysReload(true);
    EXPECT_TRUE(element->SetSrc("anim.gif"));
    EXPECT_EQ(element->frameCount(), 1);
    EXPECT_FALSE(element->isAlwaysReload());
    write("anim.gif", Animation(2));
    element->ReloadSrc();
    EXPECT_EQ(element->frameCount(), 2);
}

// What a Src that gives no frame leaves shown, and why: a file that cannot be read keeps the
// frames before it; one that is no GIF or too large shows nothing; a cut one plays what it has.
TEST_F(TkdGifTest, SaysWhyASrcShowsNoFrames) {
    std::string cut = Animation(3);
    cut.resize(cut.size() - 12);
    const std::string tooLarge = GifWriter(9000, 9000, kColours).image(Letters(0, 0, "R")).trailer().bytes();
    const struct {
        const char* file;
        std::string bytes; // empty: missing
        int frames;
        const char* refusal; // after "<path>: "
    } cases[] = {
        {"missing.gif", "", 3, "there is no such file"},
        {"notes.gif", "some text", 0, "not a GIF: it does not start with GIF87a or GIF89a"},
        {"large.gif", tooLarge, 0, "a GIF screen of 9000 x 9000 pixels is more than the 33177600 decoded at most"},
        {"empty.gif", GifWriter(4, 4, kColours).trailer().bytes(), 0, "the GIF holds no image"},
        {"cut.gif", cut, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto element = gif();
        ASSERT_TRUE(element->SetSrc(write("anim.gif", Animation(3))));
        if (!c.bytes.empty())
            write(c.file, c.bytes);
        EXPECT_EQ(element->SetSrc(c.file), c.frames > 0 && *c.refusal == 0);
        EXPECT_EQ(element->Src(), theme + c.file);
        EXPECT_EQ(element->frameCount(), c.frames);
        EXPECT_EQ(element->srcRefusal(), *c.refusal ? theme + c.file + ": " + c.refusal : "");
    }
    auto element = gif();
    ASSERT_TRUE(element->SetSrc(write("anim.gif", Animation(3))));
    EXPECT_TRUE(element->SetSrc("  "));
    EXPECT_EQ(element->Src(), "");
    EXPECT_EQ(element->frameCount(), 0);
    EXPECT_EQ(element->ScreenWidth(), 0u);
}

TEST_F(TkdGifTest, AutoSizeTakesTheScreensSize) {
    auto element = gif();
    element->setBounds(5, 6, 40, 30);
    element->setAutoSize(true);
    const std::string path = write("wide.gif", GifWriter(6, 4, kColours).image(Letters(1, 1, "RG")).trailer().bytes());
    ASSERT_TRUE(element->SetSrc(path));
    EXPECT_EQ(element->boundsRect(), (kit::RectF{5, 6, 11, 10}));
    EXPECT_EQ(element->ScreenWidth(), 6u);
    EXPECT_EQ(element->ScreenHeight(), 4u);
    element->SetSrc(write("notes.gif", "no picture"));
    EXPECT_EQ(element->size(), (kit::SizeF{6, 4})) << "without frames the size stays";
}

// The active frame is drawn stretched over the whole element, unsmoothed, at the element's opacity.
TEST_F(TkdGifTest, PaintsTheActiveFrameOverTheWholeElement) {
    auto element = gif();
    element->setBounds(0, 0, 40, 10);
    element->setOpacity(0.5f);
    ASSERT_TRUE(element->LoadFromFile(write("anim.gif", Animation(3))));
    element->SetActiveFrameIndex(1);
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    element->paintTree(canvas);
    std::vector<kit::DrawCall> bitmaps;
    for (const kit::DrawCall& call : canvas.calls())
        if (call.op == kit::DrawOp::DrawBitmap)
            bitmaps.push_back(call);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].rect, (kit::RectF{0, 0, 40, 10}));
    EXPECT_EQ(bitmaps[0].source, (kit::RectF{0, 0, 2, 1}));
    EXPECT_EQ(bitmaps[0].sampling, kit::Sampling::Nearest);
    EXPECT_FLOAT_EQ(bitmaps[0].opacity, 0.5f);
    EXPECT_EQ(Picture(*bitmaps[0].bitmap), "GG");
}

// FlipHorz mirrors every frame, a second call restores them, and a load shows frames unmirrored.
TEST_F(TkdGifTest, FlipsItsFramesHorizontally) {
    auto element = gif();
    const std::string path =
        write("pair.gif", GifWriter(3, 1, kColours).image(Letters(0, 0, "RGB")).image(Letters(0, 0, "W")).trailer().bytes());
    ASSERT_TRUE(element->LoadFromFile(path));
    element->FlipHorz();
    EXPECT_EQ(shown(*element), "BGR");
    element->SetActiveFrameIndex(1);
    EXPECT_EQ(shown(*element), "BGW");
    element->FlipHorz();
    EXPECT_EQ(shown(*element), "WGB");
    element->FlipHorz();
    ASSERT_TRUE(element->LoadFromFile(path));
    EXPECT_FALSE(element->isFlipped());
    EXPECT_EQ(shown(*element), "RGB");
}

// A scene file makes the element by its type "GIF" and sets its properties by name.
TEST_F(TkdGifTest, ASceneFileSetsItsPropertiesByName) {
    const std::string path = write("anim.gif", Animation(3, 10));
    std::string escaped;
    for (char c : path)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    scene::SceneContainer container(rt.runtime());
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    const SceneFile::LoadResult result = SceneFile::LoadText(container, types, R"({"width": 100, "height": 50,
        "children": [{"type": "GIF", "name": "anim", "Speedup": 2, "Src": ")" + escaped +
                                                                       R"(", "isPlay": true, "ActiveFrameIndex": 1}]})");
    ASSERT_TRUE(result) << result.error;
    auto* element = dynamic_cast<TkdGif*>(container.GetDSbyName("anim"));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->frameCount(), 3);
    EXPECT_EQ(element->interval(), 50);
    EXPECT_TRUE(element->IsPlay());
    EXPECT_EQ(element->ActiveFrameIndex(), 1);
    EXPECT_EQ(KRtti::KGetPropValue(element, "ScreenWidth"), std::optional<kit::meta::Value>(std::int64_t{2}));
    EXPECT_TRUE(KRtti::KSetPropValue(element, "IsPlay", false));
    EXPECT_FALSE(element->IsPlay());
    EXPECT_FALSE(KRtti::KSetPropValue(element, "ScreenHeight", std::int64_t{9}));
}
