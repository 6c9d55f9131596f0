// A small HTTP/1.1 server on 127.0.0.1 for tests of the programs' web requests. It listens on
// an ephemeral port on a thread of its own, answers each path with the reply set for it (404
// "not found" otherwise) and records every request it receives. One request per connection.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct LoopbackReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // besides Content-Length
    int delayMs = 0;                                          // before anything is sent
    std::optional<std::size_t> announcedLength; // a Content-Length above the body's breaks the transfer
};

struct RecordedRequest {
    std::string method;
    std::string target; // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The value of the first header of that name (any letter case); empty when there is none.
    std::string header(std::string_view name) const;
};

// One part of a multipart/form-data body.
struct FormPart {
    std::string name;
    std::optional<std::string> fileName;
    std::string value;
};
// The parts of a recorded multipart request, in order; empty when it is not one.
std::vector<FormPart> ParseMultipart(const RecordedRequest& request);

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer(); // cuts short a delayed reply and a request that never comes whole
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(std::string_view path) const;

    // The reply for a path (the query is not part of it); replaces an earlier one.
    void reply(std::string path, LoopbackReply reply);
    std::vector<RecordedRequest> requests() const;

private:
    void serve();
    void answer(unsigned long long client);
    bool waitUnlessStopping(int ms);

    unsigned long long m_listener;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    unsigned long long m_client = ~0ULL; // the connection being answered, or INVALID_SOCKET
    std::map<std::string, LoopbackReply> m_replies;
    std::vector<RecordedRequest> m_requests;
    std::thread m_thread;
};
