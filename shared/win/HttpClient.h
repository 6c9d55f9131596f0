// One HTTP request over WinHTTP, blocking its caller, with the reply collected in memory or handed
// to a sink. Redirects are followed. Every request ends by its deadline, within its size limit and
// at once when its stop signal fires, whatever the server does. The units KHttpDown and
// KHttpUpload build on it.
#pragma once

#include "base/win/UniqueHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Win::HttpClient {

inline constexpr std::string_view kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0)";

// Ends the requests that watch it, from any thread: a request waiting for its server fails at once
// instead of when the server or a time-out lets it. Stays stopped; outlives the requests using it.
class StopSignal {
public:
    StopSignal();
    void stop();
    bool isStopped() const;
    HANDLE waitHandle() const { return m_event.get(); }

private:
    UniqueKernelHandle m_event; // manual reset: every waiter sees it
};

struct Request {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int connectTimeoutMs = 60000; // for each step: WinHTTP's own defaults
    int receiveTimeoutMs = 30000;
    int deadlineMs = 120000;                        // the whole exchange, from the call
    std::uint64_t maxBodyBytes = std::uint64_t{64} << 20; // a longer reply fails
    const StopSignal* stop = nullptr;               // not owned; none: only the deadline ends it early
};

// Why a reply ended before it was complete, where a limit of the request ended it.
enum class Limit { None, Deadline, Size, Stopped };

struct Reply {
    bool complete = false; // a status line and the whole announced body arrived
    int status = 0;
    std::string body;
    std::string error; // why the request failed, for messages
    Limit limit = Limit::None;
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
