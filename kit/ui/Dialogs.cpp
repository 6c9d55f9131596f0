#include "kit/ui/Dialogs.h"

namespace kit {

std::vector<FileFilter> FileFilter::parse(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i + 1].empty())
            filters.push_back({std::string(parts[i]), std::string(parts[i + 1])});
    return filters;
}

} // namespace kit
