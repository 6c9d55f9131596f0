// The spectrum visualizer: a data source that reads the spectrum of the sound the computer plays
// every 30 ms and hands it to the elements registered with it, and the element that turns it into
// one length per item and draws the items in one of 13 styles.
//
// Elements read the runtime's shared source (GetVisualizerMeasure) unless their DataSource names
// a "VisualizerData" source of the scene. Without the runtime's visualizer services (a program or
// test that supplies no capture) there is no shared source, and a scene's own sources read zeros.
#pragma once

#include "scene/elements/VisualizerDrawing.h"
#include "scene/elements/VisualizerServices.h"
#include "scene/elements/uKdObject.h"
#include "scene/sources/uKdDataSource.h"

#include "kit/widgets/ShapeValues.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace scene {
struct SceneRuntime;
}

namespace uKdVisualizer {

class TKdVisualizer;

// Item and band counts above this are ignored: bands past the buffer's 2048 bins rest at their
// minimum anyway, and a count from a scene file must not take the memory of millions of items.
inline constexpr int kMaxItemCount = 4096;

// The runtime's shared source; nullptr where the runtime has no visualizer services.
TKdVisualizerData* GetVisualizerMeasure(scene::SceneRuntime& runtime);

// Main thread only. Uses the capture from its making to its end (TVisualizerServices).
class TKdVisualizerData : public uKdDataSource::TkdDataSource {
public:
    static constexpr int kSpectrumSlots = 2049; // bins 0 .. 2048; bin 0 is never read

    TKdVisualizerData(scene::SceneRuntime& runtime, kit::meta::Object* owner);
    // Every registered element is left without a source.
    ~TKdVisualizerData() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The number of bands published as "Percent0" ..; counts outside 1 .. kMaxItemCount are
    // ignored, and a new count keeps the levels it shares with the old one.
    int ItemCount() const { return static_cast<int>(Percents.size()); }
    void SetItemCount(int count);
    // The FFT length asked of the capture; any value is safe (bands stay within the buffer).
    int FFTSize() const { return FFFTSize; }
    void SetFFTSize(int size) { FFFTSize = size; }

    // Reads the spectrum once, updates every registered element in registration order, and while
    // bindings exist publishes the band levels (1 .. 100). A failure ends the pass silently.
    void UpdateLabels() override;

    // The last spectrum read: bins 0 .. 2048.
    const std::array<float, kSpectrumSlots>& Spectrum() const { return fft; }
    // The band levels last published (only while bound).
    const std::vector<int>& Levels() const { return Percents; }
    // The elements registered, in registration order (not owned).
    const std::vector<TKdVisualizer*>& Visualizers() const { return VisualizerList; }

private:
    friend class TKdVisualizer; // registers and unregisters itself

    int FMaxHeight = 100; // the scale of the published levels
    bool IsChangeCountIng = false;
    int FFFTSize = 2048;
    std::array<float, kSpectrumSlots> fft{};
    std::vector<int> Percents = std::vector<int>(10);
    std::vector<TKdVisualizer*> VisualizerList;
    TVisualizerServices* m_services; // not owned; nullptr: no capture, the spectrum reads zero
};

// 300 x 80, no fill or outline of its own: only the items show. Starts on the runtime's shared
// source. Main thread only.
class TKdVisualizer : public uKdObject::TKdRectangle, public UKIntf::IKLoadedIntf {
public:
    TKdVisualizer(scene::SceneRuntime& runtime, kit::meta::Object* owner);
    ~TKdVisualizer() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    TVisualizerStyle Style() const { return FStyle; }
    void SetStyle(TVisualizerStyle style);
    // The number of items; counts outside 0 .. kMaxItemCount are ignored. No repaint: the next
    // update draws the new count.
    int ItemCount() const { return static_cast<int>(Values.size()); }
    void SetItemCount(int count);
    // Held to 1 .. 100; the ring length in percent of half the smaller side for RingOutWard.
    int ItemLength() const { return FItemLength; }
    void SetItemLength(int length);
    // The item stroke's thickness.
    float LineSize() const { return FItemStroke.thickness(); }
    void SetLineSize(float size);
    kit::StrokeValue& ItemStroke() { return FItemStroke; }
    const kit::StrokeValue& ItemStroke() const { return FItemStroke; }
    void SetItemStroke(const kit::Stroke& stroke) { FItemStroke.setStroke(stroke); }
    // The radius of LineRingDot's dots.
    float DotSize() const { return FDotSize; }
    void SetDotSize(float size);
    // Stored and streamed only; nothing draws with it.
    const std::string& ItemStrokeBitmapSrc() const { return FItemStrokeBitmapSrc; }
    void SetItemStrokeBitmapSrc(std::string_view src) { FItemStrokeBitmapSrc = src; }

    // The source the element reads (not owned), or nullptr: then it draws only its rectangle.
    // Registers with the new source and leaves the old one; the current one again changes nothing.
    TKdVisualizerData* DataSource() const { return FDataSource; }
    void SetDataSource(TKdVisualizerData* source);
    // "DataSource" by name: a "VisualizerData" source of the element's scene, looked up as it is
    // written and again once the whole scene is in place (a scene file may name a source written
    // after the element); a name that names none leaves the element without a source, and an
    // empty one takes the shared source. Reads the source's name (empty for the shared one).
    std::string DataSourceName() const;
    void SetDataSourceName(std::string_view name);

    // From the source, once per refresh: the items' new lengths from its spectrum; repaints unless
    // this and the last update were both silent (every item at its minimum).
    void UpdateValuesFromFFT();
    const std::vector<int>& ItemValues() const { return Values; }
    bool Silent() const { return IsSilent; }

    // IKLoadedIntf: the source named by DataSource is looked up among the scene's.
    void Loaded() override;

protected:
    void paint(kit::Canvas& canvas) override;

private:
    friend class TKdVisualizerData; // leaves its elements without a source as it goes

    // The source the name stands for, or nullptr.
    TKdVisualizerData* FindSource(std::string_view name) const;

    scene::SceneRuntime& m_runtime;
    TVisualizerStyle FStyle = TVisualizerStyle::LineUpWard;
    int FItemLength = 30;
    kit::StrokeValue FItemStroke;
    float FDotSize = 2.5f;
    TKdVisualizerData* FDataSource = nullptr; // not owned
    std::string m_dataSourceName; // as last written by name; looked up again when the scene loads
    std::string FItemStrokeBitmapSrc;
    bool IsSilent = true;
    std::vector<int> Values = std::vector<int>(30);
};

} // namespace uKdVisualizer
