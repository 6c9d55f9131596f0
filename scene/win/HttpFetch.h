// The scene's picture downloads over the foundation's HTTP client (Windows only).
#pragma once

#include "scene/elements/UrlDownloads.h"
#include "shared/win/DownFile.h"

#include <cstdint>
#include <memory>

namespace HttpFetch {

// What one picture may take, bounded as the gallery's packages are (each step of the exchange
// within DownFile::kTimeoutMs, the whole within a size and a deadline), at a picture's scale.
inline constexpr Win::DownloadLimits kPictureLimits{std::uint64_t{32} << 20, 60000};

// The fetcher of one picture, for TUrlDownloads: a GET whose result is the body of a complete 2xx
// reply, or nothing. Its stop ends the request at once; a picture past kPictureLimits fails.
std::unique_ptr<UrlDownloads::Fetcher> MakeFetcher();
// Fetchers whose pictures fail past other limits.
UrlDownloads::FetcherFactory FetchersWithin(Win::DownloadLimits limits);

} // namespace HttpFetch
