#include "kit/widgets/ListBox.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/Palette.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/WidgetPaint.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr float kScrollMarkWidth = 4;

} // namespace

// Holds the items and tells the list when they were added, removed or shown, so that the list
// lays them out (once, after an update).
class ListBox::ItemsPanel final : public Control {
public:
    explicit ItemsPanel(ListBox& list) : m_list(list) { setHitTestable(false); }

protected:
    void childrenAligned() override { m_list.layoutItems(); }

private:
    ListBox& m_list;
};

// The scroll position, drawn over the items at the right edge (the bottom edge when the list is
// horizontal) while they overflow. The mark spans the list along its scroll way.
class ListBox::ScrollMark final : public Control {
public:
    explicit ScrollMark(const ListBox& list) : m_list(list) { setHitTestable(false); }

protected:
    void paint(Canvas& canvas) override {
        const bool across = m_list.isHorizontal();
        const float view = across ? width() : height();
        const float content = m_list.contentExtent();
        if (content <= view || content <= 0)
            return;
        const float start = view * m_list.scrollOffset() / content;
        const float end = start + view * view / content;
        const RectF thumb = across ? RectF{start, 0, end, height()} : RectF{0, start, width(), end};
        canvas.fillRect(RoundRect(thumb, 2, 2), solidBrush(palette::kScrollThumb), paintOpacity());
    }

private:
    const ListBox& m_list;
};

const meta::ClassInfo& ListBox::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&ListBox::count>("Count"),
        prop<&ListBox::itemIndex, &ListBox::setItemIndexNotifying>("ItemIndex"),
        prop<&ListBox::isMultiSelect, &ListBox::setMultiSelect>("MultiSelect"),
        prop<&ListBox::isShowCheckboxes, &ListBox::setShowCheckboxes>("ShowCheckboxes"),
        prop<&ListBox::itemHeight, &ListBox::setItemHeight>("ItemHeight"),
        prop<&ListBox::itemWidth, &ListBox::setItemWidth>("ItemWidth"),
        prop<&ListBox::itemStyle, &ListBox::setItemStyle>("ItemStyle"),
        prop<&ListBox::isHorizontal, &ListBox::setHorizontal>("Horizontal"),
        prop<&ListBox::scrollOffset, &ListBox::setScrollOffset>("ScrollOffset"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"ListBox", &Control::staticClass, props};
    return info;
}

ListBox::ListBox(const StyleRegistry& styles) : m_styles(styles) {
    setCanFocus(true);
    setClipChildren(true);
    m_panel = &add(std::make_unique<ItemsPanel>(*this));
    m_scrollMark = &add(std::make_unique<ScrollMark>(*this));
    setSize({200, 200});
}

// ---- items

ListBoxItem* ListBox::item(int index) const {
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

ListBoxItem& ListBox::addItem(std::unique_ptr<ListBoxItem> item, int index) {
    if (item->styleLookup().empty() && !m_itemStyle.empty())
        item->setStyleLookup(m_itemStyle);
    item->findStyleResource({}); // builds the style now: painting never does
    const int at = index < 0 || index > count() ? count() : index;
    m_items.insert(m_items.begin() + at, item.get());
    if (m_itemIndex >= at)
        ++m_itemIndex;
    if (m_anchor >= at)
        ++m_anchor;
    return m_panel->add(std::move(item), at);
}

ListBoxItem& ListBox::addItem(std::string_view text) {
    auto item = std::make_unique<ListBoxItem>(m_styles);
    item->setText(text);
    return addItem(std::move(item));
}

void ListBox::removeItem(int index) {
    ListBoxItem* gone = item(index);
    if (!gone)
        return;
    m_items.erase(m_items.begin() + index);
    if (m_itemIndex == index)
        m_itemIndex = -1;
    else if (m_itemIndex > index)
        --m_itemIndex;
    if (m_anchor >= index)
        m_anchor = std::max(-1, m_anchor - 1);
    std::unique_ptr<Control> owned = m_panel->remove(*gone);
}

void ListBox::clear() {
    beginUpdate();
    while (!m_items.empty())
        removeItem(count() - 1);
    m_scrollOffset = 0;
    endUpdate();
}

ListBoxItem* ListBox::itemByPoint(PointF p) const {
    const PointF inPanel{p.x - m_panel->x(), p.y - m_panel->y()};
    for (ListBoxItem* it : m_items)
        if (it->isVisible() && contains(it->boundsRect(), inPanel))
            return it;
    return nullptr;
}

// ---- layout and scrolling

void ListBox::layoutItems() {
    if (m_layingOut || !m_scrollMark || isUpdating())
        return;
    m_layingOut = true;
    const float w = width();
    const float h = height();
    if (m_horizontal) {
        m_contentExtent = placeInOneRow();
        m_panel->setBounds({-m_scrollOffset, 0, m_contentExtent - m_scrollOffset, h});
        m_scrollMark->setBounds({0, h - kScrollMarkWidth - 1, w, h - 1});
    } else {
        m_contentExtent = placeInRows();
        m_panel->setBounds({0, -m_scrollOffset, w, m_contentExtent - m_scrollOffset});
        m_scrollMark->setBounds({w - kScrollMarkWidth - 1, 0, w - 1, h});
    }
    m_scrollMark->bringToFront();
    m_layingOut = false;
    clampScroll();
    if (m_revealPending) {
        m_revealPending = false;
        if (ListBoxItem* current = selected())
            scrollToItem(*current);
    }
}

// Places the visible items top down (in rows when they have a width); returns their height. Once
// they overflow, the rows keep clear of the scroll mark, which would otherwise cover their right-hand
// parts.
float ListBox::placeInRows() {
    const float extent = placeInRowsWithin(width());
    return extent > height() ? placeInRowsWithin(width() - kScrollMarkWidth - 1) : extent;
}

float ListBox::placeInRowsWithin(float listWidth) {
    const bool flowing = m_itemWidth > 0;
    float x = 0;
    float y = 0;
    float rowHeight = 0;
    for (ListBoxItem* it : m_items) {
        if (!it->isVisible())
            continue;
        const float h = m_itemHeight > 0 ? m_itemHeight : it->height();
        const float w = flowing ? m_itemWidth : listWidth;
        if (flowing && x > 0 && x + w > listWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        it->setBounds({x, y, x + w, y + h});
        if (flowing) {
            x += w;
            rowHeight = std::max(rowHeight, h);
        } else {
            y += h;
        }
    }
    return y + rowHeight;
}

// Places the visible items left to right in one row; returns its width.
float ListBox::placeInOneRow() {
    const float listHeight = height();
    float x = 0;
    for (ListBoxItem* it : m_items) {
        if (!it->isVisible())
            continue;
        const float w = m_itemWidth > 0 ? m_itemWidth : it->width();
        const float h = m_itemHeight > 0 ? m_itemHeight : listHeight;
        it->setBounds({x, 0, x + w, h});
        x += w;
    }
    return x;
}

void ListBox::clampScroll() {
    setScrollOffset(m_scrollOffset);
}

void ListBox::setScrollOffset(float offset) {
    offset = std::clamp(offset, 0.0f, std::max(0.0f, m_contentExtent - viewExtent()));
    const float panelStart = m_horizontal ? m_panel->x() : m_panel->y();
    if (offset == m_scrollOffset && panelStart == -offset)
        return;
    m_scrollOffset = offset;
    if (m_horizontal)
        m_panel->setX(-offset);
    else
        m_panel->setY(-offset);
    m_scrollMark->repaint();
}

void ListBox::scrollToItem(const ListBoxItem& target) {
    if (isUpdating()) {
        m_revealPending = true;
        return;
    }
    const RectF r = target.boundsRect();
    const float start = m_horizontal ? r.left : r.top;
    const float end = m_horizontal ? r.right : r.bottom;
    if (start < m_scrollOffset)
        setScrollOffset(start);
    else if (end > m_scrollOffset + viewExtent())
        setScrollOffset(end - viewExtent());
}

void ListBox::setItemHeight(float height) {
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    layoutItems();
}

void ListBox::setItemWidth(float width) {
    if (width == m_itemWidth)
        return;
    m_itemWidth = width;
    layoutItems();
}

void ListBox::setHorizontal(bool horizontal) {
    if (horizontal == m_horizontal)
        return;
    m_horizontal = horizontal;
    layoutItems();
}

void ListBox::setShowCheckboxes(bool show) {
    if (show == m_showCheckboxes)
        return;
    m_showCheckboxes = show;
    repaint();
}

// ---- selection

template <class Wanted> void ListBox::select(Wanted&& wanted, int index, Notify notify) {
    bool changed = index != m_itemIndex;
    for (int i = 0; i < count(); ++i) {
        ListBoxItem& it = *m_items[static_cast<std::size_t>(i)];
        const bool want = wanted(i);
        if (want != it.m_selected) {
            it.m_selected = want;
            it.repaint();
            changed = true;
        }
    }
    m_itemIndex = index;
    if (!changed)
        return;
    if (ListBoxItem* current = selected())
        scrollToItem(*current);
    if (notify == Notify::Yes && onChange)
        onChange(*this);
}

void ListBox::setItemIndex(int index, Notify notify) {
    if (index < -1 || index >= count())
        index = -1;
    m_anchor = index;
    select([index](int i) { return i == index; }, index, notify);
}

void ListBox::setMultiSelect(bool multi) {
    if (multi == m_multiSelect)
        return;
    m_multiSelect = multi;
    if (!multi)
        setItemIndex(m_itemIndex);
}

void ListBox::selectAll() {
    if (m_multiSelect)
        select([](int) { return true; }, m_itemIndex < 0 ? 0 : m_itemIndex, Notify::Yes);
}

void ListBox::clearSelection() {
    setItemIndex(-1);
}

void ListBox::itemSelectionSet(ListBoxItem& target, bool selected) {
    const int index = target.index();
    if (!m_multiSelect) {
        if (selected)
            setItemIndex(index);
        else if (index == m_itemIndex)
            setItemIndex(-1);
        return;
    }
    const int current = selected ? index : (index == m_itemIndex ? -1 : m_itemIndex);
    select([&](int i) { return i == index ? selected : m_items[static_cast<std::size_t>(i)]->m_selected; },
           current, Notify::Yes);
}

void ListBox::itemPressed(ListBoxItem& target, const MouseEvent& e) {
    if (e.button != MouseButton::Left)
        return;
    setFocus();
    if (m_showCheckboxes && contains(target.checkRect(), e.point)) {
        target.setChecked(!target.isChecked());
        return;
    }
    const int index = target.index();
    if (m_multiSelect && e.shift.contains(ShiftKey::Ctrl)) {
        m_anchor = index;
        const bool want = !target.m_selected;
        select([&](int i) { return i == index ? want : m_items[static_cast<std::size_t>(i)]->m_selected; },
               index, Notify::Yes);
    } else if (m_multiSelect && e.shift.contains(ShiftKey::Shift) && m_anchor >= 0) {
        const int from = std::min(m_anchor, index);
        const int to = std::max(m_anchor, index);
        select([=](int i) { return i >= from && i <= to; }, index, Notify::Yes);
    } else {
        setItemIndex(index);
    }
}

void ListBox::itemClicked(ListBoxItem& target, bool dbl) {
    auto& handler = dbl ? onItemDblClick : onItemClick;
    if (handler)
        handler(*this, target);
}

void ListBox::itemCheckChanged(ListBoxItem& target) {
    if (onChangeCheck)
        onChangeCheck(*this, target);
}

// ---- keys and wheel

// How far Page Up and Page Down move: the whole items a view holds, counted with the fixed item
// size (sideways without one, a single item; downwards, rows of the default height).
int ListBox::itemsPerPage() const {
    if (m_horizontal)
        return m_itemWidth > 0 ? std::max(1, static_cast<int>(width() / m_itemWidth)) : 1;
    const float row = m_itemHeight > 0 ? m_itemHeight : ListBoxItem::kDefaultHeight;
    return std::max(1, static_cast<int>(height() / row));
}

// The nearest visible item step by step from from (itself excluded); from when there is none.
int ListBox::visibleNeighbour(int from, int step) const {
    for (int i = from + step; i >= 0 && i < count(); i += step)
        if (m_items[static_cast<std::size_t>(i)]->isVisible())
            return i;
    return from;
}

void ListBox::moveBy(int delta, ShiftState shift) {
    if (count() == 0)
        return;
    int index = m_itemIndex;
    const int step = delta > 0 ? 1 : -1;
    if (index < 0)
        index = visibleNeighbour(step > 0 ? -1 : count(), step);
    else
        for (int moved = 0; moved < std::abs(delta); ++moved)
            index = visibleNeighbour(index, step);
    if (m_multiSelect && shift.contains(ShiftKey::Shift) && m_anchor >= 0) {
        const int from = std::min(m_anchor, index);
        const int to = std::max(m_anchor, index);
        select([=](int i) { return i >= from && i <= to; }, index, Notify::Yes);
    } else {
        setItemIndex(index);
    }
}

void ListBox::keyDown(KeyEvent& e) {
    // The arrows along the list's way step; the other two are left to the control's users.
    const int back = m_horizontal ? keys::kLeft : keys::kUp;
    const int forth = m_horizontal ? keys::kRight : keys::kDown;
    const int page = itemsPerPage();
    switch (e.key) {
    case keys::kUp:
    case keys::kLeft:
    case keys::kDown:
    case keys::kRight:
        if (e.key != back && e.key != forth) {
            Control::keyDown(e);
            return;
        }
        moveBy(e.key == back ? -1 : 1, e.shift);
        break;
    case keys::kPageUp:
        moveBy(-page, e.shift);
        break;
    case keys::kPageDown:
        moveBy(page, e.shift);
        break;
    case keys::kHome:
        moveBy(-count(), e.shift);
        break;
    case keys::kEnd:
        moveBy(count(), e.shift);
        break;
    case keys::kSpace:
        if (!m_showCheckboxes || !selected()) {
            Control::keyDown(e);
            return;
        }
        selected()->setChecked(!selected()->isChecked());
        break;
    default:
        Control::keyDown(e);
        return;
    }
    e.handled = true;
}

void ListBox::mouseWheel(MouseWheelEvent& e) {
    const AliveToken alive = token();
    Control::mouseWheel(e);
    if (!alive.isAlive() || e.handled || m_contentExtent <= viewExtent())
        return;
    e.handled = true;
    setScrollOffset(m_scrollOffset - static_cast<float>(e.delta) / 120 * kWheelStep);
}

void ListBox::paint(Canvas& canvas) {
    const float opacity = paintOpacity();
    canvas.fillRect(RoundRect(localRect()), solidBrush(palette::kBox), opacity);
    canvas.drawRect(RoundRect(localRect()),
                    solidStroke(isFocused() ? palette::kDefaultFrame : palette::kFrame), opacity);
}

} // namespace kit
