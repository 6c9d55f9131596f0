// The reflectable object: its class's property table and the base every reflectable class derives from.
#pragma once

#include "kit/meta/Value.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace kit::meta {

class Object;

// One declared property. Tables of these are constexpr; the declarators of Declare.h fill them.
struct PropInfo {
    std::string_view name;
    Kind kind = Kind::Int;
    std::span<const std::string_view> enumNames{}; // Kind::Enum: the name of each ordinal
    Value (*get)(const Object&) = nullptr;         // every kind but Object
    bool (*set)(Object&, const Value&) = nullptr;  // nullptr: read-only; takes the kind's canonical value
    Object* (*sub)(Object&) = nullptr;             // Kind::Object

    bool isWritable() const { return set != nullptr; }
};

struct ClassInfo {
    std::string_view name;
    const ClassInfo& (*base)() = nullptr; // the base class's staticClass, nullptr at the root
    std::span<const PropInfo> props;

    // ASCII case-insensitive, own properties first, then up the base chain.
    const PropInfo* find(std::string_view propName) const;
};

// The root of every reflectable class. A class without children or a position keeps the defaults.
class Object {
public:
    enum class Axis { X, Y };

    virtual ~Object() = default;

    virtual const ClassInfo& classInfo() const noexcept = 0;
    // The name that paths use to reach this object as a child.
    virtual std::string_view objectName() const noexcept { return {}; }
    virtual std::size_t childCount() const noexcept { return 0; }
    virtual Object* child(std::size_t) const noexcept { return nullptr; }
    // The whole-number "left"/"x"/"top"/"y" rule of controls; false when this object has no position.
    virtual bool setWholePosition(Axis, int) { return false; }

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

// ASCII case-insensitive equality: the rule for property names, child names and registered names.
constexpr bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace kit::meta
