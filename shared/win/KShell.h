// Shell extras for windows: the accent (blur) of a window's composition, and a path's shell
// context menu.
#pragma once

#include <cstdint>
#include <string_view>
#include <windows.h>

namespace Win::KShell {

enum TAccentState : std::uint32_t {
    ACCENT_DISABLED = 0,
    ACCENT_ENABLE_GRADIENT = 1,
    ACCENT_ENABLE_TRANSPARENTGRADIENT = 2,
    ACCENT_ENABLE_BLURBEHIND = 3,
};

// The layouts SetWindowCompositionAttribute reads.
struct AccentPolicy {
    std::uint32_t AccentState = ACCENT_DISABLED;
    std::uint32_t AccentFlags = 0;
    std::uint32_t GradientColor = 0;
    std::uint32_t AnimationId = 0;
};
static_assert(sizeof(AccentPolicy) == 16);

struct WindowCompositionAttributeData {
    std::uint32_t Attribute = 0;
    void* Data = nullptr;
    std::uint32_t SizeOfData = 0;
};

// Sets the window's accent. Nothing for a null window, and nothing where the system has no
// composition attributes.
void KSetWindowBlur(HWND window, TAccentState state);

// The system's SetWindowCompositionAttribute, or a stand-in that records the call.
using SetWindowCompositionAttributeFn = BOOL(WINAPI*)(HWND, WindowCompositionAttributeData*);
// KSetWindowBlur with the function to call given: nothing for a null window or function.
void SetWindowAccent(HWND window, TAccentState state, SetWindowCompositionAttributeFn setAttribute);

// Shows the shell context menu of a file, folder or special name ("computer", "RecycleBin",
// "desktop", ...) at the cursor, owned by `owner`, and runs the chosen command. False when a
// shell call failed (the menu could not be built or the command not run); true otherwise,
// also when the menu was dismissed. COM must be initialised on the calling thread.
bool KPopupShellContextMenu(HWND owner, std::string_view path);

} // namespace Win::KShell
