#include "kit/meta/Reflection.h"

#include <utility>

namespace kit::meta {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::optional<Object::Axis> wholePositionAxis(std::string_view path) {
    const std::string_view name = trimmed(path);
    if (iequals(name, "left") || iequals(name, "x"))
        return Object::Axis::X;
    if (iequals(name, "top") || iequals(name, "y"))
        return Object::Axis::Y;
    return std::nullopt;
}

// The value read as a whole number by the rules of an Int property.
std::optional<int> wholeNumber(const Value& value, const TextRules& rules) {
    static constexpr PropInfo kWhole{"whole", Kind::Int};
    const std::optional<Value> v = convert(value, kWhole, rules);
    const auto* i = v ? std::get_if<std::int64_t>(&*v) : nullptr;
    if (!i || !std::in_range<int>(*i))
        return std::nullopt;
    return static_cast<int>(*i);
}

} // namespace

bool setProp(Object& root, std::string_view path, const Value& value, const TextRules& rules) noexcept {
    try {
        if (const auto axis = wholePositionAxis(path))
            if (const auto whole = wholeNumber(value, rules); whole && root.setWholePosition(*axis, *whole))
                return true;
        const Target t = resolve(root, path);
        if (!t || !t.prop->isWritable())
            return false;
        const std::optional<Value> v = convert(value, *t.prop, rules);
        return v && t.prop->set(*t.obj, *v);
    } catch (...) {
        return false; // a setter that fails (say, an unreadable picture) leaves the rest as it was
    }
}

std::optional<Value> getProp(Object& root, std::string_view path) noexcept {
    try {
        const Target t = resolve(root, path);
        if (!t || t.prop->kind == Kind::Object)
            return std::nullopt;
        return t.prop->get(*t.obj);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace kit::meta
