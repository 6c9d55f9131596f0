/*
 * Fetches scene pictures with the HTTP client, each fetcher bounded by its download limits and
 * ended by its stop signal.
 */
#include "scene/win/HttpFetch.h"

#include "shared/win/HttpClient.h"

namespace HttpFetch {

namespace {

class HttpFetcher : public UrlDownloads::Fetcher {
public:
    explicit HttpFetcher(Win::DownloadLimits limits) : m_limits(limits) {}

    std::optional<std::string> fetch(const std::string& url) override {
        Win::HttpClient::Request request;
        request.url = url;
        // Each step of the exchange gets the downloader's timeout, while the deadline and size cap
        // come from the limits. Any unsuccessful reply gives nothing.
        request.connectTimeoutMs = Win::DownFile::kTimeoutMs;
        request.receiveTimeoutMs = Win::DownFile::kTimeoutMs;
        request.deadlineMs = m_limits.deadlineMs;
        request.maxBodyBytes = m_limits.maxBytes;
        request.stop = &m_stop;
        Win::HttpClient::Reply reply = Win::HttpClient::Send(request);
        if (!reply.succeeded())
            return std::nullopt;
        return std::move(reply.body);
    }
    void stop() override { m_stop.stop(); }

private:
    const Win::DownloadLimits m_limits;
    Win::HttpClient::StopSignal m_stop; // an event: a stop before the request ends it at once
};

} // namespace

std::unique_ptr<UrlDownloads::Fetcher> MakeFetcher() {
    return std::make_unique<HttpFetcher>(kPictureLimits);
}

UrlDownloads::FetcherFactory FetchersWithin(Win::DownloadLimits limits) {
    // Each fetcher the factory makes shares the captured limits but has its own stop signal.
    return [limits] { return std::make_unique<HttpFetcher>(limits); };
}

} // namespace HttpFetch
