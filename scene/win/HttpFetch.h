// The scene's picture downloads over the foundation's HTTP client (Windows only).
#pragma once

#include <optional>
#include <stop_token>
#include <string>

namespace HttpFetch {

// A blocking GET of url: the body of a complete 2xx reply, or nothing. A stop request ends the
// request at once; a picture longer than 32 MB fails.
std::optional<std::string> Get(const std::string& url, std::stop_token stop);

} // namespace HttpFetch
