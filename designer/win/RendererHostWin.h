// The designer's renderer host on Windows: the form over the design area that shows its loading
// picture until the renderer's window is in it, the renderer's process (a child tied to the
// designer's life, known by its process handle, ended by its id, watched for an end of its own),
// its commands (one sending thread, WM_COPYDATA, so order holds and the UI never waits), the
// embedding of its window once it reports "CoreHandle", and the designer's other channel ends:
// its main window's WM_COPYDATA and the command it gives the engine.
//
// Received messages are only read inside WM_COPYDATA; what they ask for runs later from the
// dispatcher, so a sender is answered at once and never waits on a message box or an embedding.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "designer/DesignCore.h"
#include "kit/base/Color.h"
#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"
#include "kit/ui/Form.h"
#include "shared/win/SerialWorker.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kit {
class Image;
class ImageCodec;
class Label;
} // namespace kit

namespace DesignerWin {

// Makes another program's top-level window a child of parent, shown.
void AdoptAsChild(HWND window, HWND parent);

// Programs started as children in the designer's job (ChildJob), shown normally, so they end with
// the designer however they end; each held by its process handle, so its id cannot pass to another
// program while it may still be ended.
class JobProcesses final : public ChildProgram::Processes {
public:
    // The dispatcher hands onEnded to the main thread.
    explicit JobProcesses(kit::Dispatcher& dispatcher);
    ~JobProcesses() override;
    JobProcesses(const JobProcesses&) = delete;
    JobProcesses& operator=(const JobProcesses&) = delete;

    bool programExists(const std::string& program) override;
    std::uint32_t start(const std::string& program, const std::string& parameters) override;
    // Ends a program this object started and waits briefly for it to go; other ids are left alone.
    void end(std::uint32_t processId) override;
    std::uint32_t processOfWindow(std::uintptr_t window) override;

    // On the main thread, after a program this object started has ended by itself (end() reports
    // nothing).
    std::function<void(std::uint32_t processId)> onEnded;

private:
    class ExitWatch;
    struct Started {
        Win::UniqueKernelHandle process;
        std::unique_ptr<ExitWatch> watch; // after the handle it waits on, so it goes first
    };
    void ended(std::uint32_t processId);

    kit::Dispatcher& m_dispatcher;
    std::map<std::uint32_t, Started> m_started;
    kit::Liveness m_liveness;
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

// Hands the form's WM_COPYDATA messages to receive, whose answer goes back to the sender.
void ReceiveCopyData(kit::Form& form, std::function<LRESULT(LPARAM)> receive);

// What the host tells the designer, always from the dispatcher, never inside a message.
struct HostEvents {
    std::function<void()> embedded;    // the renderer's window is in the host: enable the design area
    std::function<void()> ended;       // the renderer ended by itself: the host shows it is loading
    std::function<void()> makePreview; // refresh the preview picture
};

// The renderer host: a form without border (window class "FMTFrmQuellonHost") whose window is a
// child of the designer's main window, one per designer. On its dark background it shows the
// loading picture, centred, with "LOADING..." below it whenever no renderer's window is in it:
// while the renderer starts or restarts, when there is no renderer program, and after the
// renderer ended by itself. Ending the host ends the renderer.
class TFrmQuellonHost {
public:
    static constexpr kit::AlphaColor kBackground = kit::MakeColor(38, 42, 49);

    // parent: the window the host's window becomes a child of. loadingPicture: the picture file
    // (the program's Res\Images\loading.png), decoded by codec; when it does not load the label
    // shows alone.
    TFrmQuellonHost(kit::FormServices& services, HWND parent, const kit::ImageCodec* codec,
                    const std::string& loadingPicture, HostEvents events);
    ~TFrmQuellonHost();
    TFrmQuellonHost(const TFrmQuellonHost&) = delete;
    TFrmQuellonHost& operator=(const TFrmQuellonHost&) = delete;

    kit::Form& form() { return m_form; }
    HWND handle();

    // Starts the renderer program for the project, or restarts it (Reload): the loading picture
    // shows (painted before anything else happens), the running renderer is ended by its id and
    // commands are dropped until the new one reports. dataFolder is the user-data folder.
    ChildProgram::Started LoadSorbane(const std::string& program, std::string_view dataFolder,
                                      std::string_view projectFolder);
    // A command to the renderer; dropped while no renderer window is known.
    DesignCore::Sent send(std::string text);
    // Fits the embedded renderer to the client area and centres the loading picture with its
    // label below; runs on every resize of the host.
    void AdjustPos();

    HWND rendererWindow() const;
    std::uint32_t rendererProcessId() const { return m_renderer.processId(); }
    CopyDataPoster& poster() { return m_poster; }

    kit::Image* imgloading = nullptr;
    kit::Label* aiLoading = nullptr;

private:
    void buildControls(const kit::ImageCodec* codec, const std::string& loadingPicture);
    void adoptInto(HWND parent);
    void showLoading(bool shown);
    // The window's WM_COPYDATA: read within its byte count; what it asks runs later.
    LRESULT receive(LPARAM lParam);
    void embed(std::string_view coreHandleParam);
    void rendererEnded(std::uint32_t processId);

    kit::Form m_form;
    HostEvents m_events;
    JobProcesses m_processes;
    CopyDataPoster m_poster;
    // After the window its renderer sits in and the two it uses, so it ends its program first.
    DesignCore::Renderer m_renderer;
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
