// The downloads of the scene's pictures: each address is fetched on a worker thread and its body
// handed back on the main thread through the dispatcher, unless the element that asked is gone.
#pragma once

#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace UrlDownloads {

// One download's request, made for it on the main thread. Its own stop rather than a
// std::stop_token: MinGW's stop_callback can wait forever for a callback that has run.
class Fetcher {
public:
    virtual ~Fetcher() = default;
    // Worker thread, once: a blocking GET, the body of a successful reply or nothing. Returns
    // soon once stopped, at once if stopped before.
    virtual std::optional<std::string> fetch(const std::string& url) = 0;
    // Any thread, before, during or after fetch: ends the request; it stays stopped.
    virtual void stop() = 0;
};

// Main thread: a fetcher for each download.
using FetcherFactory = std::function<std::unique_ptr<Fetcher>()>;

// Made by the program on the main thread and kept while anything may download through it: the
// destructor stops the running fetches and waits for their threads.
class TUrlDownloads {
public:
    TUrlDownloads(kit::Dispatcher& dispatcher, FetcherFactory makeFetcher);
    ~TUrlDownloads();
    TUrlDownloads(const TUrlDownloads&) = delete;
    TUrlDownloads& operator=(const TUrlDownloads&) = delete;

    using Done = std::function<void(std::optional<std::string> body)>;
    // Main thread. Fetches url on a worker; done runs later on the main thread with the body
    // (nothing on failure), and not at all once target has ended.
    void Download(std::string url, kit::AliveToken target, Done done);

    // The fetches whose threads have not ended yet (finished ones are let go on the next Download).
    std::size_t RunningCount() const;

private:
    struct Job;
    void reapFinished();

    kit::Dispatcher& m_dispatcher; // not owned, outlives this
    FetcherFactory m_makeFetcher;
    std::list<std::unique_ptr<Job>> m_jobs;
};

} // namespace UrlDownloads
