#include "kit/widgets/ComboBox.h"

#include "kit/widgets/ComboPaint.h"
#include "kit/widgets/ComboPalette.h"
#include "kit/widgets/Keys.h"

#include <algorithm>

namespace kit {

namespace {

constexpr int kWheelNotch = 120;

} // namespace

const meta::ClassInfo& ComboBox::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&ComboBox::itemIndex, &ComboBox::setItemIndexNotified>("ItemIndex"),
        prop<&ComboBox::selectedText>("Text"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"ComboBox", &Control::staticClass, props};
    return info;
}

ComboBox::ComboBox() {
    setCanFocus(true);
    setSize({kDefaultWidth, kDefaultHeight});
    m_popup.setCanFocus(false);
    m_list.onChoose = [this](int index) { setItemIndex(index); };
}

void ComboBox::setItems(std::vector<std::string> items) {
    closeDropDown();
    m_items = std::move(items);
    m_itemIndex = -1;
    repaint();
}

void ComboBox::addItem(std::string_view item) {
    m_items.emplace_back(item);
}

void ComboBox::setItemIndex(int index, Notify notify) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        index = -1;
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    repaint();
    if (notify == Notify::Yes)
        change();
}

std::string ComboBox::selectedText() const {
    return m_itemIndex < 0 ? std::string() : m_items[static_cast<std::size_t>(m_itemIndex)];
}

void ComboBox::dropDown() {
    m_list.open(*this, m_items, m_itemIndex);
}

void ComboBox::change() {
    if (onChange)
        onChange(*this);
}

void ComboBox::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    const RectF r = localRect();
    combopaint::field(canvas, r, palette::kField, isFocused() ? palette::kAccent : palette::kFrame, opacity);
    combopaint::text(canvas, {r.left, r.top, r.right - kButtonWidth, r.bottom}, selectedText(),
                     palette::kText, opacity);
    combopaint::arrow(canvas, {r.right - kButtonWidth, r.top, r.right, r.bottom}, opacity);
}

// A drawn control takes the focus itself when pressed.
void ComboBox::mouseDown(MouseEvent& e) {
    setFocus();
    Control::mouseDown(e);
}

void ComboBox::click() {
    const AliveToken alive = token();
    Control::click();
    if (alive.isAlive())
        m_list.toggle(*this, m_items, m_itemIndex);
}

void ComboBox::keyDown(KeyEvent& e) {
    Control::keyDown(e);
    if (e.handled)
        return;
    if (isDroppedDown()) {
        e.handled = m_list.handleKey(e.key);
        return;
    }
    const int page = ComboList::kMaxRows - 1;
    const int last = static_cast<int>(m_items.size()) - 1;
    e.handled = true;
    switch (e.key) {
    case keys::kUp:
    case keys::kLeft:
        moveChoice(-1);
        break;
    case keys::kDown:
        if (e.shift.contains(ShiftKey::Alt))
            dropDown();
        else
            moveChoice(1);
        break;
    case keys::kRight:
        moveChoice(1);
        break;
    case keys::kPageUp:
        moveChoice(-page);
        break;
    case keys::kPageDown:
        moveChoice(page);
        break;
    case keys::kHome:
        setItemIndex(std::min(0, last));
        break;
    case keys::kEnd:
        setItemIndex(last);
        break;
    case keys::kSpace:
    case keys::kF4:
        dropDown();
        break;
    default:
        e.handled = false;
        break;
    }
}

// Over a box without the focus the wheel goes on to the parents, which may scroll.
void ComboBox::mouseWheel(MouseWheelEvent& e) {
    Control::mouseWheel(e);
    if (e.handled || !isFocused() || isDroppedDown())
        return;
    e.handled = true;
    m_wheelRest += e.delta;
    const int notches = m_wheelRest / kWheelNotch;
    m_wheelRest -= notches * kWheelNotch;
    if (notches != 0)
        moveChoice(-notches); // away from the user: the previous item
}

void ComboBox::focusLost() {
    closeDropDown();
    Control::focusLost();
}

// From nothing chosen, either direction starts at the first item.
void ComboBox::moveChoice(int delta) {
    if (m_items.empty())
        return;
    const int last = static_cast<int>(m_items.size()) - 1;
    setItemIndex(m_itemIndex < 0 ? 0 : std::clamp(m_itemIndex + delta, 0, last));
}

} // namespace kit
