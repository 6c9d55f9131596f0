// Multipart form posts to the gallery service.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Win::HttpClient {
class StopSignal;
} // namespace Win::HttpClient

namespace Win::KHttpUpload {

// Every post: connection time-out 5000 ms, response time-out 10000 ms, 30 minutes for the whole
// exchange, a reply of at most 64 KB, "Accept-Charset: utf-8",
// "Accept-Encoding: UTF-8", content type multipart/form-data, the common user agent. The
// result is the reply body read as UTF-8, or "Error|" and the reason when the request fails
// (no connection, a time-out, a broken transfer or a non-2xx status). A post watching a stop
// signal fails at once when it fires, so that a program ending need not wait for the transfer.

// Posts "app" = app, "subdir" = the local date as yyyymmdd and the file part "file" (the
// file's name and content). Empty when the file does not exist.
std::string KUploadFileToQuorvel(std::string_view app, std::string_view file, std::string_view url,
                                 const HttpClient::StopSignal* stop = nullptr);

// Posts each "name=value" line of fields as a form field, in order (a line without "=" is
// skipped). Empty when the trimmed url is empty or fields is null.
std::string KPostUrl(std::string_view url, const std::vector<std::string>* fields,
                     const HttpClient::StopSignal* stop = nullptr);

} // namespace Win::KHttpUpload
