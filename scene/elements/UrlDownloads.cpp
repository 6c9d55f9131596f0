#include "scene/elements/UrlDownloads.h"

#include <atomic>
#include <utility>

namespace UrlDownloads {

struct TUrlDownloads::Job {
    std::atomic<bool> finished{false};
    std::jthread thread; // last: it starts after the flag exists and joins before it goes
};

TUrlDownloads::TUrlDownloads(kit::Dispatcher& dispatcher, Fetch fetch)
    : m_dispatcher(dispatcher), m_fetch(std::move(fetch)) {}

TUrlDownloads::~TUrlDownloads() {
    for (const auto& job : m_jobs)
        job->thread.request_stop();
    m_jobs.clear(); // joins
}

void TUrlDownloads::Download(std::string url, kit::AliveToken target, Done done) {
    reapFinished();
    auto job = std::make_unique<Job>();
    Job& started = *job;
    // The worker only fetches and posts: the body is applied on the main thread, where the
    // target's token can be trusted.
    started.thread = std::jthread([this, &started, url = std::move(url), target = std::move(target),
                                   done = std::move(done)](std::stop_token stop) mutable {
        std::optional<std::string> body;
        try {
            body = m_fetch(url, stop);
        } catch (...) {
            body.reset();
        }
        if (!stop.stop_requested())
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
