// Move-only owners for Win32 handles: one template, a traits struct per handle kind.
#pragma once

#include <windows.h>

#include <utility>

namespace Win {

// Holds one handle and closes it through Traits::close when it is replaced or destroyed; Traits
// also names the handle type and the value that means none, so a kind's own failure value is never
// closed.
template <typename Traits> class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : m_handle(h) {}
    UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.release()) {}
    // Takes the other's handle first, then closes the current one; on a self-move release clears
    // the field before reset looks at it, so the handle is kept.
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const { return m_handle; }
    // Compares with the kind's own value for none: a UniqueFile is false for INVALID_HANDLE_VALUE,
    // and a UniqueKernelHandle is false for null.
    explicit operator bool() const { return m_handle != Traits::invalid(); }

    // Gives up ownership without closing; the caller then owns the returned handle.
    Handle release() { return std::exchange(m_handle, Traits::invalid()); }
    void reset(Handle h = Traits::invalid()) {
        if (m_handle != Traits::invalid())
            Traits::close(m_handle);
        m_handle = h;
    }
    // For APIs that return the handle through an out parameter.
    Handle* put() {
        // Closes any handle already held so the API's write does not leak it.
        reset();
        return &m_handle;
    }

private:
    Handle m_handle = Traits::invalid();
};

struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { CloseHandle(h); }
};

// CreateFile and FindFirstFile report failure as INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { CloseHandle(h); }
};

struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    // Find handles are closed with FindClose, not CloseHandle, hence their own traits.
    static void close(Handle h) { FindClose(h); }
};

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { RegCloseKey(h); }
};

struct WindowTraits {
    using Handle = HWND;
    static Handle invalid() { return nullptr; }
    // Destroying a window sends it WM_DESTROY, so this runs window code from the owner's
    // destructor.
    static void close(Handle h) { DestroyWindow(h); }
};

struct MenuTraits {
    using Handle = HMENU;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DestroyMenu(h); }
};

// A DC made by CreateCompatibleDC (not one got from a window).
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteDC(h); }
};

struct GdiObjectTraits {
    using Handle = HGDIOBJ;
    static Handle invalid() { return nullptr; }
    // Deleting a GDI object still selected into a DC fails, so owners deselect it first, as
    // DibSurface does.
    static void close(Handle h) { DeleteObject(h); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFile = UniqueHandle<FileHandleTraits>;
using UniqueFind = UniqueHandle<FindHandleTraits>;
using UniqueRegKey = UniqueHandle<RegKeyTraits>;
using UniqueWindow = UniqueHandle<WindowTraits>;
using UniqueMenu = UniqueHandle<MenuTraits>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
using UniqueGdiObject = UniqueHandle<GdiObjectTraits>;

} // namespace Win
