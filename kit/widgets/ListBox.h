// A list box: items (styled controls) stacked in a column, in rows of cards of a fixed width, or
// in one row scrolled sideways, with single or multiple selection, check boxes and keys.
#pragma once

#include "kit/ui/Control.h"
#include "kit/ui/Notify.h"
#include "kit/ui/StyleRegistry.h"
#include "kit/widgets/ListBoxItem.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Selection: a press on an item selects it alone and makes it ItemIndex. With MultiSelect,
// Ctrl+press toggles the item and Shift+press selects the range from the last plain or Ctrl
// press. Up, Down, Page Up, Page Down, Home and End move ItemIndex (Shift extends the range when
// several may be selected) and Space toggles its check mark when check boxes show. The ItemIndex
// item is scrolled into view whenever it changes. onChange follows every change of the selection
// made by the user or by a notifying setter.
//
// Items are laid out by the list: ItemHeight > 0 sizes every item, else each keeps its own
// height; ItemWidth > 0 gives each that width and fills rows left to right (grids, strips), else
// one item per row across the list. A horizontal list puts every item in one row left to right,
// scrolled sideways: ItemWidth > 0 sizes every item, else each keeps its own width; ItemHeight > 0
// gives each that height, else the list's. There Left and Right move ItemIndex in place of Up and
// Down, the wheel scrolls sideways and the scroll mark runs along the bottom. Wrap bulk filling in
// beginUpdate()/endUpdate(): the layout then runs once.
class ListBox : public Control {
public:
    static constexpr float kWheelStep = 48; // dips per wheel notch

    explicit ListBox(const StyleRegistry& styles = StyleRegistry::shared());

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // Items.
    int count() const { return static_cast<int>(m_items.size()); }
    ListBoxItem* item(int index) const; // nullptr out of range
    std::span<ListBoxItem* const> items() const { return m_items; }
    // index < 0 or past the end appends. Takes the list's ItemStyle when it has no lookup itself.
    ListBoxItem& addItem(std::unique_ptr<ListBoxItem> item, int index = kAtEnd);
    ListBoxItem& addItem(std::string_view text);
    void removeItem(int index);
    void clear();
    // The item under p (local coordinates), nullptr for none.
    ListBoxItem* itemByPoint(PointF p) const;

    // Selection.
    int itemIndex() const { return m_itemIndex; }
    // Selects that item alone (-1: none) and scrolls it into view.
    void setItemIndex(int index, Notify notify = Notify::Yes);
    ListBoxItem* selected() const { return item(m_itemIndex); }
    bool isMultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool multi);
    void selectAll();
    void clearSelection();

    // Looks.
    bool isShowCheckboxes() const { return m_showCheckboxes; }
    void setShowCheckboxes(bool show);
    float itemHeight() const { return m_itemHeight; }
    void setItemHeight(float height);
    float itemWidth() const { return m_itemWidth; }
    void setItemWidth(float width);
    const std::string& itemStyle() const { return m_itemStyle; }
    void setItemStyle(std::string_view name) { m_itemStyle = name; }
    bool isHorizontal() const { return m_horizontal; }
    void setHorizontal(bool horizontal);

    // Scrolling: how far the items are scrolled up, or left when horizontal (dips), kept within
    // the items' extent along that way.
    float scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(float offset);
    float contentExtent() const { return m_contentExtent; }
    void scrollToItem(const ListBoxItem& item);

    std::function<void(ListBox&)> onChange;
    std::function<void(ListBox&, ListBoxItem&)> onChangeCheck;
    std::function<void(ListBox&, ListBoxItem&)> onItemClick;
    std::function<void(ListBox&, ListBoxItem&)> onItemDblClick;

protected:
    void paint(Canvas& canvas) override;
    void childrenAligned() override { layoutItems(); }
    void keyDown(KeyEvent& e) override;
    void mouseWheel(MouseWheelEvent& e) override;

private:
    friend class ListBoxItem;
    class ItemsPanel;
    class ScrollMark;

    void layoutItems();
    float placeInRows();
    float placeInRowsWithin(float listWidth);
    float placeInOneRow();
    float viewExtent() const { return m_horizontal ? width() : height(); }
    void clampScroll();
    void itemPressed(ListBoxItem& item, const MouseEvent& e);
    void itemClicked(ListBoxItem& item, bool dbl);
    void itemCheckChanged(ListBoxItem& item);
    void itemSelectionSet(ListBoxItem& item, bool selected);
    // Makes exactly the items for which wanted(i) holds selected, with index as ItemIndex.
    template <class Wanted> void select(Wanted&& wanted, int index, Notify notify);
    void moveBy(int delta, ShiftState shift);
    int itemsPerPage() const;
    int visibleNeighbour(int from, int step) const;
    void setItemIndexNotifying(int index) { setItemIndex(index); }

    const StyleRegistry& m_styles;
    // Children, owned through the tree; the mark is null while the constructor adds them.
    ItemsPanel* m_panel = nullptr;
    ScrollMark* m_scrollMark = nullptr;
    std::vector<ListBoxItem*> m_items; // the panel's children, in order
    int m_itemIndex = -1;
    int m_anchor = -1; // where Shift ranges start
    bool m_multiSelect = false;
    bool m_showCheckboxes = false;
    float m_itemHeight = 0;
    float m_itemWidth = 0;
    std::string m_itemStyle;
    bool m_horizontal = false;
    float m_scrollOffset = 0;
    float m_contentExtent = 0;
    bool m_layingOut = false;
    bool m_revealPending = false; // ItemIndex changed while layout was held
};

} // namespace kit
