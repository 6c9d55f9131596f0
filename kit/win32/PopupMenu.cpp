#include "kit/win32/PopupMenu.h"

#include "win/UniqueHandle.h"
#include "win/WideText.h"

#include <utility>

namespace kit::win32 {

namespace {

bool appendSeparator(HMENU menu, UINT position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_SEPARATOR;
    return InsertMenuItemW(menu, position, TRUE, &info) != FALSE;
}

bool appendItem(HMENU menu, UINT position, UINT id, const std::string& text, UINT state) {
    std::wstring caption = Win::toWide(text);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
    info.fType = MFT_STRING;
    info.fState = state;
    info.wID = id;
    info.dwTypeData = caption.data();
    return InsertMenuItemW(menu, position, TRUE, &info) != FALSE;
}

} // namespace

void PopupMenu::addItem(UINT id, std::string text, std::function<void()> onClick) {
    Item item;
    item.id = id;
    item.text = std::move(text);
    item.onClick = std::move(onClick);
    m_items.push_back(std::move(item));
}

void PopupMenu::addSeparator() {
    Item item;
    item.separator = true;
    m_items.push_back(std::move(item));
}

void PopupMenu::setText(UINT id, std::string text) {
    if (Item* item = find(id))
        item->text = std::move(text);
}

void PopupMenu::setVisible(UINT id, bool visible) {
    if (Item* item = find(id))
        item->visible = visible;
}

void PopupMenu::setEnabled(UINT id, bool enabled) {
    if (Item* item = find(id))
        item->enabled = enabled;
}

void PopupMenu::setDefault(UINT id) {
    m_defaultId = id;
}

std::string PopupMenu::text(UINT id) const {
    const Item* item = find(id);
    return item ? item->text : std::string();
}

bool PopupMenu::visible(UINT id) const {
    const Item* item = find(id);
    return item && item->visible;
}

bool PopupMenu::enabled(UINT id) const {
    const Item* item = find(id);
    return item && item->enabled;
}

bool PopupMenu::invoke(UINT id) {
    const Item* item = find(id);
    if (!item || !item->visible || !item->enabled)
        return false;
    // A copy: the handler may change the items or end the menu while it runs.
    if (auto handler = item->onClick)
        handler();
    return true;
}

void PopupMenu::popup(HWND owner, POINT screen) {
    const std::weak_ptr<char> alive = m_alive;
    if (auto prepare = onPopup) {
        prepare();
        if (alive.expired())
            return;
    }
    Win::UniqueMenu menu(build());
    if (!menu || GetMenuItemCount(menu.get()) <= 0)
        return;
    // A menu whose owner is not in front stays open after a click elsewhere.
    SetForegroundWindow(owner);
    const auto chosen = static_cast<UINT>(TrackPopupMenuEx(
        menu.get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, owner, nullptr));
    // The foreground step's companion: without a message after it, the next opening may close at once.
    PostMessageW(owner, WM_NULL, 0, 0);
    menu.reset();
    // The modal loop dispatches messages: the owner, and this menu with it, may have ended meanwhile.
    if (chosen != 0 && !alive.expired())
        invoke(chosen);
}

HMENU PopupMenu::build() const {
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    UINT position = 0;
    bool separatorPending = false; // a separator goes in only between two shown items
    for (const Item& item : m_items) {
        if (item.separator) {
            separatorPending = position > 0;
            continue;
        }
        if (!item.visible)
            continue;
        if (separatorPending && appendSeparator(menu, position))
            ++position;
        separatorPending = false;
        const UINT state = (item.enabled ? MFS_ENABLED : MFS_DISABLED) | (item.id == m_defaultId ? MFS_DEFAULT : 0);
        if (appendItem(menu, position, item.id, item.text, state))
            ++position;
    }
    return menu;
}

PopupMenu::Item* PopupMenu::find(UINT id) {
    return const_cast<Item*>(std::as_const(*this).find(id));
}

const PopupMenu::Item* PopupMenu::find(UINT id) const {
    if (id == 0)
        return nullptr;
    for (const Item& item : m_items)
        if (!item.separator && item.id == id)
            return &item;
    return nullptr;
}

} // namespace kit::win32
