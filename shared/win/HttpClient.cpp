#include "win/HttpClient.h"

#include "win/WideText.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace Win::HttpClient {

namespace {

class Internet {
public:
    explicit Internet(HINTERNET h) : m_handle(h) {}
    ~Internet() {
        if (m_handle)
            WinHttpCloseHandle(m_handle);
    }
    Internet(const Internet&) = delete;
    Internet& operator=(const Internet&) = delete;
    HINTERNET get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HINTERNET m_handle;
};

std::string ErrorText(std::string_view step, DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                                            FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        GetModuleHandleW(L"winhttp.dll"), code, 0,
                                        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string message = std::string(step) + " failed (" + std::to_string(code) + ")";
    if (length > 0) {
        std::wstring text(buffer, length);
        while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
            text.pop_back();
        message += ": " + fromWide(text);
    }
    LocalFree(buffer);
    return message;
}

std::string ErrorText(std::string_view step) {
    return ErrorText(step, GetLastError());
}

struct Target {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring pathAndQuery;
    bool secure = false;
};

bool CrackUrl(std::string_view url, Target& target) {
    const std::wstring wide = toWide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts) ||
        parts.dwHostNameLength == 0)
        return false;
    target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    target.port = parts.nPort;
    target.pathAndQuery.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    target.pathAndQuery.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (target.pathAndQuery.empty())
        target.pathAndQuery = L"/";
    target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    return true;
}

std::wstring HeaderBlock(const Request& request) {
    std::wstring block;
    for (const auto& [name, value] : request.headers)
        block += toWide(name) + L": " + toWide(value) + L"\r\n";
    return block;
}

bool QueryNumber(HINTERNET request, DWORD which, DWORD& value) {
    DWORD size = sizeof value;
    return WinHttpQueryHeaders(request, which | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                               &value, &size, WINHTTP_NO_HEADER_INDEX);
}

using Clock = std::chrono::steady_clock;

constexpr DWORD kReadBytes = 64 * 1024;

// What WinHTTP's callbacks report of the step under way. The callbacks hold a share until the
// request handle has closed, which can be after the caller has given up on a step: WinHTTP may
// then still read into the buffer or send the body, so both live here.
struct Exchange {
    UniqueKernelHandle done{CreateEventW(nullptr, FALSE, FALSE, nullptr)}; // auto reset: one per step
    DWORD completion = 0; // the callback status that ended the step
    DWORD error = 0;      // with WINHTTP_CALLBACK_STATUS_REQUEST_ERROR
    DWORD bytes = 0;      // available, or read
    std::string requestBody;
    std::vector<char> buffer = std::vector<char>(kReadBytes);
};

using ExchangeShare = std::shared_ptr<Exchange>;

// WinHTTP's thread (or the caller's, inside a call): records the end of a step.
void CALLBACK OnStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
    auto* share = reinterpret_cast<ExchangeShare*>(context);
    if (!share)
        return;
    if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
        delete share; // the last callback of the handle
        return;
    }
    Exchange& exchange = **share;
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        exchange.bytes = *static_cast<const DWORD*>(info);
        break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        exchange.bytes = length;
        break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        exchange.error = static_cast<const WINHTTP_ASYNC_RESULT*>(info)->dwError;
        break;
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        break;
    default:
        return;
    }
    exchange.completion = status;
    SetEvent(exchange.done.get());
}

// Hands the callbacks their share of the exchange; false (nothing handed) when WinHTTP refused.
bool Watch(HINTERNET handle, const ExchangeShare& exchange, DWORD_PTR& context) {
    auto* share = new ExchangeShare(exchange);
    context = reinterpret_cast<DWORD_PTR>(share);
    if (!WinHttpSetOption(handle, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context) ||
        WinHttpSetStatusCallback(handle, &OnStatus,
                                 WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
                                 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
        delete share;
        return false;
    }
    return true;
}

// The steps of one request, each begun by a WinHTTP call and waited for here, so that the caller
// never blocks inside WinHTTP: the deadline and the stop signal end any step.
class Steps {
public:
    Steps(Exchange& exchange, const Request& request, Reply& reply)
        : m_exchange(exchange), m_request(request), m_reply(reply),
          m_deadline(Clock::now() + std::chrono::milliseconds(request.deadlineMs)) {}

    // Runs one step; false, with the reply's error set, when it failed or a limit ended it.
    bool run(std::string_view step, DWORD expected, const std::function<BOOL()>& begin) {
        if (m_request.stop && m_request.stop->isStopped())
            return failAt(Limit::Stopped);
        if (!begin()) {
            m_reply.error = ErrorText(step);
            return false;
        }
        const Limit limit = await();
        if (limit != Limit::None)
            return failAt(limit);
        if (m_exchange.completion != expected) {
            m_reply.error = ErrorText(step, m_exchange.error);
            return false;
        }
        return true;
    }

    bool failAt(Limit limit) {
        m_reply.limit = limit;
        switch (limit) {
        case Limit::Deadline:
            m_reply.error = "No whole reply within " + std::to_string(m_request.deadlineMs) + " ms";
            break;
        case Limit::Size:
            m_reply.error = "The reply is longer than " + std::to_string(m_request.maxBodyBytes) + " bytes";
            break;
        case Limit::Stopped:
            m_reply.error = "The transfer was stopped";
            break;
        case Limit::None:
            break;
        }
        return false;
    }

private:
    Limit await() const {
        const HANDLE handles[] = {m_exchange.done.get(), m_request.stop ? m_request.stop->waitHandle() : nullptr};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
        if (left <= 0)
            return Limit::Deadline;
        const DWORD woke = WaitForMultipleObjects(m_request.stop ? 2 : 1, handles, FALSE, static_cast<DWORD>(left));
        if (woke == WAIT_OBJECT_0)
            return Limit::None;
        return woke == WAIT_OBJECT_0 + 1 ? Limit::Stopped : Limit::Deadline;
    }

    Exchange& m_exchange;
    const Request& m_request;
    Reply& m_reply;
    const Clock::time_point m_deadline;
};

bool SendAndReceive(HINTERNET handle, Exchange& exchange, DWORD_PTR context, const Request& request,
                    Steps& steps) {
    const std::wstring headers = HeaderBlock(request);
    const auto bodyLength = static_cast<DWORD>(exchange.requestBody.size());
    return steps.run("Sending the request", WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE,
                     [&] {
                         return WinHttpSendRequest(
                             handle, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                             static_cast<DWORD>(headers.size()),
                             bodyLength ? exchange.requestBody.data() : WINHTTP_NO_REQUEST_DATA, bodyLength,
                             bodyLength, context);
                     }) &&
           steps.run("Receiving the reply", WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE,
                     [&] { return WinHttpReceiveResponse(handle, nullptr); });
}

// The body into the sink, up to the request's size; false with the reply's error set when it
// broke off, was stopped or was too long.
bool ReadBody(HINTERNET handle, Exchange& exchange, const Request& request, const BodySink& sink, Reply& reply,
              Steps& steps, std::uint64_t& received) {
    for (;;) {
        if (!steps.run("Receiving the reply", WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE,
                       [&] { return WinHttpQueryDataAvailable(handle, nullptr); }))
            return false;
        if (exchange.bytes == 0)
            return true;
        const DWORD wanted = std::min<DWORD>(exchange.bytes, static_cast<DWORD>(exchange.buffer.size()));
        if (!steps.run("Receiving the reply", WINHTTP_CALLBACK_STATUS_READ_COMPLETE,
                       [&] { return WinHttpReadData(handle, exchange.buffer.data(), wanted, nullptr); }))
            return false;
        const DWORD read = exchange.bytes;
        if (read == 0)
            return true;
        if (read > request.maxBodyBytes - received)
            return steps.failAt(Limit::Size);
        received += read;
        if (sink.piece && !sink.piece(std::string_view(exchange.buffer.data(), read))) {
            reply.error = "The transfer was stopped";
            return false;
        }
    }
}

} // namespace

StopSignal::StopSignal() : m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void StopSignal::stop() {
    SetEvent(m_event.get());
}

bool StopSignal::isStopped() const {
    return WaitForSingleObject(m_event.get(), 0) == WAIT_OBJECT_0;
}

Reply Send(const Request& request) {
    std::string body;
    BodySink sink;
    sink.piece = [&body](std::string_view piece) {
        body += piece;
        return true;
    };
    Reply reply = Send(request, sink);
    reply.body = std::move(body);
    return reply;
}

Reply Send(const Request& request, const BodySink& sink) {
    Reply reply;
    Target target;
    if (!CrackUrl(request.url, target)) {
        reply.error = "Invalid address: " + request.url;
        return reply;
    }
    // Asynchronous, so that a closed handle ends a step at once: a blocking call would wait for
    // the server however long it trickles.
    Internet session(WinHttpOpen(toWide(kUserAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                 WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC));
    if (!session) {
        reply.error = ErrorText("Opening the session");
        return reply;
    }
    WinHttpSetTimeouts(session.get(), request.connectTimeoutMs, request.connectTimeoutMs,
                       request.receiveTimeoutMs, request.receiveTimeoutMs);
    Internet connection(WinHttpConnect(session.get(), target.host.c_str(), target.port, 0));
    Internet handle(connection ? WinHttpOpenRequest(connection.get(), toWide(request.method).c_str(),
                                                    target.pathAndQuery.c_str(), nullptr, WINHTTP_NO_REFERER,
                                                    WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                    target.secure ? WINHTTP_FLAG_SECURE : 0)
                               : nullptr);
    if (!handle) {
        reply.error = ErrorText("Connecting");
        return reply;
    }
    // The wait for the reply headers has an option of its own (90 s by default).
    DWORD responseTimeout = static_cast<DWORD>(request.receiveTimeoutMs);
    WinHttpSetOption(handle.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                     sizeof responseTimeout);
    const auto exchange = std::make_shared<Exchange>();
    exchange->requestBody = request.body;
    DWORD_PTR context = 0;
    if (!exchange->done || !Watch(handle.get(), exchange, context)) {
        reply.error = ErrorText("Watching the request");
        return reply;
    }
    Steps steps(*exchange, request, reply);
    if (!SendAndReceive(handle.get(), *exchange, context, request, steps))
        return reply;
    DWORD status = 0;
    if (!QueryNumber(handle.get(), WINHTTP_QUERY_STATUS_CODE, status)) {
        reply.error = ErrorText("Reading the status");
        return reply;
    }
    reply.status = static_cast<int>(status);
    DWORD announced = 0;
    const bool hasLength = QueryNumber(handle.get(), WINHTTP_QUERY_CONTENT_LENGTH, announced);
    if (hasLength && announced > request.maxBodyBytes) {
        steps.failAt(Limit::Size);
        return reply;
    }
    if (sink.begin && !sink.begin(reply.status, hasLength ? std::int64_t{announced} : -1)) {
        reply.error = "HTTP status " + std::to_string(reply.status);
        return reply;
    }
    std::uint64_t received = 0;
    if (!ReadBody(handle.get(), *exchange, request, sink, reply, steps, received))
        return reply;
    if (hasLength && announced != received) {
        reply.error = "The connection closed after " + std::to_string(received) + " of " +
                      std::to_string(announced) + " bytes";
        return reply;
    }
    reply.complete = true;
    if (!reply.succeeded())
        reply.error = "HTTP status " + std::to_string(reply.status);
    return reply;
}

} // namespace Win::HttpClient
