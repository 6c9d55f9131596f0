// The designer's renderer host on Windows: the renderer's process (a child tied to the designer's
// life, known by its process handle, ended by its id), its commands (one sending thread, WM_COPYDATA, so order
// holds and the UI never waits), the embedding of its window into the host window once it reports
// "CoreHandle", and the designer's other channel ends: its main window's WM_COPYDATA and the
// command it gives the engine.
//
// Received messages are only read inside WM_COPYDATA; what they ask for runs later from the
// dispatcher, so a sender is answered at once and never waits on a message box or an embedding.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "designer/DesignCore.h"
#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"
#include "shared/win/SerialWorker.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace DesignerWin {

// Programs started as children in the designer's job (ChildJob), shown normally, so they end with
// the designer however it ends; each held by its process handle, so its id cannot pass to another
// program while it may still be ended.
// Makes another program's top-level window a child of parent, shown.
void AdoptAsChild(HWND window, HWND parent);

class JobProcesses final : public ChildProgram::Processes {
public:
    bool programExists(const std::string& program) override;
    std::uint32_t start(const std::string& program, const std::string& parameters) override;
    // Ends a program this object started and waits briefly for it to go; other ids are left alone.
    void end(std::uint32_t processId) override;
    std::uint32_t processOfWindow(std::uintptr_t window) override;

private:
    std::map<std::uint32_t, Win::UniqueKernelHandle> m_started;
};

// Each text goes by WM_COPYDATA from one thread of its own, in the order posted. A receiver that
// does not answer in time is passed over, so one hung renderer holds up its own commands only.
class CopyDataPoster final : public DesignCore::CommandPoster {
public:
    static constexpr unsigned kSendTimeoutMs = 5000;

    void post(std::uintptr_t window, std::string text) override;
    // Until every text posted so far has been sent (or given up), at most until the deadline.
    bool waitSent(std::chrono::steady_clock::time_point deadline) { return m_worker.waitIdleUntil(deadline); }

private:
    Win::SerialWorker m_worker;
};

// What the host tells the designer, always from the dispatcher, never inside a message.
struct HostEvents {
    std::function<void()> embedded;    // the renderer's window is in the host: enable the design area
    std::function<void()> makePreview; // refresh the preview picture
};

// One per designer. The host window is the caller's; it hands this object the window's
// WM_COPYDATA and its size changes. Ending the host ends the renderer.
class RendererHost {
public:
    RendererHost(HWND host, kit::Dispatcher& dispatcher, HostEvents events);
    ~RendererHost();
    RendererHost(const RendererHost&) = delete;
    RendererHost& operator=(const RendererHost&) = delete;

    // Starts the renderer program for the project, or restarts it (Reload): the running one is
    // ended by its id first and commands are dropped until the new one reports.
    ChildProgram::Started start(const std::string& program, std::string_view dataFolder,
                                std::string_view projectFolder);
    // A command to the renderer; dropped while no renderer window is known.
    DesignCore::Sent send(std::string text);
    // The host window's WM_COPYDATA: read within its byte count; what it asks runs later.
    // Returns what the window procedure returns.
    LRESULT receive(LPARAM lParam);
    // Fits the embedded renderer to the host's client area (after the host was placed or sized).
    void fitRenderer();

    HWND rendererWindow() const;
    std::uint32_t rendererProcessId() const { return m_renderer.processId(); }
    CopyDataPoster& poster() { return m_poster; }

private:
    void embed(std::string_view coreHandleParam);

    HWND m_host; // not owned
    kit::Dispatcher& m_dispatcher;
    HostEvents m_events;
    JobProcesses m_processes;
    CopyDataPoster m_poster;
    DesignCore::Renderer m_renderer; // after the two it uses, so it ends its program first
    kit::Liveness m_liveness;
};

// What the designer's main window is asked over WM_COPYDATA, each run from the dispatcher.
struct MainWindowEvents {
    std::function<void(std::string text)> showMsg;
    std::function<void()> makePreview;
    std::function<void()> workshopTitles;
    std::function<void(std::string itemId)> previewDownloaded;
};

// The main window's WM_COPYDATA end: read within the byte count, classified, and handed to the
// dispatcher, so a message box never opens while the sender waits for its answer.
class MainWindowChannel {
public:
    MainWindowChannel(kit::Dispatcher& dispatcher, MainWindowEvents events)
        : m_dispatcher(dispatcher), m_events(std::move(events)) {}
    // Returns what the window procedure returns.
    LRESULT receive(LPARAM lParam);

private:
    kit::Dispatcher& m_dispatcher;
    MainWindowEvents m_events;
    kit::Liveness m_liveness;
};

enum class EngineReached { Sent, Started, NotFound };

// The engine's main window: top-level by its class, else a child of the desktop's icon view.
HWND FindEngineWindow();

// Sends command to the engine's window from the channel's sending thread (in order with earlier
// commands, the caller not waiting); when the engine does not run and mayStart, opens the first
// engine program found in programFolder with the command, quoted, as its one argument.
EngineReached SendToEngine(std::string_view programFolder, std::string_view command, bool mayStart);

} // namespace DesignerWin
