#include "kit/widgets/ComboList.h"

#include "kit/widgets/ComboPaint.h"
#include "kit/widgets/ComboPalette.h"
#include "kit/widgets/Keys.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr float kFrame = 1; // the outline around the rows
constexpr int kWheelNotch = 120;

} // namespace

ComboList::ComboList(Popup& popup) : m_popup(popup) {
    setName("comboList");
    setAlign(Align::Client);
}

void ComboList::open(Control& target, std::span<const std::string> items, int highlighted) {
    m_popup.closePopup();
    if (items.empty())
        return;
    m_items.assign(items.begin(), items.end());
    m_top = 0;
    m_highlighted = -1;
    highlight(std::clamp(highlighted, 0, static_cast<int>(m_items.size()) - 1));
    m_popup.setSize({target.width(), static_cast<float>(visibleRows()) * kRowHeight + 2 * kFrame});
    m_popup.popup(target);
}

void ComboList::toggle(Control& target, std::span<const std::string> items, int highlighted) {
    if (m_popup.isOpen())
        m_popup.closePopup();
    else
        open(target, items, highlighted);
}

bool ComboList::handleKey(int key) {
    const int last = static_cast<int>(m_items.size()) - 1;
    const int page = std::max(1, visibleRows() - 1);
    switch (key) {
    case keys::kUp:
        highlight(std::max(0, m_highlighted - 1));
        return true;
    case keys::kDown:
        highlight(std::min(last, m_highlighted + 1));
        return true;
    case keys::kPageUp:
        highlight(std::max(0, m_highlighted - page));
        return true;
    case keys::kPageDown:
        highlight(std::min(last, m_highlighted + page));
        return true;
    case keys::kHome:
        highlight(0);
        return true;
    case keys::kEnd:
        highlight(last);
        return true;
    case kKeyEnter:
        choose(m_highlighted);
        return true;
    case kKeyEscape:
        m_popup.closePopup();
        return true;
    default:
        return false;
    }
}

void ComboList::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    combopaint::field(canvas, localRect(), palette::kField, palette::kFrame, opacity);
    const int end = std::min(static_cast<int>(m_items.size()), m_top + visibleRows());
    for (int i = m_top; i < end; ++i) {
        const float y = kFrame + static_cast<float>(i - m_top) * kRowHeight;
        const RectF row{kFrame, y, width() - kFrame, y + kRowHeight};
        const bool lit = i == m_highlighted;
        if (lit)
            canvas.fillRect(RoundRect(row), combopaint::solid(palette::kHighlight), opacity);
        combopaint::text(canvas, row, m_items[static_cast<std::size_t>(i)],
                         lit ? palette::kHighlightText : palette::kText, opacity);
    }
}

void ComboList::mouseMove(MouseEvent& e) {
    Control::mouseMove(e);
    if (const int row = rowAt(e.point); row >= 0)
        highlight(row);
}

void ComboList::mouseUp(MouseEvent& e) {
    Control::mouseUp(e);
    if (e.button != MouseButton::Left)
        return;
    if (const int row = rowAt(e.point); row >= 0)
        choose(row);
}

// The rows scroll; the highlight stays where it is.
void ComboList::mouseWheel(MouseWheelEvent& e) {
    Control::mouseWheel(e);
    e.handled = true;
    const int notches = e.delta / kWheelNotch;
    const int lastTop = std::max(0, static_cast<int>(m_items.size()) - visibleRows());
    const int top = std::clamp(m_top - notches, 0, lastTop);
    if (top == m_top)
        return;
    m_top = top;
    repaint();
}

int ComboList::rowAt(PointF p) const {
    if (p.x < 0 || p.x >= width() || p.y < kFrame)
        return -1;
    const int row = m_top + static_cast<int>(std::floor((p.y - kFrame) / kRowHeight));
    return row < std::min(static_cast<int>(m_items.size()), m_top + visibleRows()) ? row : -1;
}

int ComboList::visibleRows() const {
    return std::min(static_cast<int>(m_items.size()), kMaxRows);
}

// Scrolls the highlighted row into view.
void ComboList::highlight(int index) {
    if (index == m_highlighted)
        return;
    m_highlighted = index;
    if (index >= 0 && index < m_top)
        m_top = index;
    else if (index >= m_top + visibleRows())
        m_top = index - visibleRows() + 1;
    repaint();
}

// Nothing of this list is touched after the handler: it may free the combo and with it the list.
void ComboList::choose(int index) {
    m_popup.closePopup();
    if (index >= 0 && onChoose)
        onChoose(index);
}

} // namespace kit
