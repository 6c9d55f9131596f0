// The keys a scene type writes straight from its element's properties: one table row per key, read
// by property path and written with default elision (bound keys as their templates, scaled ones as
// their design values).
#pragma once

#include "scene/model/UKObject.h"
#include "shared/KJson.h"

#include <span>
#include <string>
#include <string_view>

namespace TypeKeys {

enum class KeyKind { Bool, Int, Float, Text, Color };

struct Key {
    constexpr Key(std::string_view key_, KeyKind kind_, std::string_view def_ = {},
                  std::string_view path_ = {})
        : key(key_), kind(kind_), def(def_), path(path_) {}

    std::string_view key; // the JSON key
    KeyKind kind;
    std::string_view def;  // the default as text: "0", "12", "255,255,255,255"; none for Booleans
    std::string_view path; // the element's property path, when it is not the key itself
};

// Writes each key the element has a value for, in the table's order.
void Save(UKObject::KObjectBase& model, KJson::Json& node, std::span<const Key> keys);

// The element's value at the path as text ("" when it has none).
std::string ElementText(UKObject::KObjectBase& model, std::string_view path);

// The platform's general float text: up to 15 significant digits of the single value, ".".
std::string GeneralFloatText(float value);

// "\r\t" + property + ":" + value + ";": one line of a model's CSS.
std::string CssLine(std::string_view property, std::string_view value);

// The list with the words appended, one per line ("\r\n").
std::string WithWords(std::string list, std::string_view words);

} // namespace TypeKeys
