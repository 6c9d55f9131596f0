// The swimming layer, sprite, visualizer, progress bar, ring and pie types.
#include "scene/model/GaugeTypes.h"

#include "scene/model/TypeKeys.h"
#include "scene/model/ValueReading.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KJsonBrush.h"
#include "shared/KRtti.h"
#include "shared/KRttiBrush.h"
#include "shared/KScreen.h"
#include "shared/kStrings.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace VisualTypes {

namespace {

using TypeKeys::Key;
using TypeKeys::KeyKind;

// "speed" is written between these and the actions: the layer changes its speed as it swims.
constexpr Key kSwimKeys[] = {
    {"style", KeyKind::Int, "0"},
    {"startDirection", KeyKind::Int, "0"},
    {"swim", KeyKind::Bool, {}},
    {"keepInRange", KeyKind::Bool, {}},
};
// These are written after the actions, so they close the layer's own keys.
constexpr Key kSwimLimitKeys[] = {
    {"topLimit", KeyKind::Int, "-999"},
    {"bottomLimit", KeyKind::Int, "-999"},
};

// These keys come before the item stroke keys in SavePropertys.
constexpr Key kVisualizerKeys[] = {
    {"style", KeyKind::Int, "0"},
    {"lineSize", KeyKind::Float, "10"},
    {"dotSize", KeyKind::Float, "2.5"},
    // A default no count equals: both are always written.
    {"itemLength", KeyKind::Int, "12345681"},
    {"itemCount", KeyKind::Int, "12345681"},
};

// They are written after "percent". borderLineSize is also recorded in SaveScaleValue.
constexpr Key kPieKeys[] = {
    {"startAngle", KeyKind::Float, "-90"},
    {"frontColor", KeyKind::Color, "192,192,192,255"},
    {"backColor", KeyKind::Color, "128,128,128,255"},
    {"borderLineColor", KeyKind::Color, "192,192,192,255"},
    {"borderLineSize", KeyKind::Int, "3"},
};

// A percent as the gauges show it: the nearest whole number, the current one when unreadable.
float WholePercent(const kit::meta::Value& value, float current) {
    // Example: "42.6" becomes 43 and "42.5" becomes 43, since std::round rounds halves away from
    // zero. Unreadable text keeps the current value, which is rounded too.
    return std::round(kStrings::kstrtofloat(KRtti::ValueText(value), current));
}

// The brush keys are written with a dot ("back_gradient.startColor") and named without one
// ("back_gradientStartColor"); both read back, so a saved gradient survives a reload.
std::string BrushKeyName(std::string_view name) {
    // Every dot is removed and nothing else changes: "a.b.c" becomes "abc".
    std::string undotted(name);
    std::erase(undotted, '.');
    return undotted;
}

// The "back_"/"front_" brush of a bar: its outline's brush.
bool SetBarBrush(kit::StrokeValue& layer, std::string_view prefix, std::string_view name,
                 std::string_view text) {
    // The stroke is copied and only its brush is edited. It is written back only when the key
    // matched, so an unmatched name leaves the layer alone and the caller can try the next prefix.
    kit::Stroke stroke = layer.stroke();
    if (!KRtti::SetBrushProperty(stroke.brush, prefix, BrushKeyName(name), text))
        return false;
    layer.setStroke(stroke);
    return true;
}

bool SetRingStroke(kit::StrokeValue& layer, std::string_view prefix, std::string_view name,
                   std::string_view text) {
    // Same as SetBarBrush, but the key may change any part of the stroke, not only its brush.
    kit::Stroke stroke = layer.stroke();
    if (!KRtti::SetStrokeProperty(stroke, prefix, BrushKeyName(name), text))
        return false;
    layer.setStroke(stroke);
    return true;
}

} // namespace

// --- Swimming layer

KSwimLayerModel::KSwimLayerModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                 uKdSwimLayer::TkdSwimLayer& element)
    : KRectangleBase(runtime, owner, &element), swim(element), FSpeed(element.Speed()) {
    ResetEvents();
    // The source's direction events run the actions set under "onSwimToLeft" and "onSwimToRight".
    // The handlers hold this, which is why the destructor clears them.
    swim.OnSwimToLeftEvent = [this](uKdSwimLayer::TkdSwimLayer&) { DoAction(FOnSwimToLeft); };
    swim.OnSwimToRightEvent = [this](uKdSwimLayer::TkdSwimLayer&) { DoAction(FOnSwimToRight); };
}

// The handlers are cleared so the element cannot call into a destroyed model.
KSwimLayerModel::~KSwimLayerModel() {
    swim.OnSwimToLeftEvent = nullptr;
    swim.OnSwimToRightEvent = nullptr;
}

// The layer's own event names are pushed before the base's, so they come first in Events.
void KSwimLayerModel::InitAllEvents() {
    Events.push_back("onSwimToLeft");
    Events.push_back("onSwimToRight");
    KRectangleBase::InitAllEvents();
}

// The action names stop here. "speed" is not one of them, so it reaches the base and is then also
// kept in FSpeed.
void KSwimLayerModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    if (kStrings::eq(name, "onSwimToLeft"))
        FOnSwimToLeft = KRtti::ValueText(value);
    else if (kStrings::eq(name, "onSwimToRight"))
        FOnSwimToRight = KRtti::ValueText(value);
    else
        KRectangleBase::SetProperty(name, value);
    // FSpeed keeps the speed as set, which is saved instead of the element's changing one. An
    // unreadable value keeps the previous FSpeed.
    if (kStrings::eq(name, "speed"))
        FSpeed = UKObject::ValueAsInt(value, FSpeed);
}

// The written order is the style keys, "speed", the two actions, the limits, and then the base's
// keys.
void KSwimLayerModel::SavePropertys(KJson::Json& node) {
    TypeKeys::Save(*this, node, kSwimKeys);
    // The design speed is written with 2 as its default.
    setBindJs(node, "speed", 2, FSpeed);
    KJson::setJs(node, "onSwimToLeft", FOnSwimToLeft, "");
    KJson::setJs(node, "onSwimToRight", FOnSwimToRight, "");
    TypeKeys::Save(*this, node, kSwimLimitKeys);
    KRectangleBase::SavePropertys(node);
}

// --- Sprite

KSpriteModel::KSpriteModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                           uKdSprite::TkdSprite& element)
    : KSwimLayerModel(runtime, owner, element), sprite(element) {}

// "folder" is reported as skipped, besides whatever the swim layer skips. SetProperty handles it
// itself.
bool KSpriteModel::IsSkipProperty(std::string_view name) {
    return kStrings::eq(name, "folder") || KSwimLayerModel::IsSkipProperty(name);
}

void KSpriteModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    // Width and height are recorded as design sizes through pix2dip, and the name still falls
    // through to the swim layer below.
    if (kStrings::eq(name, "width"))
        FWidth = KScreen::pix2dip(UKObject::ValueAsNumber(value, FWidth.value_or(0)));
    else if (kStrings::eq(name, "height"))
        FHeight = KScreen::pix2dip(UKObject::ValueAsNumber(value, FHeight.value_or(0)));
    // Every name except "folder" goes on to the swim layer, width and height included.
    if (!kStrings::eq(name, "folder")) {
        KSwimLayerModel::SetProperty(name, value);
        return;
    }
    // A blank skin name leaves the current folder as it is.
    const std::string skin = kStrings::Trim(KRtti::ValueText(value));
    if (skin.empty())
        return;
    // The root path is tried first, then the app-data path, and a blank base is skipped. The first
    // "<base>/Skins/<skin>/" that exists is taken. When neither exists, the folder stays
    // unchanged.
    for (const std::string& base : {GetRootPath(), GetAppDataPath()}) {
        if (kStrings::Trim(base).empty())
            continue;
        const std::string folder = FileIO::WithTrailingDelimiter(FileIO::WithTrailingDelimiter(base) +
                                                                 "Skins" + FileIO::PathDelimiter() + skin);
        if (FileIO::DirectoryExists(folder)) {
            sprite.setFolder(folder);
            return;
        }
    }
}

// The pet shows at its skin's size (none without a skin): what the scene gave is written back,
// and nothing when it gave none.
void KSpriteModel::SavePropertys(KJson::Json& node) {
    // The base writes its keys first. Width and height are then replaced or erased here.
    KSwimLayerModel::SavePropertys(node);
    const std::pair<const char*, const std::optional<float>&> sizes[] = {{"width", FWidth}, {"height", FHeight}};
    for (const auto& [key, design] : sizes) {
        // A bound size keeps what the base wrote.
        if (BoundTemplate(key))
            continue;
        // The recorded size is rounded with lround, so 99.6 is written as "100". With no recorded
        // size, the key is removed.
        if (design)
            setBindJs(node, key, "-12345", std::to_string(std::lround(*design)).c_str());
        else
            node.erase(key);
    }
}

// The sprite's base y is updated only after the inherited finishing step has run.
void KSpriteModel::InitFinished() {
    KSwimLayerModel::InitFinished();
    sprite.UpdateBaseY();
}

// --- Visualizer

KVisualizerModel::KVisualizerModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                   uKdVisualizer::TKdVisualizer& element)
    : KRectangleBase(runtime, owner, &element), vis(element) {}

// A copy of the item stroke takes one key and is stored back. A name that no branch takes goes to
// the base without touching the stroke.
void KVisualizerModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    const std::string text = KRtti::ValueText(value);
    kit::Stroke stroke = vis.ItemStroke().stroke();
    if (kStrings::eq(name, "itemStrokeColor")) {
        stroke.brush.color = kStrings::StringToAlphaColor(text, 0xFFFFFFFFu);
    } else if (kStrings::eq(name, "LineSize")) {
        // Unreadable text keeps the present thickness.
        stroke.thickness = kStrings::kstrtofloat(text, stroke.thickness);
    } else if (!KRtti::SetStrokeProperty(stroke, "itemStroke", name, text)) {
        KRectangleBase::SetProperty(name, value);
        return;
    }
    vis.SetItemStroke(stroke);
}

// The visualizer keys come first, then the item stroke keys, then the base's.
void KVisualizerModel::SavePropertys(KJson::Json& node) {
    TypeKeys::Save(*this, node, kVisualizerKeys);
    const kit::Stroke& stroke = vis.ItemStroke().stroke();
    const auto& points = stroke.brush.gradient.points;
    KJson::setJs(node, "itemStrokeColor", kStrings::KColorToStr(stroke.brush.color), "138,218,255,255");
    KJson::setJs(node, "itemStrokeKind", static_cast<int>(stroke.brush.kind), 1);
    // The gradient colors are written only when the gradient has points, taken from the first and
    // last point.
    if (!points.empty()) {
        KJson::setJs(node, "itemStrokeGradientStartColor", kStrings::KColorToStr(points.front().color),
                     "0,0,0,255");
        KJson::setJs(node, "itemStrokeGradientStopColor", kStrings::KColorToStr(points.back().color),
                     "255,255,255,255");
    }
    KJson::setJs(node, "itemStrokeGradientStyle", static_cast<int>(stroke.brush.gradient.style), 0);
    KJson::setJs(node, "itemStrokeCap", static_cast<int>(stroke.cap), 0);
    KJson::setJs(node, "itemStrokeDash", static_cast<int>(stroke.dash), 0);
    KRectangleBase::SavePropertys(node);
}

// lineSize and dotSize are recorded after the base's values, so they follow the window scale.
void KVisualizerModel::SaveScaleValue() {
    KRectangleBase::SaveScaleValue();
    RecordScaleValue("lineSize");
    RecordScaleValue("dotSize");
}

// --- Progress bar

KProgressBarModel::KProgressBarModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                                     uKDControls::TKdProgressBar& element)
    : KRectangleBase(runtime, owner, &element), pb(element) {}

// The names are tried in order: Percent, the two sources, the "back_" brush, the "front_" brush,
// and last the base. A source is stored as a full path and saved again through ShortPath.
void KProgressBarModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    const std::string text = KRtti::ValueText(value);
    if (kStrings::eq(name, "Percent"))
        pb.setPercent(WholePercent(value, pb.percent()));
    else if (kStrings::eq(name, "frontSrc"))
        pb.setFrontSrc(FullPath(text));
    else if (kStrings::eq(name, "backSrc"))
        pb.setBackSrc(FullPath(text));
    else if (!SetBarBrush(pb.back(), "back_", name, text) && !SetBarBrush(pb.front(), "front_", name, text))
        KRectangleBase::SetProperty(name, value);
}

// Percent is written as general float text with "0" as its default, and the brushes under their
// prefixes.
void KProgressBarModel::SavePropertys(KJson::Json& node) {
    KJson::setJs(node, "backSrc", ShortPath(pb.backSrc()), "");
    KJson::setJs(node, "frontSrc", ShortPath(pb.frontSrc()), "");
    setBindJs(node, "percent", "0", TypeKeys::GeneralFloatText(pb.percent()));
    KJson::setBrushJs(node, "back_", pb.back().stroke().brush);
    KJson::setBrushJs(node, "front_", pb.front().stroke().brush);
    KRectangleBase::SavePropertys(node);
}

// --- Ring

KCircleModel::KCircleModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                           uKDControls::TKdCircleProgressBar& element)
    : KRectangleBase(runtime, owner, &element), pb(element) {}

// "Size" sets the thickness shared by the ring's outlines, and unreadable text keeps it. Other
// names try the "back_" stroke, then the "front_" stroke, then the base.
void KCircleModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    const std::string text = KRtti::ValueText(value);
    if (kStrings::eq(name, "Percent"))
        pb.setPercent(WholePercent(value, pb.percent()));
    else if (kStrings::eq(name, "Size"))
        pb.setRingSize(kStrings::kstrtofloat(text, pb.ringSize()));
    else if (kStrings::eq(name, "Color"))
        pb.setDiscColor(kStrings::StringToAlphaColor(text, 0));
    else if (!SetRingStroke(pb.back(), "back_", name, text) &&
             !SetRingStroke(pb.front(), "front_", name, text))
        KRectangleBase::SetProperty(name, value);
}

// The ring size and both outline thicknesses go through DesignThickness, so design values are
// written, not scaled ones.
void KCircleModel::SavePropertys(KJson::Json& node) {
    setBindJs(node, "percent", "0", TypeKeys::GeneralFloatText(pb.percent()));
    setBindJs(node, "size", "0", TypeKeys::GeneralFloatText(DesignThickness(pb.ringSize())));
    setBindJs(node, "color", "0,0,0,0", kStrings::KColorToStr(pb.discColor()));
    KJson::setStrokeJs(node, "back_", DesignStroke(pb.back().stroke()));
    KJson::setStrokeJs(node, "front_", DesignStroke(pb.front().stroke()));
    KRectangleBase::SavePropertys(node);
}

// The ring's size is both outlines' thickness and follows the window scale, so an outline shown
// at the ring's size has the size's design; one set apart is unscaled.
float KCircleModel::DesignThickness(float shown) const {
    // Example: "Size" was recorded as 10 and the scaled ring shows 15. An outline 15 thick is then
    // saved as 10, while one 12 thick goes through conUnScale. With no recorded Size, every
    // thickness is unscaled.
    if (const std::optional<double> designSize = ScaleValue("Size"); designSize && shown == pb.ringSize())
        return static_cast<float>(*designSize);
    return conUnScale(shown);
}

// Only the thickness is replaced; the brush, cap and dash stay as shown.
kit::Stroke KCircleModel::DesignStroke(const kit::Stroke& shown) const {
    kit::Stroke design = shown;
    design.thickness = DesignThickness(shown.thickness);
    return design;
}

// Size is recorded so that its design value can be recovered in DesignThickness.
void KCircleModel::SaveScaleValue() {
    KRectangleBase::SaveScaleValue();
    RecordScaleValue("Size");
}

// --- Pie

KPieModel::KPieModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TKdPie& element)
    : KRectangleBase(runtime, owner, &element), pb(element) {}

// Unreadable StartAngle text falls back to -90, not to the current angle. The color keys fall back
// to their given defaults.
void KPieModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    const std::string text = KRtti::ValueText(value);
    if (kStrings::eq(name, "Percent"))
        pb.setPercent(WholePercent(value, pb.percent()));
    else if (kStrings::eq(name, "StartAngle"))
        pb.setStartAngle(kStrings::kstrtofloat(text, -90));
    else if (kStrings::eq(name, "borderLineColor"))
        pb.setBorderLineColor(kStrings::StringToAlphaColor(text, 0xFFC0C0C0u));
    else if (kStrings::eq(name, "frontColor"))
        pb.setFrontColor(kStrings::StringToAlphaColor(text, 0xFFC0C0C0u));
    else if (kStrings::eq(name, "backColor"))
        pb.setBackColor(kStrings::StringToAlphaColor(text, 0xFF808080u));
    else
        KRectangleBase::SetProperty(name, value);
}

// Percent comes first, then the pie keys, then the base's.
void KPieModel::SavePropertys(KJson::Json& node) {
    setBindJs(node, "percent", "0", TypeKeys::GeneralFloatText(pb.percent()));
    TypeKeys::Save(*this, node, kPieKeys);
    KRectangleBase::SavePropertys(node);
}

// borderLineSize is recorded, so the pie's border follows the window scale.
void KPieModel::SaveScaleValue() {
    KRectangleBase::SaveScaleValue();
    RecordScaleValue("borderLineSize");
}

} // namespace VisualTypes
