// Decompression of deflate streams in their three wrappings (zlib, gzip, bare deflate).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace StreamInflate {

enum class Wrapping { Detect, Zlib, Gzip, Raw };

// Replies and packages the system inflates are far smaller; the cap keeps a tiny hostile
// stream from expanding until memory runs out.
inline constexpr std::size_t kDefaultOutputLimit = std::size_t{256} << 20;

// The decompressed bytes; nothing when the stream is damaged, ends early or would expand
// beyond outputLimit. Detect picks gzip by its magic bytes, zlib by a valid zlib header, and
// bare deflate otherwise. Bytes after the end of the stream are ignored.
std::optional<std::string> Inflate(std::string_view data, Wrapping wrapping = Wrapping::Detect,
                                   std::size_t outputLimit = kDefaultOutputLimit);

} // namespace StreamInflate
