// The scene's picture downloads over the foundation's HTTP client (Windows only).
#pragma once

#include "scene/elements/UrlDownloads.h"

#include <memory>

namespace HttpFetch {

// The fetcher of one picture, for TUrlDownloads: a GET whose result is the body of a complete 2xx
// reply, or nothing. Its stop ends the request at once; a picture longer than 32 MB fails.
std::unique_ptr<UrlDownloads::Fetcher> MakeFetcher();

} // namespace HttpFetch
