/*
 * Runs each request's WinHTTP calls on a detached thread that owns the handles and fills a shared
 * Transfer. Meanwhile the calling thread waits in a Waiter on the Transfer's event, its deadline
 * and its stop signal. The status arrives first; then the body is handed over as queued pieces,
 * and the transfer thread pauses while a megabyte waits untaken. Send checks an announced length
 * against the size limit before any body, and the received count against that length afterwards.
 * Whenever Send returns, the Waiter marks the transfer as left; the thread ends at its next
 * chance, and whichever side drops the Transfer last frees it.
 */
#include "shared/win/HttpClient.h"

#include "base/win/WideText.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Win::HttpClient {

namespace {

// Owns one WinHTTP handle and closes it on destruction. In Run the session, connection and request
// are declared in that order, so they close request first and session last.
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

// Formats a failed step as "<step> failed (<code>)", followed by the message text when one is
// found. Searching winhttp.dll's message table as well as the system's gives WinHTTP's own error
// codes a text. The trailing line break and spaces of that text are trimmed.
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

// Reads GetLastError, so it must run straight after the failing call, before another call can
// overwrite the code. In Fail(transfer, ErrorText(...)) it is evaluated before Fail takes its
// lock.
std::string ErrorText(std::string_view step) {
    return ErrorText(step, GetLastError());
}

struct Target {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring pathAndQuery;
    bool secure = false;
};

// Splits a URL into what WinHttpConnect and WinHttpOpenRequest need. Returns false for a URL
// WinHTTP cannot parse or one without a host.
bool CrackUrl(std::string_view url, Target& target) {
    const std::wstring wide = toWide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Lengths of -1 ask WinHttpCrackUrl to point into wide instead of copying, so the parts are
    // copied out below while wide still lives.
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

// Builds one CRLF-terminated "Name: value" line per header, in the request's order. No headers
// give an empty block, which SendRequest passes as no additional headers.
std::wstring HeaderBlock(const Request& request) {
    std::wstring block;
    for (const auto& [name, value] : request.headers)
        block += toWide(name) + L": " + toWide(value) + L"\r\n";
    return block;
}

// Reads a header as a DWORD. Returns false when the reply lacks the header, which is how
// SendRequest tells a missing Content-Length.
bool QueryNumber(HINTERNET request, DWORD which, DWORD& value) {
    DWORD size = sizeof value;
    return WinHttpQueryHeaders(request, which | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                               &value, &size, WINHTTP_NO_HEADER_INDEX);
}

using Clock = std::chrono::steady_clock;

// Each read takes at most 64 KiB, so with the 1 MiB queue limit the transfer thread pauses after
// sixteen full pieces. The queue can exceed the limit by less than one piece.
constexpr DWORD kReadBytes = 64 * 1024;
// How far the transfer may run ahead of the caller taking its pieces.
constexpr std::size_t kQueuedBytes = 1024 * 1024;

// One request's WinHTTP side and what it has received, shared between the thread that talks to
// the server and the caller. WinHTTP's calls block, and under Wine neither a closed handle nor an
// asynchronous request ends a read that waits on the server; so the calls run on a thread the
// caller can leave behind at its deadline or stop, which ends once its call returns.
struct Transfer {
    UniqueKernelHandle changed{CreateEventW(nullptr, FALSE, FALSE, nullptr)}; // auto reset
    std::mutex mutex;
    std::condition_variable taken; // the caller took pieces, or left
    bool replied = false;          // the status and headers arrived
    bool finished = false;         // nothing more comes: the body ended or the transfer failed
    bool complete = false;         // finished with the whole body
    bool left = false;             // the caller gave up: stop at the next chance
    int status = 0;
    // Content-Length, or -1 when the reply has none.
    std::int64_t announced = -1;
    std::string error;
    std::deque<std::string> pieces;
    // Bytes held in pieces; reset to zero whenever the caller takes them all.
    std::size_t queued = 0;

    void signal() { SetEvent(changed.get()); }
};

// Transfer thread: records the failure of a step and ends.
void Fail(Transfer& transfer, std::string error) {
    // finished without complete is how the caller tells a failure from a clean end of the body.
    std::lock_guard lock(transfer.mutex);
    transfer.error = std::move(error);
    transfer.finished = true;
    transfer.signal();
}

// Transfer thread: the request sent and the reply's status read; false when a step failed.
bool SendRequest(Transfer& transfer, const Request& request, HINTERNET handle) {
    // The wait for the reply headers has an option of its own (90 s by default).
    DWORD responseTimeout = static_cast<DWORD>(request.receiveTimeoutMs);
    // The session's receive time-out set in Run covers each read, while this option bounds the
    // wait for the status line and headers; both use receiveTimeoutMs.
    WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout, sizeof responseTimeout);
    const std::wstring headers = HeaderBlock(request);
    const auto bodyLength = static_cast<DWORD>(request.body.size());
    // The whole body goes with the send call, its length given as both the optional and the total
    // length. WinHttpSendRequest takes a non-const pointer, hence the cast.
    if (!WinHttpSendRequest(handle, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            static_cast<DWORD>(headers.size()),
                            bodyLength ? const_cast<char*>(request.body.data()) : WINHTTP_NO_REQUEST_DATA,
                            bodyLength, bodyLength, 0) ||
        !WinHttpReceiveResponse(handle, nullptr)) {
        Fail(transfer, ErrorText("Sending the request"));
        return false;
    }
    DWORD status = 0;
    // A reply without a readable status fails the step, whereas a missing Content-Length only
    // leaves announced at -1.
    if (!QueryNumber(handle, WINHTTP_QUERY_STATUS_CODE, status)) {
        Fail(transfer, ErrorText("Reading the status"));
        return false;
    }
    DWORD announced = 0;
    const bool hasLength = QueryNumber(handle, WINHTTP_QUERY_CONTENT_LENGTH, announced);
    // The lock is taken only after the blocking WinHTTP calls, so the caller is never held off
    // while the network waits.
    std::lock_guard lock(transfer.mutex);
    transfer.status = static_cast<int>(status);
    transfer.announced = hasLength ? std::int64_t{announced} : -1;
    transfer.replied = true;
    transfer.signal();
    return true;
}

// Transfer thread: the body into the queue, as fast as the caller takes it.
void Receive(Transfer& transfer, HINTERNET handle) {
    std::string buffer(kReadBytes, '\0');
    for (;;) {
        DWORD available = 0;
        // WinHttpQueryDataAvailable waits for data or the body's end. Zero available skips the
        // read, leaving read at 0 for the end branch below.
        if (!WinHttpQueryDataAvailable(handle, &available))
            return Fail(transfer, ErrorText("Receiving the reply"));
        DWORD read = 0;
        if (available > 0 && !WinHttpReadData(handle, buffer.data(), std::min(available, kReadBytes), &read))
            return Fail(transfer, ErrorText("Receiving the reply"));
        std::unique_lock lock(transfer.mutex);
        // A read of 0 without an error is the body's end, so the transfer is both finished and
        // complete.
        if (read == 0) {
            transfer.finished = transfer.complete = true;
            return transfer.signal();
        }
        transfer.pieces.emplace_back(buffer.data(), read);
        transfer.queued += read;
        transfer.signal();
        // Pauses while the queue holds 1 MiB or more, waking when TakeBody empties it or the
        // Waiter leaves. A caller that has left ends the thread here instead of reading on.
        transfer.taken.wait(lock, [&] { return transfer.left || transfer.queued < kQueuedBytes; });
        if (transfer.left)
            return;
    }
}

// Transfer thread: the whole exchange.
void Run(const std::shared_ptr<Transfer>& transfer, const Request& request, const Target& target) {
    // The handles are made and closed on this thread, so closing never touches the caller, even
    // when it has already left.
    Internet session(WinHttpOpen(toWide(kUserAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                 WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session)
        return Fail(*transfer, ErrorText("Opening the session"));
    // The four time-outs are resolve, connect, send and receive. Name resolution and connecting
    // share connectTimeoutMs; sending and each receive share receiveTimeoutMs.
    WinHttpSetTimeouts(session.get(), request.connectTimeoutMs, request.connectTimeoutMs,
                       request.receiveTimeoutMs, request.receiveTimeoutMs);
    Internet connection(WinHttpConnect(session.get(), target.host.c_str(), target.port, 0));
    // A failed connect leaves no request to open. The single "Connecting" error then reads the
    // code WinHttpConnect left, since WinHttpOpenRequest was not called.
    Internet handle(connection ? WinHttpOpenRequest(connection.get(), toWide(request.method).c_str(),
                                                    target.pathAndQuery.c_str(), nullptr, WINHTTP_NO_REFERER,
                                                    WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                    target.secure ? WINHTTP_FLAG_SECURE : 0)
                               : nullptr);
    if (!handle)
        return Fail(*transfer, ErrorText("Connecting"));
    if (SendRequest(*transfer, request, handle.get()))
        Receive(*transfer, handle.get());
}

// The caller's side: waits for the transfer within the request's deadline and stop signal.
class Waiter {
public:
    // The deadline starts here, so connecting, the headers and the body all count against
    // deadlineMs. With 120000 the whole exchange has two minutes.
    Waiter(std::shared_ptr<Transfer> transfer, const Request& request, Reply& reply)
        : m_transfer(std::move(transfer)), m_request(request), m_reply(reply),
          m_deadline(Clock::now() + std::chrono::milliseconds(request.deadlineMs)) {}
    // The transfer thread is left to end by itself.
    ~Waiter() {
        // Setting left wakes a transfer thread waiting on a full queue so it returns. A thread
        // blocked in WinHTTP ends once that call returns, and the shared Transfer lives until
        // then.
        std::lock_guard lock(m_transfer->mutex);
        m_transfer->left = true;
        m_transfer->taken.notify_all();
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    // Waits until done holds (under the transfer's lock); false, with the reply's limit and
    // error set, when a limit came first.
    bool waitFor(const std::function<bool(const Transfer&)>& done) {
        // The predicate is checked under the lock and the wait happens outside it. The loop
        // repeats because the event also fires for changes the predicate ignores; a signal set
        // before the check makes the next wait return at once, so no change is missed.
        for (;;) {
            {
                std::lock_guard lock(m_transfer->mutex);
                if (done(*m_transfer))
                    return true;
            }
            const Limit limit = await();
            if (limit != Limit::None)
                return failAt(limit);
        }
    }

    // Always returns false, so callers can return it directly. Limit::None records the limit only
    // and leaves the error text as it was.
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
        // A stop that has already fired wins over an expired deadline.
        if (m_request.stop && m_request.stop->isStopped())
            return Limit::Stopped;
        // Without a stop signal only the first handle is waited on; the second slot goes unused.
        const HANDLE handles[] = {m_transfer->changed.get(),
                                  m_request.stop ? m_request.stop->waitHandle() : nullptr};
        // The time left is recomputed on every wait, so repeated wakes never stretch the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now()).count();
        if (left <= 0)
            return Limit::Deadline;
        const DWORD woke = WaitForMultipleObjects(m_request.stop ? 2 : 1, handles, FALSE, static_cast<DWORD>(left));
        if (woke == WAIT_OBJECT_0)
            return Limit::None;
        // Anything else, whether the wait timed out or failed, counts as the deadline.
        return woke == WAIT_OBJECT_0 + 1 ? Limit::Stopped : Limit::Deadline;
    }

    std::shared_ptr<Transfer> m_transfer;
    const Request& m_request;
    Reply& m_reply;
    const Clock::time_point m_deadline;
};

// Caller: the body's pieces to the sink as they come, up to the request's size; false, with the
// reply's error set, when the body broke off, a limit ended it or the sink stopped it.
bool TakeBody(Transfer& transfer, Waiter& waiter, const Request& request, const BodySink& sink, Reply& reply,
              std::uint64_t& received) {
    for (;;) {
        // Wakes for queued pieces or the end. An empty queue after the wake means finished, and
        // the transfer's error, empty on a clean end, becomes the reply's.
        if (!waiter.waitFor([](const Transfer& t) { return t.finished || !t.pieces.empty(); }))
            return false;
        std::deque<std::string> pieces;
        {
            std::lock_guard lock(transfer.mutex);
            if (transfer.pieces.empty()) {
                reply.error = transfer.error;
                return transfer.complete;
            }
            // Taking the whole queue at once and resetting queued lets the transfer thread read on
            // while the sink handles these pieces outside the lock.
            pieces.swap(transfer.pieces);
            transfer.queued = 0;
            transfer.taken.notify_all();
        }
        for (const std::string& piece : pieces) {
            // Written as a subtraction so received plus the piece cannot overflow; received never
            // exceeds maxBodyBytes, so the subtraction cannot wrap. With a limit of 100, 90
            // received and a 20-byte piece, 20 > 10 and the reply fails with Limit::Size.
            if (piece.size() > request.maxBodyBytes - received)
                return waiter.failAt(Limit::Size);
            received += piece.size();
            // A sink answering false ends the body with the stop text but sets no limit.
            if (sink.piece && !sink.piece(piece)) {
                reply.error = "The transfer was stopped";
                return false;
            }
        }
    }
}

} // namespace

// A manual-reset event that starts unset. stop only ever sets it, so once stopped it stays
// stopped.
StopSignal::StopSignal() : m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void StopSignal::stop() {
    SetEvent(m_event.get());
}

bool StopSignal::isStopped() const {
    // Polls with a zero time-out, so it never blocks.
    return WaitForSingleObject(m_event.get(), 0) == WAIT_OBJECT_0;
}

// Collects the body through a sink that appends each piece. The body is moved into the reply even
// when the request fails, so a failed reply can hold the part that arrived.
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
    // Shared so the detached transfer thread can outlive this call. If creating its event failed,
    // no thread is started.
    auto transfer = std::make_shared<Transfer>();
    if (!transfer->changed) {
        reply.error = ErrorText("Preparing the request");
        return reply;
    }
    // Made before the stop check so failAt can record Stopped. Its destructor runs on every return
    // below and marks the transfer left.
    Waiter waiter(transfer, request, reply);
    if (request.stop && request.stop->isStopped()) {
        waiter.failAt(Limit::Stopped);
        return reply;
    }
    // The thread gets its own copies of the request and target because it can run on after Send
    // has returned.
    std::thread([transfer, request, target] { Run(transfer, request, target); }).detach();
    if (!waiter.waitFor([](const Transfer& t) { return t.replied || t.finished; }))
        return reply;
    std::int64_t announced = -1;
    {
        std::lock_guard lock(transfer->mutex);
        // finished without replied means opening, connecting or sending failed, and that step's
        // error becomes the reply's.
        if (!transfer->replied) {
            reply.error = transfer->error;
            return reply;
        }
        reply.status = transfer->status;
        announced = transfer->announced;
    }
    // A body announced as too long fails before any of it is read. An unannounced body is checked
    // piece by piece in TakeBody.
    if (announced > 0 && static_cast<std::uint64_t>(announced) > request.maxBodyBytes) {
        waiter.failAt(Limit::Size);
        return reply;
    }
    // begin can refuse a status, say 404, before any body arrives; the reply then fails naming
    // that status.
    if (sink.begin && !sink.begin(reply.status, announced)) {
        reply.error = "HTTP status " + std::to_string(reply.status);
        return reply;
    }
    std::uint64_t received = 0;
    if (!TakeBody(*transfer, waiter, request, sink, reply, received))
        return reply;
    // A clean end short of the announced length still fails. With 1000 announced and 600 received,
    // the error reads "The connection closed after 600 of 1000 bytes".
    if (announced >= 0 && static_cast<std::uint64_t>(announced) != received) {
        reply.error = "The connection closed after " + std::to_string(received) + " of " +
                      std::to_string(announced) + " bytes";
        return reply;
    }
    // complete stays true for a non-2xx reply; only succeeded() and the error text mark it as
    // failed.
    reply.complete = true;
    if (!reply.succeeded())
        reply.error = "HTTP status " + std::to_string(reply.status);
    return reply;
}

} // namespace Win::HttpClient
