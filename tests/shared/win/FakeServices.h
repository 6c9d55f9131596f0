// Test helper around the loopback web services stand-in (fixtures/services/fake_services.py):
// finds its ports, scripts its replies and reads what it was asked, through its admin port.
//
// The stand-in runs on the Linux side around the whole test program: CTest starts it for the
// programs registered with lumivo_test(... SERVICES ...), and by hand
//   fixtures/services/fake_services.py --ports-file /tmp/ports.json -- tools/wine-run <test.exe>
// It hands the program the ports file in FAKE_SERVICES_PORTS; programs under Wine reach
// 127.0.0.1 directly.
//
//   FakeServices::Reset();
//   FakeServices::AddRule("service", "/weather/ip.php", {{{"status", 404}, {"body", "gone"}}});
//   ... the code under test asks FakeServices::Url("service", "/weather/ip.php") ...
//   auto requests = FakeServices::Log();   // one JSON object per request, in order
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "base/win/WideText.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>
#include <winhttp.h>

namespace FakeServices {

using Json = nlohmann::json;

// The ports file the stand-in wrote; empty when the program runs without it.
inline std::string PortsFile() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"FAKE_SERVICES_PORTS", path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? Win::fromWide(path) : std::string();
}

// The port of a role ("service", "update_intl", "update_cn", "weather", "admin"); 0 when unknown.
inline int Port(std::string_view role) {
    const auto text = FileIO::ReadBytes(PortsFile());
    const Json ports = text ? Json::parse(*text, nullptr, false) : Json();
    if (!ports.is_object() || !ports.contains("ports"))
        return 0;
    return ports["ports"].value(std::string(role), 0);
}

// The site of a role; a closed port when the program runs without the stand-in, so that nothing
// reaches a real site.
inline std::string SiteOrClosed(std::string_view role) {
    const int port = Port(role);
    return "http://127.0.0.1:" + std::to_string(port > 0 ? port : 9);
}

inline std::string Url(std::string_view role, std::string_view path) {
    return "http://127.0.0.1:" + std::to_string(Port(role)) + std::string(path);
}

struct Response {
    bool received = false; // a status line arrived: false when the connection failed or closed first
    int status = 0;
    std::string headers; // the raw header block, lines ending in CRLF
    std::string body;
    bool complete = false; // the whole body arrived as announced
    bool hasHeader(std::string_view nameAndValue) const {
        return headers.find(nameAndValue) != std::string::npos;
    }
};

namespace Detail {
constexpr int kStepTimeoutMs = 30000;

struct CloseInternet {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, CloseInternet>;

inline std::string ReadBody(HINTERNET request, bool& complete) {
    std::string body;
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request, &available))
            return body;
        if (available == 0) {
            complete = true;
            return body;
        }
        const std::size_t offset = body.size();
        body.resize(offset + available);
        DWORD read = 0;
        if (!WinHttpReadData(request, body.data() + offset, available, &read))
            return body.substr(0, offset);
        body.resize(offset + read);
    }
}
} // namespace Detail

// One request to 127.0.0.1:port, exactly as given: no redirects followed, no proxy.
inline Response Send(int port, std::string_view method, std::string_view path, std::string_view body = {},
                     std::string_view contentType = {}) {
    using Detail::Internet;
    Response response;
    Internet session(WinHttpOpen(L"FakeServicesTest", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0));
    // Each step ends within its time-out: a stand-in that stopped answering fails the test rather
    // than holding it.
    if (session)
        WinHttpSetTimeouts(session.get(), Detail::kStepTimeoutMs, Detail::kStepTimeoutMs,
                           Detail::kStepTimeoutMs, Detail::kStepTimeoutMs);
    Internet connection(
        session ? WinHttpConnect(session.get(), L"127.0.0.1", static_cast<INTERNET_PORT>(port), 0) : nullptr);
    Internet request(connection ? WinHttpOpenRequest(connection.get(), Win::toWide(method).c_str(),
                                                     Win::toWide(path).c_str(), nullptr, WINHTTP_NO_REFERER,
                                                     WINHTTP_DEFAULT_ACCEPT_TYPES, 0)
                                : nullptr);
    if (!request)
        return response;
    DWORD responseTimeout = Detail::kStepTimeoutMs;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                     sizeof(responseTimeout));
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof(noRedirects));
    const std::wstring type = contentType.empty() ? L"" : L"Content-Type: " + Win::toWide(contentType);
    if (!WinHttpSendRequest(request.get(), type.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : type.c_str(),
                            static_cast<DWORD>(type.size()), const_cast<char*>(body.data()),
                            static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr))
        return response;
    response.received = true;
    DWORD status = 0, size = sizeof(status);
    WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    response.status = static_cast<int>(status);
    size = 0;
    WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr,
                        &size, WINHTTP_NO_HEADER_INDEX);
    std::wstring headers(size / sizeof(wchar_t), L'\0');
    if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                            headers.data(), &size, WINHTTP_NO_HEADER_INDEX))
        response.headers = Win::fromWide(std::wstring_view(headers.c_str()));
    response.body = Detail::ReadBody(request.get(), response.complete);
    return response;
}

inline Response Get(std::string_view role, std::string_view path) {
    return Send(Port(role), "GET", path);
}

// Queues replies for a site and path (see fake_services.py for the members of a reply); with
// repeat the last one stays once the others are used. False when the stand-in refused the rule.
inline bool AddRule(std::string_view site, std::string_view path, const std::vector<Json>& replies,
                    bool repeat = false) {
    const Json rule = {{"site", site}, {"path", path}, {"replies", replies}, {"repeat", repeat}};
    return Send(Port("admin"), "POST", "/_fixture/rules", rule.dump(), "application/json").status == 200;
}

// The requests recorded from number `since` on, oldest first.
inline std::vector<Json> Log(int since = 0) {
    const Response response = Send(Port("admin"), "GET", "/_fixture/log?since=" + std::to_string(since));
    const Json records = Json::parse(response.body, nullptr, false);
    return records.is_array() ? records.get<std::vector<Json>>() : std::vector<Json>();
}

// The recorded requests whose path starts with pathPrefix, in order.
inline std::vector<Json> Requests(std::string_view pathPrefix) {
    std::vector<Json> requests;
    for (Json& request : Log())
        if (request.value("path", "").starts_with(pathPrefix))
            requests.push_back(std::move(request));
    return requests;
}

// Waits until at least count such requests are recorded, or the time is up; those recorded.
inline std::vector<Json> WaitRequests(std::string_view pathPrefix, std::size_t count, int timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    std::vector<Json> requests = Requests(pathPrefix);
    while (requests.size() < count && GetTickCount64() < deadline) {
        Sleep(50);
        requests = Requests(pathPrefix);
    }
    return requests;
}

// Forgets every rule and record, so that a test starts from the routes' own replies.
inline bool Reset() {
    return Send(Port("admin"), "POST", "/_fixture/reset").status == 200;
}

} // namespace FakeServices
