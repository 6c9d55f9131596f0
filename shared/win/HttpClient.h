// One HTTP request over WinHTTP, blocking, with the reply collected in memory. Redirects are
// followed. The units KHttpDown and KHttpUpload build on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Win::HttpClient {

inline constexpr std::string_view kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0)";

struct Request {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int connectTimeoutMs = 60000; // WinHTTP's own defaults
    int receiveTimeoutMs = 30000;
};

struct Reply {
    bool complete = false; // a status line and the whole announced body arrived
    int status = 0;
    std::string body;
    std::string error; // why the request failed, for messages
    // Only a complete 2xx reply counts: an error page is not the content that was asked for.
    bool succeeded() const { return complete && status >= 200 && status < 300; }
};

Reply Send(const Request& request);

// Takes a reply's body as it arrives, for bodies that go elsewhere than memory. begin gets the
// status and the announced length (-1 when the reply announces none) before any of the body;
// piece gets each part in order. A false answer from either stops the transfer and the reply
// fails.
struct BodySink {
    std::function<bool(int status, std::int64_t length)> begin;
    std::function<bool(std::string_view piece)> piece;
};

// As Send, with the body handed to sink instead of kept in the reply.
Reply Send(const Request& request, const BodySink& sink);

} // namespace Win::HttpClient
