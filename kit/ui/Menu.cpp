#include "kit/ui/Menu.h"

#include <utility>

namespace kit {

namespace {

// The item with the id and the list holding it, depth first; nothing when absent. Usable items
// only when `usable`: every item on the way down shown and enabled.
struct Found {
    MenuItem* item = nullptr;
    std::vector<MenuItem>* list = nullptr;
};

Found findIn(std::vector<MenuItem>& list, MenuItem::Id id, bool usable) {
    for (MenuItem& item : list) {
        if (item.separator || (usable && (!item.visible || !item.enabled)))
            continue;
        if (item.id == id)
            return {&item, &list};
        if (Found inner = findIn(item.submenu, id, usable); inner.item)
            return inner;
    }
    return {};
}

} // namespace

MenuItem MenuItem::command(Id id, std::string caption, std::function<void()> onClick) {
    MenuItem item;
    item.id = id;
    item.caption = std::move(caption);
    item.onClick = std::move(onClick);
    return item;
}

MenuItem MenuItem::line() {
    MenuItem item;
    item.separator = true;
    return item;
}

MenuItem MenuItem::popup(std::string caption, std::vector<MenuItem> items) {
    MenuItem item;
    item.caption = std::move(caption);
    item.submenu = std::move(items);
    return item;
}

void Menu::add(MenuItem item) {
    m_items.push_back(std::move(item));
    changed();
}

void Menu::clear() {
    m_items.clear();
    m_defaultId = 0;
    changed();
}

void Menu::setCaption(Id id, std::string caption) {
    if (MenuItem* item = findItem(id); item && item->caption != caption) {
        item->caption = std::move(caption);
        changed();
    }
}

void Menu::setVisible(Id id, bool visible) {
    if (MenuItem* item = findItem(id); item && item->visible != visible) {
        item->visible = visible;
        changed();
    }
}

void Menu::setEnabled(Id id, bool enabled) {
    if (MenuItem* item = findItem(id); item && item->enabled != enabled) {
        item->enabled = enabled;
        changed();
    }
}

void Menu::setChecked(Id id, bool checked) {
    if (id == 0)
        return;
    const Found found = findIn(m_items, id, false);
    if (!found.item)
        return;
    if (checked && found.item->radioGroup != 0)
        for (MenuItem& sibling : *found.list)
            if (sibling.radioGroup == found.item->radioGroup)
                sibling.checked = false;
    found.item->checked = checked;
    changed();
}

void Menu::setDefault(Id id) {
    if (m_defaultId == id)
        return;
    m_defaultId = id;
    changed();
}

std::string Menu::caption(Id id) const {
    const MenuItem* item = find(id);
    return item ? item->caption : std::string();
}

bool Menu::isVisible(Id id) const {
    const MenuItem* item = find(id);
    return item && item->visible;
}

bool Menu::isEnabled(Id id) const {
    const MenuItem* item = find(id);
    return item && item->enabled;
}

bool Menu::isChecked(Id id) const {
    const MenuItem* item = find(id);
    return item && item->checked;
}

const MenuItem* Menu::find(Id id) const {
    return const_cast<Menu*>(this)->findItem(id);
}

bool Menu::invoke(Id id) {
    if (id == 0)
        return false;
    const Found found = findIn(m_items, id, true);
    if (!found.item || !found.item->submenu.empty())
        return false;
    if (found.item->radioGroup != 0)
        setChecked(id, true);
    // Copies: the handler may change the items or end the menu while it runs.
    if (auto handler = found.item->onClick)
        handler();
    else if (auto command = onCommand)
        command(id);
    return true;
}

MenuItem* Menu::findItem(Id id) {
    return id == 0 ? nullptr : findIn(m_items, id, false).item;
}

void Menu::changed() {
    if (auto notify = onChange)
        notify();
}

} // namespace kit
