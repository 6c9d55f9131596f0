// The kit made real for a Windows program: the sessions, the clock, the dispatcher and timers,
// the text, the form windows and the services every form shares, the system's dialogs and the
// picture codec, each made before and freed after what it serves.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "kit/ui/Form.h"
#include "kit/win32/DropTarget.h"
#include "kit/win32/FormWindowFactory.h"
#include "kit/win32/GdiText.h"
#include "kit/win32/GdiplusCodec.h"
#include "kit/win32/MessageDispatcher.h"
#include "kit/win32/PerformanceClock.h"
#include "kit/win32/SystemDialogs.h"
#include "kit/win32/SystemTimerService.h"
#include "base/win/GdiplusSession.h"

#include <memory>
#include <optional>

namespace kit::win32 {

// Whether the thread joins OLE: the edits' clipboard, file drops and the web browser need it.
enum class Ole { Off, On };

// Made once, in main on the main thread, and kept until main returns: every form, timer and
// dialog of the program borrows from it.
class Program {
public:
    // Nothing when the dispatcher or the timers cannot start (logged).
    static std::unique_ptr<Program> create(Ole ole);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    FormServices& services() { return *m_services; }
    SystemTimerService& timers() { return *m_timers; }
    SystemDialogs& dialogs() { return m_dialogs; }
    const GdiplusCodec& codec() const { return m_codec; }
    const PerformanceClock& clock() const { return m_clock; }
    MessageDispatcher& dispatcher() { return *m_dispatcher; }
    const GdiText& text() const { return m_text; }
    // False when GDI+ did not start: pictures neither load nor save.
    bool hasPictureCodecs() const { return m_gdiplus.started(); }

private:
    explicit Program(Ole ole);

    std::unique_ptr<OleSession> m_ole; // null without OLE
    Win::GdiplusSession m_gdiplus;
    PerformanceClock m_clock;
    std::unique_ptr<MessageDispatcher> m_dispatcher;
    std::unique_ptr<SystemTimerService> m_timers;
    GdiText m_text;
    FormWindowFactory m_windows{m_text, &m_text};
    std::optional<FormServices> m_services; // made once the dispatcher is there
    SystemDialogs m_dialogs;
    GdiplusCodec m_codec;
};

} // namespace kit::win32
