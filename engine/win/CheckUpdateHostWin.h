// The update check window's host on Windows: the requests over WinHTTP on a worker of its own,
// the version resource of the program file, the shell for the pages it opens.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "FrmCheckUpdateFmx.h"
#include "win/SerialWorker.h"

namespace Lumivo {

class CheckUpdateHostWin final : public CheckUpdateHost {
public:
    // engineWindow: the program's own window, hidden whenever the update window shows.
    explicit CheckUpdateHostWin(HWND engineWindow) : m_engineWindow(engineWindow) {}
    // The update window, once it exists.
    void setWindow(HWND window) { m_window = window; }

    std::optional<std::string> DownToString(const std::string& url) override;
    UpdateCheck::LocalTime LocalNow() override;
    void RunInBackground(std::function<void()> work) override { m_worker.post(std::move(work)); }
    std::string RunningVersion() override;
    void OpenURL(const std::string& url) override;
    void OpenHomePage() override;
    void WindowShown() override;

private:
    HWND m_engineWindow; // not owned
    HWND m_window = nullptr;
    Win::SerialWorker m_worker; // joined (its request answered or timed out) when the host goes
};

} // namespace Lumivo
