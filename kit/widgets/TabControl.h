// The tab control: pages with a row of tab headers above (or no headers, pages only); one page
// shows at a time, chosen by index, by a click on its header, or by stepping over hidden tabs.
#pragma once

#include "kit/gfx/TextMetrics.h"
#include "kit/ui/Control.h"

#include <string>
#include <string_view>
#include <vector>

namespace kit {

class TabControl;

// A page of a tab control; its children are the page's content. Its "Visible" is the tab's: a
// hidden tab has no header and cannot be chosen. (Whether the page shows is the tab control's
// business.) ImageIndex is stored for the owner's image list; -1 is none.
class TabItem : public Control {
public:
    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    bool isTabVisible() const { return m_tabVisible; }
    void setTabVisible(bool visible);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    bool isActive() const;

private:
    friend class TabControl;
    explicit TabItem(TabControl& owner) : m_owner(owner) {}

    TabControl& m_owner;
    std::string m_text;
    bool m_tabVisible = true;
    int m_imageIndex = -1;
};

// Stored ordinals: Top 0, Bottom 1, None 2.
enum class TabPosition { Top, Bottom, None };

// TabIndex -1 means no page. Choosing a hidden tab or an index out of range changes nothing;
// hiding the active tab moves to the next visible tab (else the previous one, else none).
class TabControl : public Control {
public:
    static constexpr float kHeaderHeight = 28;
    static constexpr float kHeaderPadding = 12; // each side of a header's text
    static constexpr float kUnmeasuredHeaderWidth = 96;

    TabControl();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    TabItem& addTab(std::string_view text);
    int tabCount() const { return static_cast<int>(m_tabs.size()); }
    TabItem& tab(int index) const { return *m_tabs[static_cast<std::size_t>(index)]; }

    int tabIndex() const { return m_index; }
    bool setTabIndex(int index);
    TabItem* activeTab() const { return m_index < 0 ? nullptr : m_tabs[static_cast<std::size_t>(m_index)]; }
    bool setActiveTab(const TabItem& tab);
    // Steps to the next (previous) visible tab, without wrapping round.
    bool next();
    bool previous();

    TabPosition tabPosition() const { return m_position; }
    void setTabPosition(TabPosition position);
    // Header rectangles in this control's coordinates, one per visible tab, in order.
    struct Header {
        int index;
        RectF rect;
    };
    std::vector<Header> headers() const;
    // Not owned; outlives the control. Headers fit their text with it, else take a fixed width.
    void setTextMetrics(const TextMetrics* metrics);

    Handler onChange;

private:
    friend class TabItem;
    void tabVisibilityChanged(TabItem& tab);
    int visibleFrom(int index, int step) const;
    void showPage(int index);
    int positionOrdinal() const { return static_cast<int>(m_position); }
    void setPositionOrdinal(int ordinal);
    float headerWidth(const TabItem& tab) const;

    Control* m_strip = nullptr; // owned as children
    Control* m_pages = nullptr;
    std::vector<TabItem*> m_tabs; // owned by m_pages
    int m_index = -1;
    TabPosition m_position = TabPosition::Top;
    const TextMetrics* m_metrics = nullptr; // not owned
};

} // namespace kit
