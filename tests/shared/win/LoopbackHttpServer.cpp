#include "tests/shared/win/LoopbackHttpServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace {

// Casting through unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A trailing '\r' is also stripped, but only spaces and tabs at the front.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

const char* ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        // Other statuses still get a well-formed status line.
        return "Status";
    }
}

// send may take only part of the bytes, so it loops. It returns false on an error or a closed
// connection.
bool SendAll(SOCKET socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const int sent = send(socket, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Reads one request: the head up to the blank line, then Content-Length bytes of body.
bool ReadRequest(SOCKET socket, RecordedRequest& request) {
    std::string data;
    char buffer[4096];
    std::size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const int got = recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string head = data.substr(0, headEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    // For "GET /a?x=1 HTTP/1.1", method is "GET" and target is "/a?x=1". A line with fewer than
    // two spaces is rejected.
    const auto firstSpace = requestLine.find(' ');
    const auto secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // head stops before the blank line, so the last header has no CRLF and takes the rest. Lines
    // without a colon are skipped.
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line =
            head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const auto colon = line.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(line.substr(0, colon),
                                         std::string(Trimmed(std::string_view(line).substr(colon + 1))));
    }
    const std::string lengthText = request.header("Content-Length");
    // Without a Content-Length header the body length is 0.
    const std::size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
    request.body = data.substr(headEnd + 4);
    // Reads until at least length bytes are held; any surplus stays in the body.
    while (request.body.size() < length) {
        const int got = recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

} // namespace

// Compares lower-cased names, so "content-type" finds "Content-Type". The first match wins.
std::string RecordedRequest::header(std::string_view name) const {
    const std::string wanted = Lower(name);
    for (const auto& [key, value] : headers) {
        if (Lower(key) == wanted)
            return value;
    }
    return {};
}

// Walks the body delimiter by delimiter. Each part's head runs from after the delimiter's CRLF to
// the blank line, and its value runs up to the CRLF before the next delimiter. For example,
// "--X\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--X--" gives one part, a = "1".
std::vector<FormPart> ParseMultipart(const RecordedRequest& request) {
    const std::string type = request.header("Content-Type");
    const auto at = type.find("boundary=");
    if (type.rfind("multipart/form-data", 0) != 0 || at == std::string::npos)
        return {};
    const std::string delimiter = "--" + type.substr(at + 9);
    std::vector<FormPart> parts;
    std::size_t pos = request.body.find(delimiter);
    // A delimiter followed by "--" is the closing one and ends the walk.
    while (pos != std::string::npos && request.body.compare(pos + delimiter.size(), 2, "--") != 0) {
        const std::size_t headStart = pos + delimiter.size() + 2;
        const std::size_t headEnd = request.body.find("\r\n\r\n", headStart);
        const std::size_t next = request.body.find("\r\n" + delimiter, headEnd);
        // A part without a blank line or without a following delimiter makes the whole result
        // empty.
        if (headEnd == std::string::npos || next == std::string::npos)
            return {};
        const std::string head = request.body.substr(headStart, headEnd - headStart);
        const auto parameter = [&head](std::string_view key) -> std::optional<std::string> {
            // The leading "; " keeps a lookup of "name" from matching inside "filename".
            const std::string marker = "; " + std::string(key) + "=\"";
            const auto start = head.find(marker);
            if (start == std::string::npos)
                return std::nullopt;
            const auto valueStart = start + marker.size();
            return head.substr(valueStart, head.find('"', valueStart) - valueStart);
        };
        parts.push_back({parameter("name").value_or(""), parameter("filename"),
                         request.body.substr(headEnd + 4, next - headEnd - 4)});
        // Skips the CRLF so pos lands on the next delimiter.
        pos = next + 2;
    }
    return parts;
}

LoopbackHttpServer::LoopbackHttpServer() {
    WSADATA data;
    // Paired with WSACleanup in the destructor.
    WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back.
    address.sin_port = 0;
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, SOMAXCONN);
    int size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    m_listener = listener;
    // Started last, so serve sees m_listener and m_port already set.
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // A client that connected and went quiet (a stopped download) would hold the answering
        // thread in its read forever.
        if (m_client != INVALID_SOCKET)
            shutdown(static_cast<SOCKET>(m_client), SD_BOTH);
    }
    // Wakes answer if it is waiting out a reply delay.
    m_stopped.notify_all();
    // accept then fails with INVALID_SOCKET, and serve returns.
    closesocket(static_cast<SOCKET>(m_listener)); // ends the accept
    m_thread.join();
    WSACleanup();
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void LoopbackHttpServer::reply(std::string path, LoopbackReply reply) {
    std::lock_guard lock(m_mutex);
    // Keyed by path, so a later reply for the same path replaces the earlier one.
    m_replies[std::move(path)] = std::move(reply);
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the test can read while the server thread appends.
    return m_requests;
}

void LoopbackHttpServer::serve() {
    for (;;) {
        const SOCKET client = accept(static_cast<SOCKET>(m_listener), nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        {
            std::lock_guard lock(m_mutex);
            // A connection accepted just as stopping began is closed unanswered.
            if (m_stopping) {
                closesocket(client);
                return;
            }
            m_client = client;
        }
        answer(client);
        {
            std::lock_guard lock(m_mutex);
            m_client = INVALID_SOCKET;
        }
        closesocket(client);
    }
}

bool LoopbackHttpServer::waitUnlessStopping(int ms) {
    std::unique_lock lock(m_mutex);
    // True when the full delay passed, false as soon as stopping is set.
    return !m_stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void LoopbackHttpServer::answer(unsigned long long socketValue) {
    const auto client = static_cast<SOCKET>(socketValue);
    RecordedRequest request;
    if (!ReadRequest(client, request))
        return;
    // Paths with no reply set get this 404.
    LoopbackReply reply{404, "not found", {}, 0, std::nullopt};
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        // The query is cut off, so "/a?x=1" uses the reply for "/a".
        const std::string path = request.target.substr(0, request.target.find('?'));
        if (const auto found = m_replies.find(path); found != m_replies.end())
            reply = found->second;
    }
    // A delayed reply is dropped unsent when the server stops during the delay.
    if (reply.delayMs > 0 && !waitUnlessStopping(reply.delayMs))
        return;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // For a 5-byte body announced as 10, the client waits for 5 bytes that never come, until the
    // connection closes.
    head += "Content-Length: " + std::to_string(reply.announcedLength.value_or(reply.body.size())) + "\r\n";
    head += "Connection: close\r\n\r\n";
    SendAll(client, head + reply.body);
    // Ends the sending side so the client sees the end of the response. serve then closes the
    // socket.
    shutdown(client, SD_SEND);
}
