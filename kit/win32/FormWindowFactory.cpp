#include "kit/win32/FormWindowFactory.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/win32/FormWindow.h"
#include "kit/win32/WindowProcedure.h"

#include <commctrl.h>

namespace kit::win32 {

namespace {

constexpr wchar_t kHiddenOwnerClass[] = L"LumivoKitHiddenOwner";

HWND createHiddenOwner() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHiddenOwnerClass;
    WNDCLASSEXW existing{};
    if (!GetClassInfoExW(wc.hInstance, kHiddenOwnerClass, &existing) && !RegisterClassExW(&wc))
        KDebug::klog("form windows: RegisterClassExW of the hidden owner failed: " + Win::lastErrorText());
    // A hidden pop-up, not a message-only window: only a real window can own others.
    return CreateWindowExW(WS_EX_TOOLWINDOW, kHiddenOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

} // namespace

FormWindowFactory::FormWindowFactory(const TextMetrics& metrics, const GlyphSource* glyphs)
    : m_metrics(metrics), m_glyphs(glyphs) {
    // Refused when the manifest or an earlier call set the awareness already; that one holds.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    m_hiddenOwner.reset(createHiddenOwner());
}

std::unique_ptr<WindowBackend> FormWindowFactory::createWindow(Form& form) {
    return std::make_unique<FormWindow>(form, *this);
}

// The class is the program's name for its windows, so it is registered exactly once and with
// our procedure; a class of that name registered by someone else is refused.
bool FormWindowFactory::registerClass(const std::wstring& name) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    if (GetClassInfoExW(instance, name.c_str(), &existing)) {
        if (existing.lpfnWndProc == &objectWindowProc<FormWindow>)
            return true;
        KDebug::klog("form windows: the class " + Win::fromWide(name) + " belongs to other windows");
        return false;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &objectWindowProc<FormWindow>;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1)); // the program's own icon, when it has one
    wc.lpszClassName = name.c_str();
    if (RegisterClassExW(&wc))
        return true;
    KDebug::klog("form windows: RegisterClassExW(" + Win::fromWide(name) + ") failed: " + Win::lastErrorText());
    return false;
}

InputSettings systemInputSettings() {
    const float dipsPerPixel = static_cast<float>(USER_DEFAULT_SCREEN_DPI) / static_cast<float>(GetDpiForSystem());
    InputSettings settings;
    settings.doubleClickMs = GetDoubleClickTime();
    settings.doubleClickWidth = static_cast<float>(GetSystemMetrics(SM_CXDOUBLECLK)) * dipsPerPixel;
    settings.doubleClickHeight = static_cast<float>(GetSystemMetrics(SM_CYDOUBLECLK)) * dipsPerPixel;
    return settings;
}

} // namespace kit::win32
