#include "kit/widgets/Expander.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Palette.h"

#include <memory>

namespace kit {

namespace {

// The header: a face, an arrow showing the state, and the caption.
class ExpanderHeader final : public Control {
public:
    explicit ExpanderHeader(Expander& owner) : m_owner(owner) {}

protected:
    void click() override {
        Control::click();
        m_owner.setExpanded(!m_owner.isExpanded());
    }
    void paint(Canvas& canvas) override {
        Brush face;
        face.color = palette::kFace;
        canvas.fillRect(RoundRect(localRect()), face, paintOpacity());
        paintArrow(canvas);
        TextSettings caption;
        caption.fontColor = palette::kText;
        canvas.fillText({height(), 0, width(), height()}, m_owner.text(), caption, paintOpacity());
    }

private:
    // Pointing down while expanded, right while collapsed.
    void paintArrow(Canvas& canvas) {
        const float c = height() / 2;
        const float s = height() / 6;
        Path arrow;
        if (m_owner.isExpanded()) {
            arrow.moveTo({c - s, c - s / 2});
            arrow.lineTo({c + s, c - s / 2});
            arrow.lineTo({c, c + s / 2 + s / 2});
        } else {
            arrow.moveTo({c - s / 2, c - s});
            arrow.lineTo({c + s / 2 + s / 2, c});
            arrow.lineTo({c - s / 2, c + s});
        }
        arrow.close();
        Brush ink;
        ink.color = palette::kText;
        canvas.fillPath(arrow, ink, paintOpacity());
    }

    Expander& m_owner;
};

} // namespace

const meta::ClassInfo& Expander::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Expander::text, &Expander::setText>("Text"),
        prop<&Expander::isExpanded, &Expander::setExpanded>("IsExpanded"),
        prop<&Expander::headerHeight, &Expander::setHeaderHeight>("HeaderHeight"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Expander", &Control::staticClass, props};
    return info;
}

Expander::Expander() {
    m_header = &add(std::make_unique<ExpanderHeader>(*this));
    m_header->setName("header");
    m_header->setHeight(kDefaultHeaderHeight);
    m_header->setAlign(Align::Top);
    m_slot = &m_header->add(std::make_unique<Layout>());
    m_slot->setName("slot");
    m_slot->setAlign(Align::Right);
    m_slot->setWidth(0);
    m_content = &add(std::make_unique<Layout>());
    m_content->setName("content");
    m_content->setAlign(Align::Client);
    setHeight(kDefaultHeaderHeight);
}

void Expander::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    m_header->repaint();
}

void Expander::setExpanded(bool expanded) {
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (expanded) {
        m_content->setVisible(true);
        setHeight(m_expandedHeight);
    } else {
        m_expandedHeight = height();
        m_content->setVisible(false);
        setHeight(headerHeight());
    }
    m_header->repaint();
    if (onExpandedChanged)
        onExpandedChanged(*this);
}

void Expander::setHeaderHeight(float height) {
    if (height == headerHeight())
        return;
    m_header->setHeight(height);
    if (!m_expanded)
        setHeight(height);
}

} // namespace kit
