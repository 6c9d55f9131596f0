// The update check window's host on Windows: the requests over WinHTTP on a worker of its own,
// the version resource of the program file, the shell for the pages it opens.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "engine/FrmCheckUpdateFmx.h"
#include "shared/win/HttpClient.h"
#include "shared/win/SerialWorker.h"

namespace Lumivo {

class CheckUpdateHostWin final : public CheckUpdateHost {
public:
    // engineWindow: the program's own window, hidden whenever the update window shows.
    explicit CheckUpdateHostWin(HWND engineWindow) : m_engineWindow(engineWindow) {}
    // Stops the transfers first, so that the worker it joins ends at once.
    ~CheckUpdateHostWin();
    CheckUpdateHostWin(const CheckUpdateHostWin&) = delete;
    CheckUpdateHostWin& operator=(const CheckUpdateHostWin&) = delete;

    // Any thread: ends the request in flight and every later one; the check then fails.
    void stopTransfers();
    // The update window, once it exists.
    void setWindow(HWND window) { m_window = window; }

    TextReply DownToString(const std::string& url, std::size_t maxBytes) override;
    UpdateCheck::LocalTime LocalNow() override;
    void RunInBackground(std::function<void()> work) override { m_worker.post(std::move(work)); }
    std::string RunningVersion() override;
    void OpenURL(const std::string& url) override;
    void OpenHomePage() override;
    void WindowShown() override;

private:
    HWND m_engineWindow; // not owned
    HWND m_window = nullptr;
    Win::HttpClient::StopSignal m_stop; // outlives the worker, whose requests watch it
    Win::SerialWorker m_worker;         // joined when the host goes, its request stopped first
};

} // namespace Lumivo
