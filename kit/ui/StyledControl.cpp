#include "kit/ui/StyledControl.h"

#include <cctype>
#include <span>
#include <utility>

namespace kit {

namespace {

// An event handler member that styles may set, by its name.
template <class Handler> struct EventSlot {
    std::string_view name;
    Handler Control::*slot;
};
constexpr EventSlot<Control::Handler> kHandlerSlots[] = {
    {"onclick", &Control::onClick},
    {"ondblclick", &Control::onDblClick},
    {"onmouseenter", &Control::onMouseEnter},
    {"onmouseleave", &Control::onMouseLeave},
};
constexpr EventSlot<Control::MouseHandler> kMouseSlots[] = {
    {"onmousedown", &Control::onMouseDown},
    {"onmouseup", &Control::onMouseUp},
    {"onmousemove", &Control::onMouseMove},
};

// Sets the part's handler of that name (ASCII case-insensitively); false when no slot has it.
template <class Handler>
bool setEvent(Control& part, std::string_view name, std::span<const EventSlot<Handler>> slots,
              Handler handler) {
    for (const EventSlot<Handler>& s : slots)
        if (meta::iequals(s.name, name)) {
            part.*s.slot = std::move(handler);
            return true;
        }
    return false;
}

Control* findByName(Control& c, std::string_view name) {
    if (meta::iequals(c.name(), name))
        return &c;
    for (Control* child : c.children())
        if (Control* found = findByName(*child, name))
            return found;
    return nullptr;
}

} // namespace

const meta::ClassInfo& StyledControl::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&StyledControl::styleLookup, &StyledControl::setStyleLookup>("StyleLookup"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"StyledControl", &Control::staticClass, props};
    return info;
}

void StyledControl::setStyleLookup(std::string_view name) {
    if (name == m_styleLookup)
        return;
    m_styleLookup = name;
    if (m_styleApplied)
        applyStyleLookup();
}

std::string StyledControl::defaultStyleName() const {
    std::string name(classInfo().name);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + "style";
}

void StyledControl::applyStyleLookup() {
    freeStyle();
    m_styleApplied = true;
    std::unique_ptr<Control> style =
        m_styles.contains(m_styleLookup) ? m_styles.build(m_styleLookup) : m_styles.build(defaultStyleName());
    if (!style)
        return;
    style->setAlign(Align::Contents);
    style->setHitTestable(false);
    m_styleRoot = &add(std::move(style), 0);
    m_rootAlive = m_styleRoot->token();
    const AliveToken alive = token();
    styleApplied();
    if (alive.isAlive() && onApplyStyleLookup)
        onApplyStyleLookup(*this);
}

void StyledControl::freeStyle() {
    if (Control* old = styleRoot(); old && old->parent() == this)
        remove(*old);
    m_styleRoot = nullptr;
    m_rootAlive = AliveToken();
}

Control* StyledControl::findStyleResource(std::string_view name) {
    if (!m_styleApplied)
        applyStyleLookup();
    Control* style = styleRoot();
    return style ? findByName(*style, name) : nullptr;
}

StyledControl::PartPath StyledControl::resolvePart(std::string_view path) {
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos)
        return {};
    return {findStyleResource(path.substr(0, dot)), path.substr(dot + 1)};
}

bool StyledControl::setStyleData(std::string_view path, const meta::Value& value, const meta::TextRules& rules) {
    const PartPath p = resolvePart(path);
    return p.part && meta::setProp(*p.part, p.property, value, rules);
}

std::optional<meta::Value> StyledControl::styleData(std::string_view path) {
    const PartPath p = resolvePart(path);
    return p.part ? meta::getProp(*p.part, p.property) : std::nullopt;
}

bool StyledControl::setStyleObject(std::string_view path, meta::Object* object) {
    const PartPath p = resolvePart(path);
    if (!p.part || !meta::iequals(p.property, "tagobject"))
        return false;
    p.part->setTagObject(object);
    return true;
}

bool StyledControl::setStyleEvent(std::string_view path, Handler handler) {
    const PartPath p = resolvePart(path);
    return p.part && setEvent<Handler>(*p.part, p.property, kHandlerSlots, std::move(handler));
}

bool StyledControl::setStyleEvent(std::string_view path, MouseHandler handler) {
    const PartPath p = resolvePart(path);
    return p.part && setEvent<MouseHandler>(*p.part, p.property, kMouseSlots, std::move(handler));
}

} // namespace kit
