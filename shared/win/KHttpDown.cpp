/*
 * Wraps HttpClient::Send in three download forms: the body decoded to text, optionally inflated
 * first; the body written atomically to a file; and that file download run on a std::jthread that
 * reports through a callback. Each builds a Request that sets only the url, plus the two timeouts
 * in the file forms.
 */
#include "shared/win/KHttpDown.h"

#include "shared/FileIO.h"
#include "shared/StreamInflate.h"
#include "shared/kStrings.h"
#include "shared/win/HttpClient.h"

namespace Win::KHttpDown {

bool DownToString(std::string_view url, std::string& text, bool utf8, bool inflate) {
    // Cleared first, so every false return below leaves text empty.
    text.clear();
    HttpClient::Request request;
    request.url = std::string(url);
    const HttpClient::Reply reply = HttpClient::Send(request);
    if (!reply.succeeded())
        return false;
    // Copied so that inflation can replace it without touching the reply.
    std::string body = reply.body;
    if (inflate) {
        auto inflated = StreamInflate::Inflate(body);
        if (!inflated)
            return false;
        body = std::move(*inflated);
    }
    text = kStrings::StreamToStr(body, utf8 ? kStrings::TextEncoding::Utf8 : kStrings::TextEncoding::Ansi);
    return true;
}

bool DownToFile(std::string_view url, std::string_view file, const FileOptions& options) {
    HttpClient::Request request;
    request.url = std::string(url);
    request.connectTimeoutMs = options.connectTimeoutMs;
    request.receiveTimeoutMs = options.receiveTimeoutMs;
    const HttpClient::Reply reply = HttpClient::Send(request);
    // The short-circuit touches no file unless the reply succeeded.
    return reply.succeeded() && FileIO::WriteBytesAtomic(file, reply.body);
}

std::jthread DownToFileAsync(std::string url, std::string file, std::function<void(bool success)> done,
                             FileOptions options) {
    // The lambda owns copies of url, file, done and options, so the caller's strings may end
    // before the thread runs.
    return std::jthread([url = std::move(url), file = std::move(file), done = std::move(done), options] {
        const bool success = DownToFile(url, file, options);
        if (done)
            done(success);
    });
}

} // namespace Win::KHttpDown
