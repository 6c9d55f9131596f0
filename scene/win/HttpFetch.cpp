#include "scene/win/HttpFetch.h"

#include "shared/win/HttpClient.h"

#include <cstdint>

namespace HttpFetch {

std::optional<std::string> Get(const std::string& url, std::stop_token stop) {
    Win::HttpClient::StopSignal signal;
    const std::stop_callback onStop(stop, [&signal] { signal.stop(); });
    Win::HttpClient::Request request;
    request.url = url;
    request.maxBodyBytes = std::uint64_t{32} << 20;
    request.stop = &signal;
    Win::HttpClient::Reply reply = Win::HttpClient::Send(request);
    if (!reply.succeeded())
        return std::nullopt;
    return std::move(reply.body);
}

} // namespace HttpFetch
