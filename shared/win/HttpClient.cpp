#include "win/HttpClient.h"

#include "win/WideText.h"

#include <windows.h>
#include <winhttp.h>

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

std::string ErrorText(std::string_view step) {
    const DWORD code = GetLastError();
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

enum class BodyEnd { Complete, Broken, Stopped };

BodyEnd ReadBody(HINTERNET request, const std::function<bool(std::string_view)>& piece, std::uint64_t& received) {
    std::string buffer;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request, &available))
            return BodyEnd::Broken;
        if (available == 0)
            return BodyEnd::Complete;
        buffer.resize(available);
        DWORD read = 0;
        if (!WinHttpReadData(request, buffer.data(), available, &read))
            return BodyEnd::Broken;
        if (read == 0)
            return BodyEnd::Complete;
        received += read;
        if (piece && !piece(std::string_view(buffer.data(), read)))
            return BodyEnd::Stopped;
    }
}

// Replies are held in memory; a larger one is refused rather than exhausting it.
constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 30;

} // namespace

Reply Send(const Request& request) {
    std::string body;
    BodySink sink;
    sink.piece = [&body](std::string_view piece) {
        if (piece.size() > kMaxBodyBytes - body.size())
            return false;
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
    Internet session(WinHttpOpen(toWide(kUserAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                 WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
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
    const std::wstring headers = HeaderBlock(request);
    const auto bodyLength = static_cast<DWORD>(request.body.size());
    if (!WinHttpSendRequest(handle.get(), headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            static_cast<DWORD>(headers.size()),
                            bodyLength ? const_cast<char*>(request.body.data()) : WINHTTP_NO_REQUEST_DATA,
                            bodyLength, bodyLength, 0) ||
        !WinHttpReceiveResponse(handle.get(), nullptr)) {
        reply.error = ErrorText("Sending the request");
        return reply;
    }
    DWORD status = 0;
    if (!QueryNumber(handle.get(), WINHTTP_QUERY_STATUS_CODE, status)) {
        reply.error = ErrorText("Reading the status");
        return reply;
    }
    reply.status = static_cast<int>(status);
    DWORD announced = 0;
    const bool hasLength = QueryNumber(handle.get(), WINHTTP_QUERY_CONTENT_LENGTH, announced);
    if (sink.begin && !sink.begin(reply.status, hasLength ? std::int64_t{announced} : -1)) {
        reply.error = "HTTP status " + std::to_string(reply.status);
        return reply;
    }
    std::uint64_t received = 0;
    const BodyEnd end = ReadBody(handle.get(), sink.piece, received);
    if (end != BodyEnd::Complete) {
        reply.error = end == BodyEnd::Stopped ? "The transfer was stopped" : ErrorText("Receiving the reply");
        return reply;
    }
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
