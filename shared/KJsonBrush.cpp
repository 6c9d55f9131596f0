/*
 * Writes a brush or a stroke as flat members of a JSON object, each named prefix + field. Every
 * member goes through the default-eliding setJs, so a member equal to its default is removed.
 * setPaintJs writes the kind, colour and gradient fields that brushes and strokes share;
 * setStrokeJs then adds cap, join, dash and thickness.
 */
#include "shared/KJsonBrush.h"

#include "shared/KClassHelper.h"
#include "shared/KJson.h"
#include "shared/kStrings.h"

#include <string>

namespace KJson {

namespace {

constexpr std::string_view kWhiteText = "255,255,255,255";

std::string Key(std::string_view prefix, std::string_view name) {
    return std::string(prefix) + std::string(name);
}

template <typename Enum> int Ordinal(Enum value) {
    // An enum is stored as its underlying integer, so reordering an enumerator changes what files
    // already written mean.
    return static_cast<int>(value);
}

// The members shared by brushes and strokes.
void setPaintJs(Json& node, std::string_view prefix, const kit::Brush& brush, int kindDef,
                std::string_view colorDef) {
    const kit::Gradient& gradient = brush.gradient;
    setJs(node, Key(prefix, "kind"), Ordinal(brush.kind), kindDef);
    setJs(node, Key(prefix, "color"), kStrings::KColorToStr(brush.color), colorDef);
    // "gradient.startColor" becomes part of a single member name, because setJs takes names and
    // not paths. A dotted path read with getJsp would instead look for a nested "gradient" object.
    setJs(node, Key(prefix, "gradient.startColor"),
          kStrings::KColorToStr(KClassHelper::GetStartColor(gradient)), "0,0,0,255");
    setJs(node, Key(prefix, "gradient.stopColor"),
          kStrings::KColorToStr(KClassHelper::GetStopColor(gradient)), kWhiteText);
    setJs(node, Key(prefix, "gradient.direction"), Ordinal(KClassHelper::getDirection(gradient)), 0);
    setJs(node, Key(prefix, "gradient.style"), Ordinal(gradient.style), 0);
}

} // namespace

void setBrushJs(Json& node, std::string_view prefix, const kit::Brush& brush) {
    // Only the "back_" prefix gets grey as its default colour; every other prefix defaults to
    // white. Readers have to pass the same default for elision to round-trip.
    const std::string_view colorDef = prefix == "back_" ? "128,128,128,255" : kWhiteText;
    setPaintJs(node, prefix, brush, Ordinal(kit::BrushKind::Solid), colorDef);
}

void setStrokeJs(Json& node, std::string_view prefix, const kit::Stroke& stroke) {
    // A stroke's kind defaults to None, where a brush's defaults to Solid, so a stroke without a
    // kind member reads as no stroke.
    setPaintJs(node, prefix, stroke.brush, Ordinal(kit::BrushKind::None), kWhiteText);
    setJs(node, Key(prefix, "cap"), Ordinal(stroke.cap), Ordinal(kit::StrokeCap::Round));
    setJs(node, Key(prefix, "join"), Ordinal(stroke.join), Ordinal(kit::StrokeJoin::Round));
    setJs(node, Key(prefix, "dash"), Ordinal(stroke.dash), Ordinal(kit::StrokeDash::Solid));
    // The thickness is stored as FloatText, so 1.5 is written as the string "1.5", and a thickness
    // of exactly 1 is removed.
    setJs(node, Key(prefix, "thickness"), stroke.thickness, 1.0f);
}

} // namespace KJson
