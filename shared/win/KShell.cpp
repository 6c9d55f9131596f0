/*
 * Holds two unrelated window helpers. The blur calls look up user32's
 * SetWindowCompositionAttribute at run time and pass it an accent policy, and they do nothing when
 * the function is missing. The context-menu call resolves a path into parent and item text and
 * binds them through the desktop IShellFolder. It then asks the item's IContextMenu to fill a
 * popup, tracks that popup at the cursor and invokes the chosen entry. ComPtr and ItemIdList free
 * each interface and ID list they hold on every return path.
 */
#include "shared/win/KShell.h"

#include "shared/FileIO.h"
#include "shared/ShellItemPath.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <shlobj.h>

namespace Win::KShell {
namespace {

constexpr std::uint32_t kWcaAccentPolicy = 19;
// Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 for a dismissed menu; 4095
// bounds the range handed to QueryContextMenu.
constexpr UINT kFirstCommand = 1;
constexpr UINT kLastCommand = 4095;

// Releases a COM interface at scope end.
template <typename T> struct ComPtr {
    // Each ComPtr here is filled once, through put(), by the call that creates the interface.
    T* p = nullptr;
    ~ComPtr() {
        if (p)
            p->Release();
    }
    T** put() { return &p; }
    T* operator->() const { return p; }
};

struct ItemIdList {
    PIDLIST_RELATIVE p = nullptr;
    // CoTaskMemFree ignores null, so a list that was never filled needs no check.
    ~ItemIdList() { CoTaskMemFree(p); }
};

bool ParseIn(IShellFolder* folder, HWND owner, const std::string& name, ItemIdList& out) {
    std::wstring wide = toWide(name);
    return SUCCEEDED(folder->ParseDisplayName(owner, nullptr, wide.data(), nullptr, &out.p, nullptr));
}

// The shell folder that holds the item: the desktop itself for an empty parent text.
bool BindParent(IShellFolder* desktop, HWND owner, const std::string& parent, ComPtr<IShellFolder>& out) {
    if (parent.empty()) {
        // AddRef balances the Release that out's destructor will make, since desktop keeps its own
        // reference.
        desktop->AddRef();
        out.p = desktop;
        return true;
    }
    ItemIdList parentId;
    return ParseIn(desktop, owner, parent, parentId) &&
           SUCCEEDED(desktop->BindToObject(parentId.p, nullptr, IID_IShellFolder,
                                           reinterpret_cast<void**>(out.put())));
}

bool RunChosenCommand(IContextMenu* menu, HWND owner, UINT command) {
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof invoke;
    invoke.hwnd = owner;
    // The verb is the offset from the first id: menu id 5 with a first id of 1 passes
    // MAKEINTRESOURCEA(4).
    invoke.lpVerb = MAKEINTRESOURCEA(command - kFirstCommand);
    invoke.nShow = SW_SHOWNORMAL;
    return SUCCEEDED(menu->InvokeCommand(&invoke));
}

} // namespace

void KSetWindowBlur(HWND window, TAccentState state) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto setAttribute =
        user32 ? reinterpret_cast<SetWindowCompositionAttributeFn>(
                     reinterpret_cast<void*>(GetProcAddress(user32, "SetWindowCompositionAttribute")))
               : nullptr;
    SetWindowAccent(window, state, setAttribute);
}

void SetWindowAccent(HWND window, TAccentState state, SetWindowCompositionAttributeFn setAttribute) {
    if (!window || !setAttribute)
        return;
    AccentPolicy policy;
    policy.AccentState = state;
    policy.GradientColor = state == ACCENT_ENABLE_TRANSPARENTGRADIENT ? 255 : 0;
    WindowCompositionAttributeData data{kWcaAccentPolicy, &policy, sizeof policy};
    setAttribute(window, &data);
}

bool KPopupShellContextMenu(HWND owner, std::string_view path) {
    // ResolveTarget is told whether path is an existing file and splits it into parent and item
    // text.
    const auto target = ShellItemPath::ResolveTarget(path, FileIO::FileExists(path));
    ComPtr<IShellFolder> desktop;
    ComPtr<IShellFolder> parent;
    ItemIdList item;
    ComPtr<IContextMenu> menu;
    // The parent is bound before the item is parsed in it, and the first failure returns false.
    if (FAILED(SHGetDesktopFolder(desktop.put())) || !BindParent(desktop.p, owner, target.parent, parent) ||
        !ParseIn(parent.p, owner, target.item, item))
        return false;
    // GetUIObjectOf takes an array of child IDs, so the one item parsed in parent is passed as an
    // array of one.
    PCUITEMID_CHILD child = reinterpret_cast<PCUITEMID_CHILD>(item.p);
    if (FAILED(parent->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr,
                                     reinterpret_cast<void**>(menu.put()))))
        return false;
    UniqueMenu popup(CreatePopupMenu());
    if (!popup || FAILED(menu->QueryContextMenu(popup.get(), 0, kFirstCommand, kLastCommand, CMF_NORMAL)))
        return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen id instead of posting WM_COMMAND, and 0
    // when the menu is dismissed.
    const UINT command = static_cast<UINT>(TrackPopupMenu(
        popup.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, cursor.x, cursor.y, 0, owner, nullptr));
    // A dismissed menu counts as success; only a failed invoke returns false.
    return command < kFirstCommand || RunChosenCommand(menu.p, owner, command);
}

} // namespace Win::KShell
