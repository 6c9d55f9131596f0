#include "CheckUpdateHostWin.h"

#include "KPath.h"
#include "KVersion.h"
#include "kStrings.h"
#include "uCfg.h"
#include "win/HttpClient.h"
#include "win/KSystem.h"

namespace Lumivo {

namespace {

// Short, since the engine's exit waits for a request in flight.
constexpr int kTimeoutMs = 10000;

} // namespace

std::optional<std::string> CheckUpdateHostWin::DownToString(const std::string& url) {
    Win::HttpClient::Request request;
    request.url = url;
    request.connectTimeoutMs = kTimeoutMs;
    request.receiveTimeoutMs = kTimeoutMs;
    const Win::HttpClient::Reply reply = Win::HttpClient::Send(request);
    if (!reply.succeeded())
        return std::nullopt;
    return kStrings::StreamToStr(reply.body, kStrings::TextEncoding::Ansi);
}

UpdateCheck::LocalTime CheckUpdateHostWin::LocalNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

std::string CheckUpdateHostWin::RunningVersion() {
    return KVersion::GetAppVersion(KPath::AppExeFilePath, false);
}

void CheckUpdateHostWin::OpenURL(const std::string& url) {
    Win::KSystem::OpenURL(url, SW_SHOWNORMAL);
}

void CheckUpdateHostWin::OpenHomePage() {
    uCfg::OpenHomePage();
}

void CheckUpdateHostWin::WindowShown() {
    ShowWindow(m_engineWindow, SW_HIDE);
    if (m_window)
        Win::KSystem::ForceForegroundWindow(m_window);
}

} // namespace Lumivo
