// The spectrum visualizer on the manual clock, fed known spectra through a fake capture: the shared
// source and a scene's own, the element's lengths and repaints, its properties by name, the labels,
// the capture shared among the sources, and a scene file naming a source for its element.
#include "scene/elements/uKdVisualizer.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KRtti.h"
#include "tests/kit/ui/TestHost.h"
#include "tests/scene/elements/FakeSoundCapture.h"
#include "tests/scene/sources/SourceRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using scenetest::FakeSoundCapture;
using uKdVisualizer::TKdVisualizer;
using uKdVisualizer::TKdVisualizerData;
using uKdVisualizer::TVisualizerStyle;

// Every bin loud: every band at its longest.
FakeSoundCapture::Spectrum loud() {
    FakeSoundCapture::Spectrum spectrum;
    for (int bin = 1; bin <= 2048; ++bin)
        spectrum[bin] = 4.0f;
    return spectrum;
}
const FakeSoundCapture::Spectrum kSilence;

std::vector<kit::DrawCall> linesOf(kit::Control& control) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    control.paintTree(canvas);
    std::vector<kit::DrawCall> lines;
    for (const kit::DrawCall& call : canvas.calls())
        if (call.op == kit::DrawOp::DrawLine)
            lines.push_back(call);
    return lines;
}

bool set(kit::meta::Object& object, std::string_view path, kit::meta::Value value) {
    return KRtti::KSetPropValue(&object, path, value);
}

struct VisualizerTest : ::testing::Test {
    scene::ManualSceneRuntime rt;
    FakeSoundCapture capture;
    uKdVisualizer::TVisualizerServices services{rt.runtime(), capture};

    TKdVisualizerData& shared() { return *uKdVisualizer::GetVisualizerMeasure(rt.runtime()); }
    // One refresh of the source with the next spectrum.
    void read(TKdVisualizerData& source, const FakeSoundCapture::Spectrum& spectrum) {
        capture.frames = {spectrum};
        source.Refresh();
    }
};

// The default element: on the shared source, which started with it and reads every 30 ms; 300 x 80,
// 30 bars 10 apart, 4 from the bottom, in the item stroke at the element's opacity, at most 80 long.
TEST_F(VisualizerTest, TheDefaultElementReadsTheSharedSourceEvery30Ms) {
    TKdVisualizer element(rt.runtime(), nullptr);
    ASSERT_EQ(element.DataSource(), &shared());
    EXPECT_EQ(shared().Visualizers(), std::vector<TKdVisualizer*>{&element});
    EXPECT_EQ(element.size(), (kit::SizeF{300, 80}));
    EXPECT_EQ(capture.starts, 1);
    capture.frames = {loud()};
    rt.advance(10); // the first tick of the shared 10 ms tick
    EXPECT_EQ(capture.reads, 1);
    EXPECT_EQ(capture.lastFftSize, 2048);
    rt.advance(20);
    EXPECT_EQ(capture.reads, 1);
    rt.advance(10);
    EXPECT_EQ(capture.reads, 2);

    element.setOpacity(0.5f);
    const std::vector<kit::DrawCall> lines = linesOf(element);
    ASSERT_EQ(lines.size(), 30u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(lines[i].point1.x, 10.0f * i + 4) << i;
        EXPECT_FLOAT_EQ(lines[i].point1.y, 76) << i;
        EXPECT_FLOAT_EQ(lines[i].point1.y - lines[i].point2.y, 80) << i;
    }
    EXPECT_EQ(lines[0].stroke.brush.color, kit::MakeColor(138, 218, 255));
    EXPECT_FLOAT_EQ(lines[0].stroke.thickness, 8);
    EXPECT_FLOAT_EQ(lines[0].opacity, 0.5f);
}

// Silence sets every item to 1; a repaint comes with the first silent update after sound, then
// none until the sound returns. An element without items never repaints.
TEST_F(VisualizerTest, RepaintsStopWhileTheSoundStaysSilent) {
    kit::test::TestHost host;
    TKdVisualizer element(rt.runtime(), nullptr);
    element.setHost(&host);
    const auto repaintsAfter = [&](const FakeSoundCapture::Spectrum& spectrum) {
        host.invalidated.clear();
        read(shared(), spectrum);
        return host.invalidated.size();
    };
    EXPECT_EQ(repaintsAfter(kSilence), 0u) << "silent from the start";
    EXPECT_EQ(repaintsAfter(loud()), 1u);
    EXPECT_EQ(repaintsAfter(loud()), 1u);
    EXPECT_EQ(repaintsAfter(kSilence), 1u);
    EXPECT_TRUE(element.Silent());
    EXPECT_EQ(element.ItemValues(), std::vector<int>(30, 1));
    EXPECT_EQ(repaintsAfter(kSilence), 0u);
    EXPECT_EQ(repaintsAfter(loud()), 1u);

    element.SetItemCount(0);
    EXPECT_EQ(repaintsAfter(kSilence), 0u);
    EXPECT_EQ(repaintsAfter(loud()), 0u);
    EXPECT_TRUE(linesOf(element).empty());
}

// Counts from scene files: the element takes 0 and ignores negative or huge ones, the source
// ignores 0 too; ItemLength is held to 1..100.
TEST_F(VisualizerTest, CountsAndLengthsOutOfRangeAreIgnoredOrHeld) {
    TKdVisualizer element(rt.runtime(), nullptr);
    TKdVisualizerData source(rt.runtime(), nullptr);
    struct Count {
        int written;
        int element;
        int source;
    };
    const Count counts[] = {{12, 12, 12},       {0, 0, 12},         {-5, 0, 12},
                            {4096, 4096, 4096}, {4097, 4096, 4096}, {3, 3, 3}};
    for (const Count& c : counts) {
        element.SetItemCount(c.written);
        source.SetItemCount(c.written);
        EXPECT_EQ(element.ItemCount(), c.element) << c.written;
        EXPECT_EQ(source.ItemCount(), c.source) << c.written;
    }
    EXPECT_TRUE(set(element, "ItemCount", std::int64_t{7}));
    EXPECT_TRUE(set(source, "ItemCount", std::int64_t{7}));
    EXPECT_EQ(element.ItemCount() + source.ItemCount(), 14);
    const std::pair<std::int64_t, int> lengths[] = {{150, 100}, {0, 1}, {-5, 1}, {55, 55}, {100, 100}};
    for (const auto& [written, held] : lengths) {
        ASSERT_TRUE(set(element, "ItemLength", written));
        EXPECT_EQ(element.ItemLength(), held) << written;
    }
}

// Style, stroke and the rest by name, as a scene file writes them; an unknown style is refused.
TEST_F(VisualizerTest, PropertiesAreSetByName) {
    TKdVisualizer element(rt.runtime(), nullptr);
    EXPECT_TRUE(set(element, "Style", std::int64_t{11}));
    EXPECT_EQ(element.Style(), TVisualizerStyle::LineRingDot);
    EXPECT_FALSE(set(element, "Style", std::int64_t{13}));
    EXPECT_EQ(element.Style(), TVisualizerStyle::LineRingDot);
    EXPECT_TRUE(set(element, "LineSize", 3.0));
    EXPECT_FLOAT_EQ(element.ItemStroke().thickness(), 3);
    EXPECT_TRUE(set(element, "ItemStroke.Color", std::string("255,0,0,255")));
    EXPECT_TRUE(set(element, "ItemStroke.Cap", std::int64_t{1}));
    EXPECT_EQ(element.ItemStroke().stroke().brush.color, kit::MakeColor(255, 0, 0));
    EXPECT_EQ(element.ItemStroke().stroke().cap, kit::StrokeCap::Round);
    EXPECT_TRUE(set(element, "DotSize", 4.0));
    EXPECT_FLOAT_EQ(element.DotSize(), 4);
    EXPECT_TRUE(set(element, "ItemStrokeBitmapSrc", std::string("bars.png")));
    EXPECT_EQ(element.ItemStrokeBitmapSrc(), "bars.png");
    TKdVisualizerData source(rt.runtime(), nullptr);
    EXPECT_TRUE(set(source, "FFTSize", std::int64_t{16384}));
    EXPECT_EQ(source.FFTSize(), 16384);
    EXPECT_EQ(source.Interval(), 30);
}

// Setting the current source again registers nothing twice; nil leaves the list and draws only
// the rectangle; an element goes from its source's list as it is freed.
TEST_F(VisualizerTest, AnElementIsRegisteredWithOneSourceAtATime) {
    TKdVisualizerData own(rt.runtime(), nullptr);
    auto element = std::make_unique<TKdVisualizer>(rt.runtime(), nullptr);
    element->SetDataSource(&own);
    element->SetDataSource(&own);
    EXPECT_EQ(own.Visualizers().size(), 1u);
    EXPECT_TRUE(shared().Visualizers().empty());
    read(own, loud());
    EXPECT_EQ(linesOf(*element).size(), 30u);

    element->SetDataSource(nullptr);
    EXPECT_TRUE(own.Visualizers().empty());
    element->fill().setKind(kit::BrushKind::Solid);
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    element->paintTree(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_EQ(canvas.calls()[0].op, kit::DrawOp::FillRect);

    element->SetDataSource(&own);
    element.reset();
    EXPECT_TRUE(own.Visualizers().empty());
}

// The capture runs while any source uses it: a scene's own source going leaves the shared one
// reading; the shared source ends with the services, which stop the capture and leave the runtime.
TEST_F(VisualizerTest, TheCaptureRunsWhileAnySourceUsesIt) {
    auto own = std::make_unique<TKdVisualizerData>(rt.runtime(), nullptr);
    TKdVisualizer onOwn(rt.runtime(), nullptr);
    onOwn.SetDataSource(own.get());
    TKdVisualizer onShared(rt.runtime(), nullptr);
    EXPECT_EQ(capture.starts, 1);
    EXPECT_EQ(services.CaptureUsers(), 2);

    own.reset();
    EXPECT_EQ(onOwn.DataSource(), nullptr);
    EXPECT_EQ(capture.stops, 0);
    read(shared(), loud());
    EXPECT_EQ(onShared.ItemValues(), std::vector<int>(30, 80));

    scene::ManualSceneRuntime other;
    FakeSoundCapture otherCapture;
    auto otherServices = std::make_unique<uKdVisualizer::TVisualizerServices>(other.runtime(), otherCapture);
    TKdVisualizer outliving(other.runtime(), nullptr);
    ASSERT_TRUE(outliving.DataSource());
    otherServices.reset();
    EXPECT_EQ(outliving.DataSource(), nullptr);
    EXPECT_EQ(otherCapture.stops, 1);
    EXPECT_EQ(other.runtime().visualizers, nullptr);
    EXPECT_EQ(uKdVisualizer::GetVisualizerMeasure(other.runtime()), nullptr);
}

// Without a capture (no services on the runtime) there is no shared source, and a source reads
// zeros: its elements rest at the minimum.
TEST(VisualizerWithoutCaptureTest, ElementsStartWithoutASourceAndSourcesReadZeros) {
    scene::ManualSceneRuntime rt;
    TKdVisualizer element(rt.runtime(), nullptr);
    EXPECT_EQ(element.DataSource(), nullptr);
    TKdVisualizerData source(rt.runtime(), nullptr);
    element.SetDataSource(&source);
    source.Refresh();
    EXPECT_EQ(element.ItemValues(), std::vector<int>(30, 1));
}

// "Percent0".. only while something is bound to the source: one per band of its own count, 1 to
// 100, "1" in silence; without bindings the elements are still updated.
TEST_F(VisualizerTest, BandLevelsArePublishedOnlyWhileBound) {
    std::vector<std::string> log;
    BoundObject bound("text", log); // outlives the source, which tells it as it goes
    TKdVisualizerData source(rt.runtime(), nullptr);
    TKdVisualizer element(rt.runtime(), nullptr);
    element.SetDataSource(&source);
    read(source, loud());
    EXPECT_EQ(source.GetLabel("Percent0"), "");
    EXPECT_EQ(element.ItemValues()[0], 80);

    source.AddBinding(&bound, "Text", "${sound.Percent1}");
    source.SetItemCount(4);
    read(source, {{1, 1.0f}, {5, 0.04f}});
    EXPECT_EQ(source.Levels(), (std::vector<int>{100, 26, 1, 1}));
    EXPECT_EQ(source.GetLabel("Percent0"), "100");
    EXPECT_EQ(source.GetLabel("Percent1"), "26");
    EXPECT_EQ(source.GetLabel("Percent3"), "1");
    EXPECT_EQ(source.GetLabel("Percent4"), "");
    EXPECT_EQ(log.back(), "text:Text=${sound.Percent1}");
    read(source, kSilence);
    EXPECT_EQ(source.GetLabel("Percent0"), "1");
}

// A failing read ends the pass: the elements keep their lengths, nothing is published, and the
// next pass reads again.
TEST_F(VisualizerTest, AFailedReadEndsThePassSilently) {
    std::vector<std::string> log;
    BoundObject bound("text", log);
    TKdVisualizerData source(rt.runtime(), nullptr);
    TKdVisualizer element(rt.runtime(), nullptr);
    element.SetDataSource(&source);
    source.AddBinding(&bound, "Text", "${sound.Percent0}");
    read(source, loud());
    ASSERT_EQ(source.GetLabel("Percent0"), "100");
    capture.failReads = true;
    read(source, kSilence);
    EXPECT_EQ(element.ItemValues()[0], 80);
    EXPECT_EQ(source.GetLabel("Percent0"), "100");
    capture.failReads = false;
    read(source, kSilence);
    EXPECT_EQ(element.ItemValues()[0], 1);
    EXPECT_EQ(source.GetLabel("Percent0"), "1");
}

// A scene file names the element's source: found whether written before or after it; an unknown
// name leaves it without one, none keeps the shared one; a new scene's sources replace the old
// ones in the capture's count.
TEST_F(VisualizerTest, ASceneFileNamesTheElementsSource) {
    scene::SceneContainer container(rt.runtime());
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    const auto load = [&](const std::string& elements) {
        const std::string text = R"({"width": 300, "height": 200, "children": [)" + elements + "]}";
        const SceneFile::LoadResult result = SceneFile::LoadText(container, types, text);
        EXPECT_TRUE(result) << result.error;
    };
    const auto element = [&](const char* name) {
        return dynamic_cast<TKdVisualizer*>(container.GetDSbyName(name));
    };
    load(R"({"type": "Visualizer", "name": "before", "DataSource": "Sound", "ItemCount": 10},
            {"type": "VisualizerData", "name": "sound", "ItemCount": 4},
            {"type": "Visualizer", "name": "after", "DataSource": "sound"},
            {"type": "Visualizer", "name": "lost", "DataSource": "nothing"},
            {"type": "Visualizer", "name": "plain"})");
    auto* sound = dynamic_cast<TKdVisualizerData*>(container.GetDSbyName("sound"));
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->Started());
    EXPECT_EQ(sound->Visualizers(), (std::vector<TKdVisualizer*>{element("before"), element("after")}));
    EXPECT_EQ(element("before")->DataSourceName(), "sound");
    EXPECT_EQ(element("lost")->DataSource(), nullptr);
    EXPECT_EQ(element("plain")->DataSource(), &shared());
    EXPECT_EQ(services.CaptureUsers(), 2);

    load(R"({"type": "VisualizerData", "name": "sound"},
            {"type": "Visualizer", "name": "again", "DataSource": "sound"})");
    auto* newSound = dynamic_cast<TKdVisualizerData*>(container.GetDSbyName("sound"));
    ASSERT_TRUE(newSound);
    EXPECT_EQ(element("again")->DataSource(), newSound);
    EXPECT_EQ(newSound->Visualizers().size(), 1u);
    EXPECT_EQ(services.CaptureUsers(), 2);
    load("");
    EXPECT_EQ(services.CaptureUsers(), 1);
    EXPECT_EQ(capture.stops, 0);
}

} // namespace
