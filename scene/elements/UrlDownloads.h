// The downloads of the scene's pictures: each address is fetched on a worker thread and its body
// handed back on the main thread through the dispatcher, unless the element that asked is gone.
#pragma once

#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace UrlDownloads {

// A blocking GET on a worker thread: the body of a successful reply, or nothing. It returns soon
// once stop is requested.
using Fetch = std::function<std::optional<std::string>(const std::string& url, std::stop_token stop)>;

// Made by the program on the main thread and kept while anything may download through it: the
// destructor stops the running fetches and waits for their threads.
class TUrlDownloads {
public:
    TUrlDownloads(kit::Dispatcher& dispatcher, Fetch fetch);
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
    Fetch m_fetch;
    std::list<std::unique_ptr<Job>> m_jobs;
};

} // namespace UrlDownloads
