#include "shared/uKdComboColorBox.h"

#include "shared/kStrings.h"

#include "kit/gfx/Canvas.h"
#include "kit/gfx/TextMetrics.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <variant>

namespace uKdComboColorBox {

namespace {

constexpr kit::AlphaColor kFrameColor = kit::MakeColor(0, 0, 0);
constexpr kit::AlphaColor kCheckerColor = 0xFFD3D3D3;
constexpr float kCheckerSquare = 5;
// The widest colour text the edit must show whole.
constexpr std::string_view kWidestColorText = "#DDDDDDDD";

kit::Brush solid(kit::AlphaColor color) {
    kit::Brush brush;
    brush.color = color;
    return brush;
}

kit::Stroke line(kit::AlphaColor color) {
    kit::Stroke stroke;
    stroke.brush = solid(color);
    return stroke;
}

void fill(kit::Canvas& canvas, const kit::RectF& r, kit::AlphaColor color, float opacity) {
    canvas.fillRect(kit::RoundRect(r), solid(color), opacity);
}

// The colour over a white and light grey checkerboard, in a black frame, inside content.
void paintSwatch(kit::Canvas& canvas, const kit::RectF& content, kit::AlphaColor color, float opacity) {
    const kit::RectF r{content.left + 3, content.top + 3, content.right - 2, content.bottom - 2};
    if (!(r.width() > 0 && r.height() > 0))
        return;
    fill(canvas, r, kit::MakeColor(255, 255, 255), opacity);
    for (int row = 0; r.top + row * kCheckerSquare < r.bottom; ++row)
        for (int col = 0; r.left + col * kCheckerSquare < r.right; ++col) {
            if ((row + col) % 2 == 0)
                continue;
            const float left = r.left + col * kCheckerSquare;
            const float top = r.top + row * kCheckerSquare;
            fill(canvas, {left, top, std::min(left + kCheckerSquare, r.right), std::min(top + kCheckerSquare, r.bottom)},
                 kCheckerColor, opacity);
        }
    fill(canvas, r, color, opacity);
    canvas.drawRect(kit::RoundRect(r), line(kFrameColor), opacity);
}

std::string valueText(const kit::meta::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, double>)
                return kStrings::roundStr(v);
            else
                return {};
        },
        value);
}

template <class T> T& addPart(kit::Control& parent) {
    return parent.add(std::make_unique<T>());
}

} // namespace

TKdComboColorBox::TKdComboColorBox(const kit::StyleRegistry& styles)
    : StyledControl(styles), m_popup(std::make_unique<kit::Popup>()),
      m_panel(addPart<kit::ColorPanel>(*m_popup)), m_box(addPart<kit::ColorBox>(*m_popup)),
      m_edit(addPart<kit::Edit>(*m_popup)) {
    setSize({60, 22});
    setCanFocus(true);
    setAutoCapture(true);

    m_popup->setSize({300, 160});
    m_popup->padding().setInsets({5, 5, 5, 5});
    m_panel.setAlign(kit::Align::Left);
    m_panel.setWidth(156);
    // The box shows the panel's colour before anyone hears of the change.
    m_panel.onChange = [this](kit::ColorPanel& sender) {
        m_box.setColor(sender.color());
        DoColorChange(sender);
    };
    m_box.setAlign(kit::Align::HorzCenter);
    m_box.setWidth(110);
    m_box.margins().setInsets({15, 60, 15, 40});
    m_box.setColor(m_panel.color());
    m_edit.setBounds(kit::RectF{164, 20, 294, 42});
    m_edit.setText(kStrings::KColorToStr(m_panel.color()), kit::Notify::No);
    m_edit.onChange = [this](kit::Control& sender) { DoTextChange(sender); };
}

const kit::meta::ClassInfo& TKdComboColorBox::staticClass() noexcept {
    using namespace kit::meta;
    using C = TKdComboColorBox;
    static constexpr PropInfo props[] = {
        colorProp<&C::color, &C::setColor>("Color"),
        prop<&C::useAlpha, &C::setUseAlpha>("UseAlpha"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TKdComboColorBox", &kit::StyledControl::staticClass, props};
    return info;
}

void TKdComboColorBox::setBindingValue(const kit::meta::Value& value) {
    if (const auto* color = std::get_if<std::int64_t>(&value))
        setColor(static_cast<kit::AlphaColor>(*color));
    else
        setColor(kStrings::StringToAlphaColor(valueText(value), 0));
}

void TKdComboColorBox::DoColorChange(kit::Control&) {
    m_edit.setText(kStrings::KColorToStr(color()), kit::Notify::No);
    repaint();
    if (onChange)
        onChange(*this);
}

// Typing is not filtered: text that is no "r,g,b[,a]" gives transparent black.
void TKdComboColorBox::DoTextChange(kit::Control&) {
    setColor(kStrings::KStrToColor(m_edit.text(), 0));
}

// The edit grows to show the widest colour text whole, and the pop-up to hold the edit.
void TKdComboColorBox::dropDown() {
    const kit::ControlHost* form = host();
    if (!form)
        return;
    const float textWidth = form->textMetrics().lineWidth(m_edit.font(), kWidestColorText);
    m_edit.setWidth(std::max(m_edit.width(), textWidth + 2 * kEditFrame));
    const float needed = m_edit.x() + m_edit.width() + 8;
    if (needed > width())
        m_popup->setWidth(std::max(m_popup->width(), needed));
    m_popup->popup(*this);
}

void TKdComboColorBox::mouseDown(kit::MouseEvent& e) {
    const kit::AliveToken alive = token();
    StyledControl::mouseDown(e);
    if (!alive.isAlive() || e.button != kit::MouseButton::Left)
        return;
    if (isDroppedDown())
        closeUp();
    else
        dropDown();
}

void TKdComboColorBox::paint(kit::Canvas& canvas) {
    if (!m_contentAlive.isAlive())
        paintSwatch(canvas, localRect(), color(), paintOpacity());
}

void TKdComboColorBox::styleApplied() {
    kit::Control* content = findStyleResource("Content");
    m_contentAlive = content ? content->token() : kit::AliveToken();
    if (content)
        content->onPaint = [this](kit::Control& part, kit::Canvas& canvas, const kit::RectF& r) {
            paintSwatch(canvas, r, color(), part.paintOpacity());
        };
}

} // namespace uKdComboColorBox
