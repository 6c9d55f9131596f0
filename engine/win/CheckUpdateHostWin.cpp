/*
 * Serves the update check with HTTP downloads, the local clock, the program's version and shell
 * actions. Each download is bounded in time and size and watches one shared stop signal, so
 * stopTransfers ends the request in flight and every later one. When the update window shows, the
 * engine's window is hidden and the update window is pushed to the foreground.
 */
#include "engine/win/CheckUpdateHostWin.h"

#include "shared/KPath.h"
#include "shared/KVersion.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"
#include "shared/win/HttpClient.h"
#include "shared/win/KSystem.h"

namespace Lumivo {

namespace {

// A connect or a receive step may take ten seconds; a whole file twenty.
constexpr int kTimeoutMs = 10000;  // each step
constexpr int kDeadlineMs = 20000; // each file, whole

} // namespace

CheckUpdateHostWin::~CheckUpdateHostWin() {
    stopTransfers();
}

void CheckUpdateHostWin::stopTransfers() {
    m_stop.stop();
}

CheckUpdateHost::TextReply CheckUpdateHostWin::DownToString(const std::string& url, std::size_t maxBytes) {
    Win::HttpClient::Request request;
    request.url = url;
    request.connectTimeoutMs = kTimeoutMs;
    request.receiveTimeoutMs = kTimeoutMs;
    request.deadlineMs = kDeadlineMs;
    request.maxBodyBytes = maxBytes;
    request.stop = &m_stop;
    const Win::HttpClient::Reply reply = Win::HttpClient::Send(request);
    // Checked before success, so an oversized body reports TooLong rather than Failed.
    if (reply.limit == Win::HttpClient::Limit::Size)
        return {TextReply::Status::TooLong, {}};
    if (!reply.succeeded())
        return {TextReply::Status::Failed, {}};
    // The body is decoded as ANSI text.
    return {TextReply::Status::Received, kStrings::StreamToStr(reply.body, kStrings::TextEncoding::Ansi)};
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
    // Only once setWindow has given the update window a handle.
    if (m_window)
        Win::KSystem::ForceForegroundWindow(m_window);
}

} // namespace Lumivo
