// Relative paths taken as segments: "." and ".." resolved, each remaining segment judged.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace RelativePath {

// Drops empty and "." segments and lets ".." take back the segment before it. Nothing when a
// ".." would climb above the start, when keeps refuses a segment, or when no segment is left.
std::optional<std::vector<std::string_view>> Resolve(std::span<const std::string_view> segments,
                                                      bool (*keeps)(std::string_view segment));

} // namespace RelativePath
