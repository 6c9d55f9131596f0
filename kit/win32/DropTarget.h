// The shell's file drops onto a form's window: an OLE drop target that turns a dragged file list
// into the form's drag events, and the OLE session a program needs for it.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/ui/Form.h"

#include <memory>

namespace kit::win32 {

// OLE on the calling thread (the main thread) for as long as it lives: drag and drop and the
// clipboard of the edits need it.
class OleSession {
public:
    OleSession();
    ~OleSession();
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
    bool isReady() const { return m_ready; }

private:
    bool m_ready = false;
};

// Main thread only, under an OleSession. While it lives, file lists (CF_HDROP) dragged over the
// form's window go to the form's router: dragOver while they move, dragDrop when dropped, at the
// point in form coordinates. The operation the controls answer is the drop effect, when the drag
// source allows it (else none). Anything but files is refused.
class DropTarget {
public:
    // Nothing when the form has no window or OLE refuses (logged).
    static std::unique_ptr<DropTarget> registerOn(Form& form);
    ~DropTarget(); // revokes the registration
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

private:
    class ComTarget;
    DropTarget(HWND window, ComTarget* target) : m_window(window), m_target(target) {}

    HWND m_window;        // the form's, not owned
    ComTarget* m_target;  // one reference held
};

} // namespace kit::win32
