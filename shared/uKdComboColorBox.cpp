#include "uKdComboColorBox.h"

#include "kStrings.h"

#include "kit/gfx/Canvas.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <variant>

namespace uKdComboColorBox {

namespace {

constexpr int kKeyBack = 0x08;
constexpr int kKeyReturn = 0x0D;

constexpr kit::AlphaColor kFrameColor = kit::MakeColor(0, 0, 0);
constexpr kit::AlphaColor kEditColor = kit::MakeColor(255, 255, 255);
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

// ---- stand-in parts

void ColorBox::setColor(kit::AlphaColor color) {
    if (color == m_color)
        return;
    m_color = color;
    repaint();
}

void ColorBox::paint(kit::Canvas& canvas) {
    fill(canvas, localRect(), m_color, paintOpacity());
}

void ColorPanel::setColor(kit::AlphaColor color) {
    if (color == m_color)
        return;
    m_color = color;
    if (m_box)
        m_box->setColor(color);
    repaint();
    if (onChange)
        onChange(*this);
}

ColorEdit::ColorEdit() {
    setCanFocus(true);
}

void ColorEdit::setText(std::string_view text) {
    m_text = text;
    m_committed = text;
    repaint();
}

void ColorEdit::paint(kit::Canvas& canvas) {
    fill(canvas, localRect(), kEditColor, paintOpacity());
    canvas.drawRect(kit::RoundRect(localRect()), line(kFrameColor), paintOpacity());
    const kit::RectF inner{kFrame, 0, width() - kFrame, height()};
    canvas.fillText(inner, m_text, m_settings, paintOpacity());
}

void ColorEdit::mouseDown(kit::MouseEvent& e) {
    setFocus();
    Control::mouseDown(e);
}

// Colour texts are ASCII: other characters are not taken.
void ColorEdit::keyDown(kit::KeyEvent& e) {
    if (e.key == kKeyReturn) {
        e.handled = true;
        commit();
    } else if (e.key == kKeyBack) {
        e.handled = true;
        if (!m_text.empty())
            m_text.pop_back();
        repaint();
    } else if (e.ch >= 0x20 && e.ch < 0x7F) {
        e.handled = true;
        m_text += static_cast<char>(e.ch);
        repaint();
    }
    if (!e.handled)
        Control::keyDown(e);
}

void ColorEdit::focusLost() {
    Control::focusLost();
    commit();
}

void ColorEdit::commit() {
    if (m_text == m_committed)
        return;
    m_committed = m_text;
    if (onChange)
        onChange(*this);
}

// ---- TKdComboColorBox

TKdComboColorBox::TKdComboColorBox(const kit::TextMetrics& metrics, const kit::StyleRegistry& styles)
    : StyledControl(styles), m_metrics(metrics), m_popup(addPart<kit::Control>(*this)),
      m_panel(addPart<ColorPanel>(m_popup)), m_box(addPart<ColorBox>(m_popup)), m_edit(addPart<ColorEdit>(m_popup)) {
    setSize({60, 22});
    setCanFocus(true);
    setAutoCapture(true);

    m_popup.setVisible(false);
    m_popup.setSize({300, 160});
    m_popup.padding().setInsets({5, 5, 5, 5});
    m_panel.setAlign(kit::Align::Left);
    m_panel.setWidth(156);
    m_panel.setColorBox(&m_box);
    m_panel.onChange = [this](kit::Control& sender) { DoColorChange(sender); };
    m_box.setAlign(kit::Align::HorzCenter);
    m_box.setWidth(110);
    m_box.margins().setInsets({15, 60, 15, 40});
    m_box.setColor(m_panel.color());
    m_edit.setBounds(kit::RectF{164, 20, 294, 42});
    m_edit.setText(kStrings::KColorToStr(m_panel.color()));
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
    m_edit.setText(kStrings::KColorToStr(color()));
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
    m_popup.position().setPoint({0, height()});
    const float textWidth = m_metrics.lineWidth(m_edit.textSettings().font, kWidestColorText);
    m_edit.setWidth(std::max(m_edit.width(), textWidth + 2 * ColorEdit::kFrame));
    const float needed = m_edit.x() + m_edit.width() + 8;
    if (needed > width())
        m_popup.setWidth(std::max(m_popup.width(), needed));
    m_popup.setVisible(true);
    m_popup.bringToFront();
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
