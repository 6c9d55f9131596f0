#include "kit/widgets/ComboEdit.h"

#include "kit/widgets/ComboPaint.h"
#include "kit/widgets/ComboPalette.h"
#include "kit/widgets/Keys.h"

#include <algorithm>

namespace kit {

const meta::ClassInfo& ComboEdit::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&ComboEdit::text, &ComboEdit::setTextNotified>("Text"),
        prop<&ComboEdit::itemIndex>("ItemIndex"),
        object<&ComboEdit::fontValue>("Font"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"ComboEdit", &Control::staticClass, props};
    return info;
}

ComboEdit::ComboEdit() {
    m_entry.setName("edit");
    attach(m_entry);
    setSize({kDefaultWidth, kDefaultHeight});
    m_popup.setCanFocus(false);
    m_list.onChoose = [this](int index) { setItemIndex(index); };
}

void ComboEdit::setItems(std::vector<std::string> items) {
    closeDropDown();
    m_items = std::move(items);
}

void ComboEdit::addItem(std::string_view item) {
    m_items.emplace_back(item);
}

int ComboEdit::itemIndex() const {
    const auto found = std::find(m_items.begin(), m_items.end(), text());
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void ComboEdit::setItemIndex(int index, Notify notify) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    m_entry.setText(m_items[static_cast<std::size_t>(index)], notify);
    m_entry.selectAll();
}

void ComboEdit::dropDown() {
    m_list.open(*this, m_items, itemIndex());
}

void ComboEdit::change() {
    if (onChange)
        onChange(*this);
}

void ComboEdit::changeTracking() {
    if (onChangeTracking)
        onChangeTracking(*this);
}

// The entry covers all but the mark's slot, which is this control's own face.
void ComboEdit::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    const RectF slot{std::max(0.f, width() - kButtonWidth), 0, width(), height()};
    combopaint::field(canvas, slot, palette::kField, palette::kFrame, opacity);
    combopaint::arrow(canvas, slot, opacity);
}

void ComboEdit::resized() {
    m_entry.setBounds({0, 0, std::max(0.f, width() - kButtonWidth), height()});
    Control::resized();
}

// Only the mark's slot is this control's own: the entry takes the clicks on the text.
void ComboEdit::click() {
    const AliveToken alive = token();
    Control::click();
    if (alive.isAlive())
        m_list.toggle(*this, m_items, itemIndex());
}

void ComboEdit::keyDown(KeyEvent& e) {
    Control::keyDown(e);
    if (e.handled)
        return;
    if (isDroppedDown()) {
        e.handled = m_list.handleKey(e.key);
        return;
    }
    const bool altDown = e.key == keys::kDown && e.shift.contains(ShiftKey::Alt);
    if (e.key == keys::kF4 || altDown) {
        e.handled = true;
        dropDown();
    } else if (e.key == keys::kUp || e.key == keys::kDown) {
        e.handled = true;
        const int index = itemIndex();
        const int last = static_cast<int>(m_items.size()) - 1;
        setItemIndex(index < 0 ? 0 : std::clamp(index + (e.key == keys::kUp ? -1 : 1), 0, last));
    }
}

void ComboEdit::Entry::focusLost() {
    m_combo.closeDropDown();
    TextEntry::focusLost();
}

} // namespace kit
