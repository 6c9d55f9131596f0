/*
 * Implements the spectrum source and the element that draws it. The source takes the capture in
 * its constructor and releases it in its destructor. Every kInterval ms UpdateLabels reads the
 * spectrum, asks each registered element for its new item lengths, and publishes band percentages
 * only while bindings exist. Elements register through SetDataSource and unregister as they go. A
 * dying source clears each element's pointer to it, so either side may be destroyed first.
 */
#include "scene/elements/uKdVisualizer.h"

#include "scene/elements/BandLevels.h"
#include "scene/runtime/SceneRuntime.h"
#include "shared/kStrings.h"

#include "kit/base/Color.h"
#include "kit/meta/Declare.h"

#include <algorithm>
#include <cmath>

namespace uKdVisualizer {

namespace {

// 30 ms gives about 33 reads a second.
constexpr int kInterval = 30; // ms between spectrum reads

kit::Stroke DefaultItemStroke() {
    kit::Stroke stroke;
    stroke.brush.kind = kit::BrushKind::Solid;
    stroke.brush.color = kit::MakeColor(138, 218, 255);
    // LineSize reads and writes this thickness.
    stroke.thickness = 8;
    return stroke;
}

} // namespace

TKdVisualizerData* GetVisualizerMeasure(scene::SceneRuntime& runtime) {
    // The shared source belongs to the runtime's visualizer services; without them there is none.
    return runtime.visualizers ? &runtime.visualizers->Shared() : nullptr;
}

// ---- the source

TKdVisualizerData::TKdVisualizerData(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdDataSource(runtime, owner), m_services(runtime.visualizers) {
    // Paired with the release in the destructor; with no services the spectrum stays zero.
    if (m_services)
        m_services->AcquireCapture();
    SetInterval(kInterval);
}

TKdVisualizerData::~TKdVisualizerData() {
    // Clearing FDataSource keeps the element's destructor from erasing itself from this source's
    // vector after it is gone.
    for (TKdVisualizer* element : VisualizerList) {
        element->FDataSource = nullptr;
        // With no source, paint stops after the rectangle, so the items vanish.
        element->repaint(); // its items go with the source
    }
    VisualizerList.clear();
    if (m_services)
        m_services->ReleaseCapture();
}

const kit::meta::ClassInfo& TKdVisualizerData::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdVisualizerData;
    static constexpr PropInfo props[] = {
        prop<&C::ItemCount, &C::SetItemCount>("ItemCount"),
        prop<&C::FFTSize, &C::SetFFTSize>("FFTSize"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdVisualizerData", &TkdDataSource::staticClass, props};
    return info;
}

void TKdVisualizerData::SetItemCount(int count) {
    // For example 0 or 5000 leaves the count unchanged.
    if (count < 1 || count > kMaxItemCount)
        return;
    // UpdateLabels returns early while this flag is set around the resize.
    IsChangeCountIng = true;
    // Keeps the first min(old, new) levels; new bands start at 0.
    Percents.resize(static_cast<std::size_t>(count), 0);
    IsChangeCountIng = false;
}

// The base's step is left out: nothing here needs its time stamp.
void TKdVisualizerData::UpdateLabels() {
    if (IsChangeCountIng)
        return;
    try {
        if (m_services)
            m_services->ReadSpectrum(fft.data(), kSpectrumSlots - 1, FFFTSize);
        else
            fft.fill(0);
        // By index: an element's update may not add or remove elements, but must not break the
        // pass if one does.
        for (std::size_t i = 0; i < VisualizerList.size(); ++i)
            VisualizerList[i]->UpdateValuesFromFFT();
        // Elements are updated even when nothing is bound; only the label bands are skipped.
        if (BindList().empty())
            return;
        BandValues(fft, FFFTSize, FMaxHeight, Percents);
        for (std::size_t i = 0; i < Percents.size(); ++i) {
            // This rescales to percent of FMaxHeight: with 100 a band of 57 stays 57, and with 200
            // a band of 150 would become 75.
            Percents[i] = static_cast<int>(std::lround(Percents[i] * 100.0 / FMaxHeight));
            // Labels are named "Percent0", "Percent1" and so on.
            SetLabel("Percent" + std::to_string(i), std::to_string(Percents[i]));
        }
    } catch (...) {
    }
}

// ---- the element

TKdVisualizer::TKdVisualizer(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TKdRectangle(owner), m_runtime(runtime), FItemStroke(DefaultItemStroke(), [this] { repaint(); }) {
    setSize({300, 80});
    fill().setKind(kit::BrushKind::None);
    stroke().setKind(kit::BrushKind::None);
    // SetDataSource registers the element in the shared source's VisualizerList.
    SetDataSource(GetVisualizerMeasure(runtime));
}

TKdVisualizer::~TKdVisualizer() {
    // Without this, the source's next pass would call a destroyed element.
    if (FDataSource)
        std::erase(FDataSource->VisualizerList, this);
}

const kit::meta::ClassInfo& TKdVisualizer::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdVisualizer;
    static constexpr PropInfo props[] = {
        prop<&C::Style, &C::SetStyle>("Style"),
        prop<&C::ItemCount, &C::SetItemCount>("ItemCount"),
        prop<&C::ItemLength, &C::SetItemLength>("ItemLength"),
        prop<&C::LineSize, &C::SetLineSize>("LineSize"),
        object<static_cast<kit::StrokeValue& (C::*)()>(&C::ItemStroke)>("ItemStroke"),
        prop<&C::DotSize, &C::SetDotSize>("DotSize"),
        prop<&C::DataSourceName, &C::SetDataSourceName>("DataSource"),
        prop<&C::ItemStrokeBitmapSrc, &C::SetItemStrokeBitmapSrc>("ItemStrokeBitmapSrc"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdVisualizer", &TKdRectangle::staticClass, props};
    return info;
}

void TKdVisualizer::SetStyle(TVisualizerStyle style) {
    if (style == FStyle)
        return;
    FStyle = style;
    repaint();
}

void TKdVisualizer::SetItemCount(int count) {
    // Unlike the source, 0 is accepted here; empty Values makes UpdateValuesFromFFT return at
    // once.
    if (count < 0 || count > kMaxItemCount)
        return;
    Values.resize(static_cast<std::size_t>(count), 0);
}

void TKdVisualizer::SetItemLength(int length) {
    // For example 0 becomes 1 and 250 becomes 100, and the comparison uses the clamped value.
    length = std::clamp(length, 1, 100);
    if (length == FItemLength)
        return;
    FItemLength = length;
    repaint();
}

void TKdVisualizer::SetLineSize(float size) {
    // NaN is ignored; any other value, negative included, goes to the stroke unchanged.
    if (!std::isnan(size))
        FItemStroke.setThickness(size);
}

void TKdVisualizer::SetDotSize(float size) {
    // A NaN would otherwise be stored, since NaN never compares equal.
    if (std::isnan(size) || size == FDotSize)
        return;
    FDotSize = size;
    repaint();
}

void TKdVisualizer::SetDataSource(TKdVisualizerData* source) {
    if (source == FDataSource)
        return;
    // Leaving the old list first keeps the element in at most one source.
    if (FDataSource)
        std::erase(FDataSource->VisualizerList, this);
    FDataSource = source;
    if (FDataSource)
        FDataSource->VisualizerList.push_back(this);
    repaint();
}

std::string TKdVisualizer::DataSourceName() const {
    return FDataSource ? FDataSource->Name() : std::string();
}

void TKdVisualizer::SetDataSourceName(std::string_view name) {
    // The trimmed name is kept so that Loaded can look it up again once the scene is complete.
    m_dataSourceName = kStrings::Trim(name);
    SetDataSource(FindSource(m_dataSourceName));
}

void TKdVisualizer::Loaded() {
    // An empty name does nothing here, so a source set directly or the shared one stays.
    if (!m_dataSourceName.empty())
        SetDataSource(FindSource(m_dataSourceName));
}

TKdVisualizerData* TKdVisualizer::FindSource(std::string_view name) const {
    if (name.empty())
        return GetVisualizerMeasure(m_runtime);
    UKIntf::IKContainerIntf* container = iw();
    // Gives nullptr outside a container, and the dynamic_cast gives nullptr for a source of
    // another type.
    return container ? dynamic_cast<TKdVisualizerData*>(container->GetDSbyName(name)) : nullptr;
}

void TKdVisualizer::UpdateValuesFromFFT() {
    if (!FDataSource || Values.empty())
        return;
    BandValues(FDataSource->Spectrum(), FDataSource->FFTSize(), ValueScale(FStyle, size(), FItemLength),
               Values);
    // Silent means every item is below 2.
    const bool silent = std::all_of(Values.begin(), Values.end(), [](int value) { return value < 2; });
    // Only a second silent update in a row skips the repaint; the first one still repaints, so the
    // items drop to their minimum.
    if (silent && IsSilent)
        return;
    IsSilent = silent;
    repaint();
}

void TKdVisualizer::paint(kit::Canvas& canvas) {
    // Draws the rectangle first, with no fill or outline by default, and then the items on top.
    TKdRectangle::paint(canvas);
    if (!FDataSource)
        return;
    DrawVisualizerItems(canvas, {.style = FStyle,
                                 .size = size(),
                                 .values = Values,
                                 .stroke = FItemStroke.stroke(),
                                 .itemLength = FItemLength,
                                 .dotSize = FDotSize,
                                 .opacity = paintOpacity()});
}

} // namespace uKdVisualizer
