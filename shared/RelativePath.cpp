#include "shared/RelativePath.h"

namespace RelativePath {

std::optional<std::vector<std::string_view>> Resolve(std::span<const std::string_view> segments,
                                                      bool (*keeps)(std::string_view segment)) {
    std::vector<std::string_view> kept;
    for (const std::string_view segment : segments) {
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            if (kept.empty())
                return std::nullopt; // above the start
            kept.pop_back();
        } else if (keeps(segment)) {
            kept.push_back(segment);
        } else {
            return std::nullopt;
        }
    }
    if (kept.empty())
        return std::nullopt;
    return kept;
}

} // namespace RelativePath
