// Dotted property paths ("Position.X", "Label1.Fill.Color") resolved to an object and its property.
#pragma once

#include "kit/meta/Object.h"

#include <string_view>

namespace kit::meta {

struct Target {
    Object* obj = nullptr;
    const PropInfo* prop = nullptr;

    explicit operator bool() const { return prop != nullptr; }
};

// Each segment before the last names a nested object of the current object or, failing that, a
// child of it (by objectName, in child order, the rest resolved on that child). Names compare
// ASCII case-insensitively and untrimmed. A segment that resolves to nothing, an empty segment or
// an empty path gives an empty target: nothing is ever set on an object the path did not name.
Target resolve(Object& root, std::string_view path);

// As resolve, but empty unless the property is writable and of the given kind: what an animation
// may set each frame.
Target resolveWritable(Object& root, std::string_view path, Kind kind);

// A writable Float property reached by a path, for animations: resolved once, then read and
// written each frame. Empty when the path names no writable Float; an empty one reads 0 and
// writes nothing, so an animation on a bad path still runs to its end. Valid while the object lives.
class FloatRef {
public:
    FloatRef() = default;
    static FloatRef resolve(Object& root, std::string_view path);

    explicit operator bool() const { return m_prop != nullptr; }
    double get() const;
    void set(double value) const;

private:
    FloatRef(Object* obj, const PropInfo* prop) : m_obj(obj), m_prop(prop) {}

    Object* m_obj = nullptr; // not owned
    const PropInfo* m_prop = nullptr;
};

} // namespace kit::meta
