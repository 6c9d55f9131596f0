#include "scene/win/HttpFetch.h"

#include "shared/win/HttpClient.h"

#include <cstdint>

namespace HttpFetch {

namespace {

class HttpFetcher : public UrlDownloads::Fetcher {
public:
    std::optional<std::string> fetch(const std::string& url) override {
        Win::HttpClient::Request request;
        request.url = url;
        request.maxBodyBytes = std::uint64_t{32} << 20;
        request.stop = &m_stop;
        Win::HttpClient::Reply reply = Win::HttpClient::Send(request);
        if (!reply.succeeded())
            return std::nullopt;
        return std::move(reply.body);
    }
    void stop() override { m_stop.stop(); }

private:
    Win::HttpClient::StopSignal m_stop; // an event: a stop before the request ends it at once
};

} // namespace

std::unique_ptr<UrlDownloads::Fetcher> MakeFetcher() {
    return std::make_unique<HttpFetcher>();
}

} // namespace HttpFetch
