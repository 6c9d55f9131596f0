#include "shared/win/DownFile.h"

#include "shared/FileIO.h"
#include "shared/FileWriter.h"
#include "shared/KFiles.h"
#include "shared/KZip.h"
#include "shared/win/HttpClient.h"
#include "base/win/WideText.h"

#include <windows.h>

#include <mutex>

namespace Win {

namespace {

void RemoveFile(const std::string& path) {
    DeleteFileW(toWide(path).c_str());
}

bool IsSuccessStatus(int status) {
    return status >= 200 && status < 300;
}

} // namespace

DownFile::DownFile(kit::Dispatcher& dispatcher, kit::AliveToken caller, std::string url, Files files,
                   Events events, DownloadLimits limits)
    : m_dispatcher(dispatcher), m_caller(std::move(caller)), m_files(std::move(files)), m_events(std::move(events)),
      m_limits(limits), m_worker([this, url = std::move(url)] { Run(url); }) {}

DownFile::~DownFile() {
    Cancel();
}

void DownFile::Cancel() {
    m_cancelled = true;
    m_stop.stop();
    m_life.end();
}

// Worker thread: hands an event to the main thread unless the download or its caller is gone.
void DownFile::Post(std::function<void(const Events&)> task) {
    m_dispatcher.post(m_life.token(), [this, caller = m_caller, task = std::move(task)] {
        if (caller.isAlive())
            task(m_events);
    });
}

void DownFile::Run(const std::string& url) {
    Transfer(url);
    m_ended = true;
}

void DownFile::Transfer(const std::string& url) {
    DownloadRow::Outcome outcome = Fetch(url);
    if (m_cancelled) {
        RemoveFile(m_files.localFile);
        return;
    }
    if (outcome.succeeded()) {
        Post([](const Events& events) {
            if (events.onInstalling)
                events.onInstalling();
        });
        outcome.result = Install();
    }
    RemoveFile(m_files.localFile);
    Post([outcome](const Events& events) {
        if (events.onFinished)
            events.onFinished(outcome);
    });
}

// Worker thread: the body into the local file; a success only for a whole 2xx body.
DownloadRow::Outcome DownFile::Fetch(const std::string& url) {
    using DownloadRow::Result;
    FileIO::CreateDirectoryTree(m_files.localFile.substr(0, m_files.localFile.find_last_of('\\') + 1));
    FileWriter file(m_files.localFile);
    std::int64_t length = -1;
    std::int64_t read = 0;
    HttpClient::BodySink sink;
    sink.begin = [&](int status, std::int64_t announced) {
        length = announced;
        return IsSuccessStatus(status) && !m_cancelled;
    };
    sink.piece = [&](std::string_view piece) {
        if (m_cancelled || !file.write(piece))
            return false;
        read += static_cast<std::int64_t>(piece.size());
        Post([read, length](const Events& events) {
            if (events.onProgress)
                events.onProgress(read, length);
        });
        return true;
    };
    HttpClient::Request request;
    request.url = url;
    request.connectTimeoutMs = kTimeoutMs;
    request.receiveTimeoutMs = kTimeoutMs;
    request.deadlineMs = m_limits.deadlineMs;
    request.maxBodyBytes = m_limits.maxBytes;
    request.stop = &m_stop;
    const HttpClient::Reply reply = HttpClient::Send(request, sink);
    const bool saved = file.close();
    if (reply.limit == HttpClient::Limit::Size)
        return {Result::TooLarge, reply.status};
    if (reply.limit == HttpClient::Limit::Deadline)
        return {Result::TimedOut, reply.status};
    if (reply.status == 0)
        return {Result::ConnectionFailed, 0};
    if (!IsSuccessStatus(reply.status))
        return {Result::ErrorStatus, reply.status};
    if (!saved)
        return {Result::SaveFailed, reply.status};
    if (!reply.complete)
        return {Result::Incomplete, reply.status};
    return {Result::Installed, reply.status};
}

// Worker thread: a package with any unsafe or damaged entry writes nothing. One package is
// installed at a time: two downloads of one theme would otherwise move their files into the same
// folder at once, and one of them would fail.
DownloadRow::Result DownFile::Install() {
    static std::mutex installing;
    const std::lock_guard lock(installing);
    if (KZip::CommonUnPack(m_files.targetFolder, m_files.localFile, "", "", false, false) == KZip::kUnPackFalse)
        return DownloadRow::Result::BadPackage;
    // The new theme sorts first by date: its own descriptor, not one in a subfolder.
    const std::string descriptor = FileIO::WithTrailingDelimiter(m_files.targetFolder) + m_files.itemFileName;
    if (FileIO::FileExists(descriptor))
        KFiles::SetFileDateTime(descriptor, std::chrono::system_clock::now());
    return DownloadRow::Result::Installed;
}

void StoppedDownloads::Add(std::unique_ptr<DownFile> download) {
    download->Cancel();
    std::erase_if(m_downloads, [](const std::unique_ptr<DownFile>& d) { return d->HasEnded(); });
    m_downloads.push_back(std::move(download));
}

} // namespace Win
