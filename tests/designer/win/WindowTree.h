// What the designer's Windows tests read of the window tree.
#pragma once

#include <windows.h>

// True when a window of the process lies somewhere below ancestor.
inline bool HasDescendantOf(HWND ancestor, DWORD pid) {
    struct Search {
        DWORD pid;
        bool found;
    } search{pid, false};
    EnumChildWindows(
        ancestor,
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            s.found = owner == s.pid;
            return !s.found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
