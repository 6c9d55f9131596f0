#include "kit/win32/TrayIcon.h"

#include "base/win/WideText.h"
#include "kit/win32/GdiBitmaps.h"

#include <iterator>
#include <utility>

namespace kit::win32 {

namespace {

// The shell's tip field holds this many UTF-16 units before its terminator.
constexpr std::size_t kTipLimit = std::size(NOTIFYICONDATAW{}.szTip) - 1;

std::wstring clipTip(std::string_view tip) {
    std::wstring wide = Win::toWide(tip);
    if (wide.size() > kTipLimit) {
        wide.resize(kTipLimit);
        // A lone high surrogate at the cut would show as a broken character.
        if (IS_HIGH_SURROGATE(wide.back()))
            wide.pop_back();
    }
    return wide;
}

BOOL CALLBACK loadFirstIconGroup(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param) {
    // Shared: the system keeps one copy of a resource icon and frees it with the module.
    *reinterpret_cast<HICON*>(param) = static_cast<HICON>(LoadImageW(
        module, name, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    return FALSE; // the first group is the program's icon, as the shell shows it
}

// The program's own icon when it has one, else the system's application icon (both shared).
HICON programIcon() {
    HICON icon = nullptr;
    EnumResourceNamesW(GetModuleHandleW(nullptr), RT_GROUP_ICON, loadFirstIconGroup,
                       reinterpret_cast<LONG_PTR>(&icon));
    return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

} // namespace

TrayIcon::TrayIcon(HWND owner, UINT id, UINT callbackMessage, ShellCall shell)
    : m_owner(owner), m_id(id), m_callbackMessage(callbackMessage),
      m_taskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")), m_shell(std::move(shell)), m_icon(programIcon()) {
    // An elevated program would not hear the shell's restart from a normal-level Explorer otherwise.
    if (m_owner && m_taskbarCreated)
        ChangeWindowMessageFilterEx(m_owner, m_taskbarCreated, MSGFLT_ALLOW, nullptr);
}

TrayIcon::~TrayIcon() {
    hide();
    setIcon(nullptr, false);
}

bool TrayIcon::loadIconFile(const std::string& icoPath) {
    if (icoPath.empty())
        return false;
    UniqueIcon icon = LoadIconFile(icoPath, GetSystemMetrics(SM_CXSMICON));
    if (!icon)
        return false;
    setIcon(icon.release(), true);
    return true;
}

void TrayIcon::setTip(std::string_view tip) {
    m_tip = clipTip(tip);
    if (m_inShell) {
        NOTIFYICONDATAW d = data(NIF_TIP);
        notify(NIM_MODIFY, d);
    }
}

bool TrayIcon::show() {
    m_shown = true;
    return m_inShell || add();
}

void TrayIcon::hide() {
    m_shown = false;
    if (m_inShell) {
        NOTIFYICONDATAW d = data(0);
        notify(NIM_DELETE, d);
        m_inShell = false;
    }
}

bool TrayIcon::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_taskbarCreated && message == m_taskbarCreated) {
        // A new shell holds none of the old one's icons.
        m_inShell = false;
        if (m_shown)
            add();
        return true;
    }
    // No NIM_SETVERSION: the original layout (wParam = id, lParam = mouse message) and one message
    // per right click, where later versions send WM_RBUTTONUP and then WM_CONTEXTMENU.
    if (message != m_callbackMessage || static_cast<UINT>(wParam) != m_id)
        return false;
    // Handlers run from copies: one may end the icon's owner, and this object with it.
    switch (LOWORD(lParam)) {
    case WM_LBUTTONDOWN:
        if (auto handler = onLeftDown)
            handler();
        break;
    case WM_LBUTTONDBLCLK:
        if (auto handler = onDoubleClick)
            handler();
        break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        if (auto handler = onContextMenu) {
            POINT cursor{};
            GetCursorPos(&cursor);
            handler(cursor);
        }
        break;
    default:
        break;
    }
    return true;
}

NOTIFYICONDATAW TrayIcon::data(UINT flags) const {
    NOTIFYICONDATAW d{};
    d.cbSize = sizeof d;
    d.hWnd = m_owner;
    d.uID = m_id;
    d.uFlags = flags;
    d.uCallbackMessage = m_callbackMessage;
    d.hIcon = m_icon;
    m_tip.copy(d.szTip, kTipLimit);
    return d;
}

bool TrayIcon::notify(DWORD message, NOTIFYICONDATAW& d) {
    return m_shell ? m_shell(message, d) : Shell_NotifyIconW(message, &d) != FALSE;
}

bool TrayIcon::add() {
    NOTIFYICONDATAW d = data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    m_inShell = notify(NIM_ADD, d);
    return m_inShell;
}

void TrayIcon::setIcon(HICON icon, bool owned) {
    const HICON old = std::exchange(m_icon, icon);
    const bool ownedOld = std::exchange(m_ownsIcon, owned);
    if (m_inShell && icon) {
        NOTIFYICONDATAW d = data(NIF_ICON);
        notify(NIM_MODIFY, d);
    }
    // Freed only after the shell has the new one.
    if (ownedOld && old)
        DestroyIcon(old);
}

} // namespace kit::win32
