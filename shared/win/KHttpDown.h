// HTTP downloads: a body as text, a body into a file, and the latter on a worker thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace Win::KHttpDown {

// A blocking GET whose body becomes text: UTF-8 when utf8 is set, else the ANSI code page;
// with inflate the body is first decompressed (zlib, gzip or bare deflate). True only for a
// complete 2xx reply: an error status, a broken transfer or a bad compressed body gives false
// and an empty text.
bool DownToString(std::string_view url, std::string& text, bool utf8, bool inflate);

struct FileOptions {
    int connectTimeoutMs = 10000;
    int receiveTimeoutMs = 10000;
};

// A blocking GET whose body replaces file (the folder is created). The file is written only
// after a complete 2xx reply, through a temporary file, so a failed download never leaves a
// partial file nor harms one that was there.
bool DownToFile(std::string_view url, std::string_view file, const FileOptions& options = {});

// DownToFile on a thread of its own. done(success) runs ON THAT THREAD when the download ends:
// marshal to the UI thread before touching windows. The returned thread joins when destroyed,
// so keep it for as long as the download may run.
[[nodiscard]] std::jthread DownToFileAsync(std::string url, std::string file, std::function<void(bool success)> done,
                             FileOptions options = {});

} // namespace Win::KHttpDown
