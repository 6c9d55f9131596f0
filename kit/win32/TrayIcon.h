// A notification-area icon owned by a window: icon, tip, show/hide and the routing of its messages.
#pragma once

#include <windows.h>
// shellapi.h needs the declarations of windows.h.
#include <shellapi.h>

#include <functional>
#include <string>
#include <string_view>

namespace kit::win32 {

// The owner's window procedure hands every message to handleMessage first. The icon is added again
// when the shell restarts (registered "TaskbarCreated"), and also when the shell first appears after
// a show() it refused, so a program started before the taskbar still gets its icon.
class TrayIcon {
public:
    // The one shell call the icon makes (Shell_NotifyIconW by default); tests pass a recorder.
    using ShellCall = std::function<bool(DWORD message, NOTIFYICONDATAW& data)>;

    TrayIcon(HWND owner, UINT id, UINT callbackMessage, ShellCall shell = {}); // nothing shown yet
    ~TrayIcon(); // removes the icon when the shell holds it
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // False (the current icon kept, at first the program's own) when the file is missing or no icon.
    bool loadIconFile(const std::string& icoPath);
    // Applied at once when shown; cut to the shell's limit without splitting a character.
    void setTip(std::string_view tip);
    // False when the shell refused (e.g. no notification area); the icon still counts as shown
    // and is added when the shell announces itself.
    bool show();
    void hide();
    // Between show() and hide(), whether or not the shell has taken the icon.
    bool shown() const { return m_shown; }
    // Whether the shell currently holds the icon.
    bool inShell() const { return m_inShell; }
    // True when the message was the icon's (its callback or TaskbarCreated); runs the handlers.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void()> onLeftDown;         // WM_LBUTTONDOWN on the icon
    std::function<void()> onDoubleClick;      // WM_LBUTTONDBLCLK
    std::function<void(POINT)> onContextMenu; // right button up (WM_RBUTTONUP / WM_CONTEXTMENU), cursor position

private:
    NOTIFYICONDATAW data(UINT flags) const;
    bool notify(DWORD message, NOTIFYICONDATAW& d);
    bool add();
    void setIcon(HICON icon, bool owned);

    HWND m_owner; // not owned
    UINT m_id;
    UINT m_callbackMessage;
    UINT m_taskbarCreated;
    ShellCall m_shell;
    HICON m_icon = nullptr; // destroyed by us only when m_ownsIcon (loaded from a file)
    bool m_ownsIcon = false;
    std::wstring m_tip;
    bool m_shown = false;
    bool m_inShell = false;
};

} // namespace kit::win32
