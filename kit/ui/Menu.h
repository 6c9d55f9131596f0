// A menu as the kit describes it, whatever shows it: items with captions, ids, handlers, states,
// check and radio marks, separators and submenus.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {

// One entry. Captions are UTF-8; "&" marks the access key ("&&" for an ampersand). An item is
// addressed by its id: non-zero and unique in its menu, submenus included (0 is the platform's
// "nothing chosen"), and below 0x10000, as the platform's command messages carry 16 bits. A click runs the item's handler, or else the menu's onCommand with the id.
struct MenuItem {
    using Id = std::uint32_t;

    std::string caption;
    Id id = 0;
    std::function<void()> onClick;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    // Non-zero: a radio item. Its mark is a bullet, and checking it unchecks the others of the
    // same group in the same list.
    int radioGroup = 0;
    bool separator = false;
    std::vector<MenuItem> submenu; // non-empty: the item opens these instead of being clicked

    static MenuItem command(Id id, std::string caption, std::function<void()> onClick = {});
    static MenuItem line();
    static MenuItem popup(std::string caption, std::vector<MenuItem> items);
};

// Main thread only. Hidden items and the separators that would then lead, trail or double are
// left out by whoever shows the menu.
class Menu {
public:
    using Id = MenuItem::Id;

    Menu() = default;
    explicit Menu(std::vector<MenuItem> items) : m_items(std::move(items)) {}

    const std::vector<MenuItem>& items() const { return m_items; }
    void add(MenuItem item);
    void clear();

    // Unknown ids are ignored by the setters and read as "", false by the getters.
    void setCaption(Id id, std::string caption);
    void setVisible(Id id, bool visible);
    void setEnabled(Id id, bool enabled);
    // Checking a radio item unchecks the rest of its group.
    void setChecked(Id id, bool checked);
    void setDefault(Id id); // drawn bold; at most one (0 for none)
    std::string caption(Id id) const;
    bool isVisible(Id id) const;
    bool isEnabled(Id id) const;
    bool isChecked(Id id) const;
    Id defaultId() const { return m_defaultId; }
    const MenuItem* find(Id id) const;

    // Clicks the item: a radio item is checked first, then its handler (or onCommand) runs.
    // False for an unknown id, a separator, a submenu, or an item that is hidden or disabled
    // (itself or through a parent).
    bool invoke(Id id);

    // Items without a handler report their clicks here.
    std::function<void(Id)> onCommand;
    // Any change of items or states, for a shown menu bar that must be rebuilt.
    std::function<void()> onChange;

private:
    MenuItem* findItem(Id id);
    void changed();

    std::vector<MenuItem> m_items;
    Id m_defaultId = 0;
};

} // namespace kit
