#include "kit/meta/PropertyPath.h"

#include <variant>

namespace kit::meta {

Target resolve(Object& root, std::string_view path) {
    const auto dot = path.find('.');
    if (dot == std::string_view::npos) {
        const PropInfo* prop = path.empty() ? nullptr : root.classInfo().find(path);
        return prop ? Target{&root, prop} : Target{};
    }
    const std::string_view head = path.substr(0, dot);
    const std::string_view rest = path.substr(dot + 1);
    if (head.empty())
        return {};
    // A nested object wins over a child of the same name.
    if (const PropInfo* prop = root.classInfo().find(head); prop && prop->kind == Kind::Object) {
        Object* sub = prop->sub(root);
        return sub ? resolve(*sub, rest) : Target{};
    }
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (Object* c = root.child(i); c && iequals(c->objectName(), head))
            if (const Target t = resolve(*c, rest))
                return t;
    return {};
}

Target resolveWritable(Object& root, std::string_view path, Kind kind) {
    const Target t = resolve(root, path);
    return t && t.prop->kind == kind && t.prop->isWritable() ? t : Target{};
}

FloatRef FloatRef::resolve(Object& root, std::string_view path) {
    const Target t = resolveWritable(root, path, Kind::Float);
    return FloatRef(t.obj, t.prop);
}

double FloatRef::get() const {
    return m_prop ? std::get<double>(m_prop->get(*m_obj)) : 0.0;
}

void FloatRef::set(double value) const {
    if (m_prop)
        m_prop->set(*m_obj, Value{value});
}

} // namespace kit::meta
