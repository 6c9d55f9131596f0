#include "kit/widgets/ComboDropDown.h"

#include "kit/widgets/ComboPaint.h"
#include "kit/widgets/ComboPalette.h"
#include "kit/widgets/Keys.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr float kFrame = 1; // the outline around the rows
constexpr int kWheelNotch = 120;

// Covers the root under an open list; a press on it closes the list.
class Backdrop final : public Control {
public:
    explicit Backdrop(ComboDropDown& list) : m_list(list) {
        setName("comboBackdrop");
        setAlign(Align::Contents);
    }

protected:
    void mouseDown(MouseEvent& e) override {
        Control::mouseDown(e);
        e.handled = true;
        m_list.close();
    }

private:
    ComboDropDown& m_list;
};

// control's rectangle in ancestor's coordinates (axis-aligned bounds).
RectF rectIn(const Control& control, const Control& ancestor) {
    const PointF corners[] = {
        ancestor.absoluteToLocal(control.localToAbsolute({0, 0})),
        ancestor.absoluteToLocal(control.localToAbsolute({control.width(), control.height()})),
    };
    return boundsOf(corners);
}

} // namespace

ComboDropDown::ComboDropDown() : m_backdrop(std::make_unique<Backdrop>(*this)) {
    setName("comboDropDown");
}

// The backdrop goes first: it refers to this list.
ComboDropDown::~ComboDropDown() {
    m_backdrop.reset();
}

void ComboDropDown::open(Control& target, std::span<const std::string> items, int highlighted) {
    close();
    if (items.empty())
        return;
    m_items.assign(items.begin(), items.end());
    Control& root = target.root();
    const RectF t = rectIn(target, root);
    const RectF area = root.localRect();
    const float h =
        static_cast<float>(std::min<int>(static_cast<int>(m_items.size()), kMaxRows)) * kRowHeight +
        2 * kFrame;
    const float w = t.right - t.left;
    const float top = t.bottom + h <= area.bottom || t.top - h < area.top ? t.bottom : t.top - h;
    const float left = std::max(area.left, std::min(t.left, area.right - w));
    setBounds({left, top, left + w, top + h});
    m_top = 0;
    m_highlighted = -1;
    highlight(std::clamp(highlighted, 0, static_cast<int>(m_items.size()) - 1));
    root.attach(*m_backdrop);
    root.attach(*this);
}

void ComboDropDown::close() {
    if (Control* p = m_backdrop->parent())
        p->remove(*m_backdrop);
    if (Control* p = parent())
        p->remove(*this);
}

bool ComboDropDown::handleKey(int key) {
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
        close();
        return true;
    default:
        return false;
    }
}

void ComboDropDown::paint(Canvas& canvas) {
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

void ComboDropDown::mouseMove(MouseEvent& e) {
    Control::mouseMove(e);
    if (const int row = rowAt(e.point); row >= 0)
        highlight(row);
}

void ComboDropDown::mouseUp(MouseEvent& e) {
    Control::mouseUp(e);
    if (e.button != MouseButton::Left)
        return;
    if (const int row = rowAt(e.point); row >= 0)
        choose(row);
}

// The rows scroll; the highlight stays where it is.
void ComboDropDown::mouseWheel(MouseWheelEvent& e) {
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

int ComboDropDown::rowAt(PointF p) const {
    if (p.x < 0 || p.x >= width() || p.y < kFrame)
        return -1;
    const int row = m_top + static_cast<int>(std::floor((p.y - kFrame) / kRowHeight));
    return row < std::min(static_cast<int>(m_items.size()), m_top + visibleRows()) ? row : -1;
}

int ComboDropDown::visibleRows() const {
    return std::min(static_cast<int>(m_items.size()), kMaxRows);
}

// Scrolls the highlighted row into view.
void ComboDropDown::highlight(int index) {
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
void ComboDropDown::choose(int index) {
    close();
    if (index >= 0 && onChoose)
        onChoose(index);
}

} // namespace kit
