// The update check window: asks the update server of the user's region for the newest version,
// compares it with the running program's and offers the download. Its pages (no tab headers):
// busy while checking, the change log of a new version, or "no new version" (also for a failed
// check). The form is portable, on the kit; the requests, the worker thread, the running version
// and the shell come from a CheckUpdateHost, which the engine implements on Windows and tests
// script.
#pragma once

#include "engine/UpdateCheck.h"
#include "kit/base/Liveness.h"
#include "kit/ui/Form.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class TimerService;
} // namespace kit

namespace Lumivo {

class CheckUpdateHost {
public:
    virtual ~CheckUpdateHost() = default;
    // What a GET of a text file gave.
    struct TextReply {
        enum class Status { Received, Failed, TooLong };
        Status status = Status::Failed;
        std::string text; // with Received: the body read in the ANSI code page
    };
    // Worker thread: a complete 2xx reply of at most maxBytes; Failed for no reply, an error
    // status or a broken transfer, TooLong for a body beyond maxBytes.
    virtual TextReply DownToString(const std::string& url, std::size_t maxBytes) = 0;
    // Worker thread: the local clock now.
    virtual UpdateCheck::LocalTime LocalNow() = 0;
    // Runs work off the main thread; what it hands back comes through the dispatcher.
    virtual void RunInBackground(std::function<void()> work) = 0;
    // The running program's file version ("2.0.0.1").
    virtual std::string RunningVersion() = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void OpenHomePage() = 0;
    // The window has just been shown: the program's own window hides, this one comes forward.
    virtual void WindowShown() = 0;
};

class TFrmCheckUpdateFmx {
public:
    enum class Page { Checking, Log, NoNewVersion };

    // site: the regional update site without a trailing "/". Everything passed in outlives the
    // form.
    TFrmCheckUpdateFmx(kit::FormServices& services, kit::TimerService& timers, CheckUpdateHost& host,
                       std::string site);
    ~TFrmCheckUpdateFmx();
    TFrmCheckUpdateFmx(const TFrmCheckUpdateFmx&) = delete;
    TFrmCheckUpdateFmx& operator=(const TFrmCheckUpdateFmx&) = delete;

    kit::Form& form() { return *m_form; }

    // Silent: no window unless a new version comes. Starts a check on the busy page unless one
    // is running; a check running takes the new silence.
    void CheckUpdate(bool silent);
    // The decision on the replies, on the main thread; an absent reply is a failed check.
    void CheckUpdateFinished(const std::optional<std::string>& reply, const std::string& log);
    void RefreshLang();
    // Shows the window (the tray's item, a new version).
    void Show();

    bool isSilence = false;
    std::string updateURL; // what "Update Now!" opens
    // After the window closed; the handler may free this object only later (a post).
    std::function<void()> onClosed;

    bool isChecking() const;
    Page page() const;
    // For tests: a control by its name ("btUpdateNow", "lbNoNewVer", "mmLog", ...).
    kit::Control& control(std::string_view name) const;

private:
    struct Impl;
    std::unique_ptr<kit::Form> m_form;
    std::unique_ptr<Impl> m_impl;
    kit::Liveness m_alive; // ends first: replies still coming find the window gone
};

} // namespace Lumivo
