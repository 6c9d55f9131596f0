/*
 * Builds multipart form bodies and posts them with HttpClient under fixed time-outs, a 30-minute
 * deadline and a 64 KB reply cap. Both public calls end in Post, which turns a failed reply into
 * "Error|" plus the client's reason, and a good one into UTF-8 text. The file upload adds the app
 * name, the local date and the file's bytes. KPostUrl turns name=value lines into fields.
 */
#include "shared/win/KHttpUpload.h"

#include "shared/FileIO.h"
#include "shared/MultipartForm.h"
#include "shared/kStrings.h"
#include "shared/win/HttpClient.h"

#include <cstdint>
#include <cstdio>
#include <windows.h>

namespace Win::KHttpUpload {

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kResponseTimeoutMs = 10000;
// A package may take long to go up; the service's answer is one short line.
constexpr int kDeadlineMs = 30 * 60 * 1000;
constexpr std::uint64_t kMaxReplyBytes = 64 * 1024;

std::string Post(std::string_view url, const std::vector<MultipartForm::Part>& parts,
                 const HttpClient::StopSignal* stop) {
    // The content type and the body come from one Build, so the header describes exactly these
    // bytes.
    const MultipartForm::Body form = MultipartForm::Build(parts);
    HttpClient::Request request;
    request.method = "POST";
    request.url = std::string(url);
    request.headers = {
        {"Accept-Charset", "utf-8"}, {"Accept-Encoding", "UTF-8"}, {"Content-Type", form.contentType}};
    request.body = form.bytes;
    request.connectTimeoutMs = kConnectTimeoutMs;
    request.receiveTimeoutMs = kResponseTimeoutMs;
    request.deadlineMs = kDeadlineMs;
    request.maxBodyBytes = kMaxReplyBytes;
    request.stop = stop;
    const HttpClient::Reply reply = HttpClient::Send(request);
    // Errors are returned in the same string as replies, so a caller tells them apart only by the
    // "Error|" prefix.
    if (!reply.succeeded())
        return "Error|" + reply.error;
    return kStrings::StreamToStr(reply.body, kStrings::TextEncoding::Utf8);
}

std::string LocalDate() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    // Each part is zero-padded, giving eight digits as yyyymmdd; the 16-byte buffer leaves room
    // for them and the NUL.
    std::snprintf(text, sizeof text, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return text;
}

std::string FileName(std::string_view path) {
    // Either slash kind splits, so "C:\a/b.png" gives "b.png". A path with no separator is
    // returned whole, and one ending in a slash gives an empty name.
    const auto slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::string KUploadFileToQuorvel(std::string_view app, std::string_view file, std::string_view url,
                                 const HttpClient::StopSignal* stop) {
    // A missing file returns empty rather than an error string, while an existing file that cannot
    // be read reports "Error|Cannot read" and the path.
    if (!FileIO::FileExists(file))
        return {};
    const auto content = FileIO::ReadBytes(file);
    if (!content)
        return "Error|Cannot read " + std::string(file);
    return Post(url,
                {MultipartForm::Field("app", std::string(app)), MultipartForm::Field("subdir", LocalDate()),
                 MultipartForm::File("file", FileName(file), *content)},
                stop);
}

std::string KPostUrl(std::string_view url, const std::vector<std::string>* fields,
                     const HttpClient::StopSignal* stop) {
    // The url is trimmed both for this check and for the post, so surrounding blanks never reach
    // the client.
    if (!fields || kStrings::Trim(url).empty())
        return {};
    std::vector<MultipartForm::Part> parts;
    for (const auto& line : *fields) {
        // Only the first '=' splits, so "a=b=c" posts field a with value "b=c", and "=x" posts a
        // field with an empty name.
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            parts.push_back(MultipartForm::Field(line.substr(0, equals), line.substr(equals + 1)));
    }
    return Post(kStrings::Trim(url), parts, stop);
}

} // namespace Win::KHttpUpload
