// Properties by name: a class declares its property table once; code sets and reads by dotted path.
//
// Declaring, in the header (two lines per class):
//     static const kit::meta::ClassInfo& staticClass() noexcept;
//     const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
// and in the .cpp one line per property, spelled as scene files and animations write it:
//     const kit::meta::ClassInfo& Shape::staticClass() noexcept {
//         using namespace kit::meta;
//         static constexpr PropInfo props[] = {
//             prop<&Shape::name>("Name"),                              // no setter: read-only
//             prop<&Shape::isVisible, &Shape::setVisible>("Visible"),  // kind from the type
//             colorProp<&Shape::color, &Shape::setColor>("Color"),     // an AlphaColor is a colour
//             object<&Shape::fill>("Fill"),                            // nested: "Fill.Kind"
//         };
//         static_assert(validTable(props));
//         static constexpr ClassInfo info{"Shape", &Control::staticClass, props};
//         return info;
//     }
// An enum property needs the enum's names beside the enum (found by argument-dependent lookup):
//     constexpr std::span<const std::string_view> enumNames(BrushKind) { return kBrushKindNames; }
// Children ("Label1.Text") are found through objectName(), childCount() and child(i).
//
// Using: setProp(obj, "Fill.Kind", Value{std::string("2")}, rules) converts by the property's kind
// (Convert.h) and assigns; getProp reads; FloatRef (PropertyPath.h) serves animations. Outside the
// kit, call KRtti::KSetPropValue / KGetPropValue, which pass the system's text rules.
#pragma once

#include "kit/meta/Convert.h"
#include "kit/meta/Declare.h"
#include "kit/meta/Object.h"
#include "kit/meta/PropertyPath.h"
#include "kit/meta/Value.h"

#include <optional>
#include <string_view>

namespace kit::meta {

// True when the value was assigned. A path that is "left"/"x" or "top"/"y" (trimmed, any case) sets
// the whole-number position of an object that has one. Nothing is set for a path naming no
// writable property or a value the property cannot take; whatever a setter throws is swallowed.
bool setProp(Object& root, std::string_view path, const Value& value, const TextRules& rules) noexcept;

// The current value; nothing for a path naming no value property, or when the getter throws.
std::optional<Value> getProp(Object& root, std::string_view path) noexcept;

} // namespace kit::meta
