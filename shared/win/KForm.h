// Small window-style operations on any top-level window: its class name, click-through and
// the topmost band.
#pragma once

#include <string>
#include <windows.h>

namespace Win::KForm {

// Up to 1024 characters; empty for a window that does not exist.
std::string GetClassNameByHandle(HWND window);

// On adds layered and transparent to the extended style (clicks fall through to what lies
// below); off sets the extended style to exactly layered and tool window.
void setFormMouseThrough(bool on, HWND window);

// Into or out of the topmost band without moving, sizing or activating the window.
void setFormTopmost(bool on, HWND window);

} // namespace Win::KForm
