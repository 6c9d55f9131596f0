#include "scene/elements/UrlDownloads.h"

#include <atomic>
#include <thread>
#include <utility>

namespace UrlDownloads {

struct TUrlDownloads::Job {
    std::unique_ptr<Fetcher> fetcher;
    std::atomic<bool> stopped{false};
    std::atomic<bool> finished{false};
    std::thread thread; // last: it starts once everything it uses exists

    ~Job() {
        if (thread.joinable())
            thread.join();
    }
    // Main thread: a stopped job posts nothing, whenever its fetch ends.
    void stop() {
        stopped.store(true, std::memory_order_release);
        fetcher->stop();
    }
};

TUrlDownloads::TUrlDownloads(kit::Dispatcher& dispatcher, FetcherFactory makeFetcher)
    : m_dispatcher(dispatcher), m_makeFetcher(std::move(makeFetcher)) {}

TUrlDownloads::~TUrlDownloads() {
    // All are stopped first, so their waits end together rather than one after another.
    for (const auto& job : m_jobs)
        job->stop();
    m_jobs.clear(); // joins
}

void TUrlDownloads::Download(std::string url, kit::AliveToken target, Done done) {
    reapFinished();
    auto job = std::make_unique<Job>();
    job->fetcher = m_makeFetcher();
    Job& started = *job;
    // The worker only fetches and posts: the body is applied on the main thread, where the
    // target's token can be trusted.
    started.thread = std::thread([this, &started, url = std::move(url), target = std::move(target),
                                  done = std::move(done)]() mutable {
        std::optional<std::string> body;
        try {
            body = started.fetcher->fetch(url);
        } catch (...) {
            body.reset();
        }
        if (!started.stopped.load(std::memory_order_acquire))
            m_dispatcher.post(target, [done = std::move(done), body = std::move(body)]() mutable {
                done(std::move(body));
            });
        started.finished.store(true, std::memory_order_release);
    });
    m_jobs.push_back(std::move(job));
}

std::size_t TUrlDownloads::RunningCount() const {
    std::size_t running = 0;
    for (const auto& job : m_jobs)
        running += job->finished.load(std::memory_order_acquire) ? 0 : 1;
    return running;
}

void TUrlDownloads::reapFinished() {
    m_jobs.remove_if([](const std::unique_ptr<Job>& job) { return job->finished.load(std::memory_order_acquire); });
}

} // namespace UrlDownloads
