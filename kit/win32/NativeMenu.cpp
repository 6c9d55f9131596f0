#include "kit/win32/NativeMenu.h"

#include "base/KDebug.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <string>
#include <vector>

namespace kit::win32 {

namespace {

void appendSeparator(HMENU menu) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_SEPARATOR;
    if (!InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info))
        KDebug::klog("InsertMenuItemW failed: " + Win::lastErrorText());
}

UINT itemState(const MenuItem& item, MenuItem::Id defaultId) {
    UINT state = item.enabled ? MFS_ENABLED : MFS_DISABLED;
    if (item.checked)
        state |= MFS_CHECKED;
    if (item.id != 0 && item.id == defaultId)
        state |= MFS_DEFAULT;
    return state;
}

// Takes the submenu when given one, also when the insertion fails.
void appendItem(HMENU menu, const MenuItem& item, MenuItem::Id defaultId, Win::UniqueMenu submenu) {
    std::wstring caption = Win::toWide(item.caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_FTYPE | (submenu ? MIIM_SUBMENU : 0);
    info.fType = MFT_STRING | (item.radioGroup != 0 ? MFT_RADIOCHECK : 0);
    info.fState = itemState(item, defaultId);
    info.wID = item.id;
    info.hSubMenu = submenu.get();
    info.dwTypeData = caption.data();
    if (!InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info)) {
        KDebug::klog("InsertMenuItemW failed: " + Win::lastErrorText());
        return;
    }
    submenu.release(); // the menu owns it now
}

void fill(HMENU menu, const std::vector<MenuItem>& items, MenuItem::Id defaultId) {
    bool separatorPending = false; // a separator goes in only between two shown items
    for (const MenuItem& item : items) {
        if (item.separator) {
            separatorPending = GetMenuItemCount(menu) > 0;
            continue;
        }
        if (!item.visible)
            continue;
        Win::UniqueMenu submenu;
        if (!item.submenu.empty()) {
            submenu.reset(CreatePopupMenu());
            if (!submenu)
                continue;
            fill(submenu.get(), item.submenu, defaultId);
            if (GetMenuItemCount(submenu.get()) <= 0)
                continue;
        }
        if (separatorPending)
            appendSeparator(menu);
        separatorPending = false;
        appendItem(menu, item, defaultId, std::move(submenu));
    }
}

} // namespace

HMENU buildNativeMenu(const Menu& menu, MenuShape shape) {
    Win::UniqueMenu native(shape == MenuShape::Bar ? CreateMenu() : CreatePopupMenu());
    if (!native) {
        KDebug::klog("CreateMenu failed: " + Win::lastErrorText());
        return nullptr;
    }
    fill(native.get(), menu.items(), menu.defaultId());
    return native.release();
}

} // namespace kit::win32
