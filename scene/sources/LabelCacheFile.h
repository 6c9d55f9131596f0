// The label cache file of a data source: "key=value" lines that bring the last labels back at the
// next start, before the first refresh.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace LabelCacheFile {

using Labels = std::map<std::string, std::string>;

// UTF-8 with a byte-order mark, CR LF between lines; "\", CR and LF in keys and values are
// escaped ("\\", "\r", "\n") so that a value with a line break stays one line.
std::string Serialize(const Labels& labels);

// Each line holding "=" gives the key before the first "=" and the value after it, as they
// stand (no trimming, no case change); other lines are skipped. A file with the byte-order mark
// is ours and is unescaped; one without is an older cache in the system's code page, taken as
// it is.
Labels Parse(std::string_view bytes);

// Replaces the file whole or not at all; false when it could not be written.
bool Write(std::string_view path, const Labels& labels);
// Nothing for a missing or unreadable file.
std::optional<Labels> Read(std::string_view path);

} // namespace LabelCacheFile
