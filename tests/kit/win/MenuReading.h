// Reads a native menu back as the system holds it and checks its items, and finds the pop-up menu
// windows shown, for tests of the menus that the kit builds.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/WideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace menutest {

struct Entry {
    bool separator = false;
    UINT id = 0;
    std::string text;
    UINT type = 0;  // MFT_*
    UINT state = 0; // MFS_*
    HMENU submenu = nullptr;
};

inline std::vector<Entry> ReadMenu(HMENU menu) {
    std::vector<Entry> entries;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t buffer[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = buffer;
        info.cch = static_cast<UINT>(std::size(buffer));
        EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) << i;
        Entry entry;
        entry.separator = (info.fType & MFT_SEPARATOR) != 0;
        entry.id = entry.separator ? 0 : info.wID;
        entry.text = Win::fromWide(buffer);
        entry.type = info.fType;
        entry.state = info.fState;
        entry.submenu = info.hSubMenu;
        entries.push_back(entry);
    }
    return entries;
}

// The menu's items as their captions and "-" for separators; a submenu's in brackets after its caption.
inline std::string ShapeOf(HMENU menu) {
    std::string shape;
    for (const Entry& entry : ReadMenu(menu)) {
        shape += entry.separator ? "-" : entry.text;
        if (entry.submenu) {
            shape += '[';
            shape += ShapeOf(entry.submenu);
            shape += ']';
        }
    }
    return shape;
}

// Expects the entries to be the items in order, each an id and its caption (id 0 a separator), with
// defaultId the default and the disabled ones the only items greyed out.
inline void ExpectItems(const std::vector<Entry>& entries, const std::vector<std::pair<UINT, std::string>>& items,
                        UINT defaultId, std::initializer_list<UINT> disabled = {}) {
    ASSERT_EQ(entries.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].separator, items[i].first == 0);
        if (entries[i].separator)
            continue;
        EXPECT_EQ(entries[i].id, items[i].first);
        EXPECT_EQ(entries[i].text, items[i].second);
        EXPECT_EQ((entries[i].state & MFS_DEFAULT) != 0, entries[i].id == defaultId);
        EXPECT_EQ((entries[i].state & MFS_DISABLED) != 0, std::ranges::count(disabled, entries[i].id) > 0);
    }
}

// The visible pop-up menu windows of this thread, in the order the system lists them.
inline std::vector<HWND> ShownMenuWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::wstring(name) == L"#32768" && IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

} // namespace menutest
