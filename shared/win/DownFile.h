// One package download of the gallery: an HTTP GET on a worker thread into the download folder,
// then the package unpacked into its theme folder; progress and the end reach the main thread.
#pragma once

#include "shared/DownloadRow.h"
#include "shared/win/HttpClient.h"
#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Win {

// What one package may take: a longer body or a slower transfer fails, its file removed.
struct DownloadLimits {
    std::uint64_t maxBytes = std::uint64_t{1} << 30;
    int deadlineMs = 30 * 60 * 1000;
};

class DownFile {
public:
    struct Files {
        std::string localFile;    // receives the body; removed again whatever the end
        std::string targetFolder; // the package unpacks here
        std::string itemFileName; // stamped with the install time when the package holds it
    };
    // Main thread, guarded by the caller's token: nothing runs once the caller is gone.
    struct Events {
        std::function<void(std::int64_t read, std::int64_t length)> onProgress; // length -1: unknown
        std::function<void()> onInstalling;
        std::function<void(const DownloadRow::Outcome&)> onFinished;
    };

    static constexpr int kTimeoutMs = 10000; // connection and response, each step
    // Main thread: starts at once. The dispatcher is not owned and must outlive the download.
    DownFile(kit::Dispatcher& dispatcher, kit::AliveToken caller, std::string url, Files files, Events events,
             DownloadLimits limits = {});
    // Cancels and waits for the worker.
    ~DownFile();
    DownFile(const DownFile&) = delete;
    DownFile& operator=(const DownFile&) = delete;

    // Main thread: stops the transfer at once, whatever the server does; no event comes after
    // this, and the worker removes the partial file. An install already under way is finished.
    void Cancel();
    // Any thread: the worker is done, so freeing the download waits for nothing.
    bool HasEnded() const { return m_ended; }

private:
    void Run(const std::string& url);
    void Transfer(const std::string& url);
    DownloadRow::Outcome Fetch(const std::string& url);
    DownloadRow::Result Install();
    void Post(std::function<void(const Events&)> task);

    kit::Dispatcher& m_dispatcher; // not owned
    kit::AliveToken m_caller;
    const Files m_files;
    const Events m_events;
    const DownloadLimits m_limits;
    HttpClient::StopSignal m_stop;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_ended{false};
    kit::Liveness m_life;
    std::jthread m_worker; // last: it starts once everything it uses exists
};

// Cancelled downloads whose workers may still be in an unpacking: freeing one then would wait
// for it. They are kept
// here and freed once ended; those left are waited for when the keeper goes (the program's end).
class StoppedDownloads {
public:
    // Main thread: cancels the download and keeps it.
    void Add(std::unique_ptr<DownFile> download);

private:
    std::vector<std::unique_ptr<DownFile>> m_downloads;
};

} // namespace Win
