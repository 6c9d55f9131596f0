// A pop-up menu described by its items; the native menu is built each time it is shown.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit::win32 {

// Built when shown, so visibility and captions set in onPopup apply. Items are addressed by the
// command id the caller gives: non-zero (the menu answers 0 for "nothing chosen") and unique.
// Captions are UTF-8; "&" marks the access key as in every Windows menu ("&&" for an ampersand).
class PopupMenu {
public:
    PopupMenu() = default;
    // Not copyable: a shown menu checks its own liveness after the user has chosen.
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    void addItem(UINT id, std::string text, std::function<void()> onClick);
    void addSeparator();
    // Unknown ids are ignored by the setters and read as "", false by the getters.
    void setText(UINT id, std::string text);
    void setVisible(UINT id, bool visible);
    void setEnabled(UINT id, bool enabled);
    void setDefault(UINT id); // drawn bold; at most one (0 for none)
    std::string text(UINT id) const;
    bool visible(UINT id) const;
    bool enabled(UINT id) const;
    // Runs the item's handler as a click would; false for an unknown, hidden or disabled id. (WM_COMMAND
    // with the id reaches the owner this way too, so tests and other programs can drive the menu.)
    bool invoke(UINT id);
    // Runs onPopup, builds the menu (hidden items left out; separators never doubled, leading or
    // trailing), shows it at the screen point for the owner (foreground first, so it closes on an
    // outside click) and runs the chosen item's handler after the menu has closed. Shows nothing
    // when no item is visible.
    void popup(HWND owner, POINT screen);
    // The native menu as popup would show it (caller destroys it): for tests and for owners that
    // track it themselves. Null when the system has no menu to give.
    HMENU build() const;

    std::function<void()> onPopup;

private:
    struct Item {
        UINT id = 0;
        bool separator = false;
        std::string text;
        bool visible = true;
        bool enabled = true;
        std::function<void()> onClick;
    };

    Item* find(UINT id);
    const Item* find(UINT id) const;

    std::vector<Item> m_items;
    UINT m_defaultId = 0; // 0: none
    // Expires with the menu; popup tests it after the modal loop, in which the owner may have ended.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace kit::win32
