#include "engine/ThemeText.h"

#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <array>

namespace ThemeText {

Target Parse(std::string_view text, int monitorCount) {
    return Parse(text, [monitorCount] { return monitorCount; });
}

Target Parse(std::string_view text, const std::function<int()>& monitorCount) {
    Target target;
    const auto bar = text.find('|');
    if (bar == std::string_view::npos) {
        target.nameOrFolder = kStrings::Trim(text);
        return target;
    }
    const int index = kStrings::kstrtoint(kStrings::Trim(text.substr(0, bar)), 0);
    target.monitor = index > 0 && index < monitorCount() ? index : 0;
    target.nameOrFolder = kStrings::Trim(text.substr(bar + 1));
    return target;
}

std::optional<std::string> FromArgument(std::string_view argument) {
    static constexpr std::array<std::string_view, 2> kWords = {"loadtheme:", "debugtheme:"};
    const std::string lower = TextCase::AsciiLower(argument);
    for (const auto word : kWords)
        if (std::string_view(lower).starts_with(word))
            return kStrings::Trim(argument.substr(word.size()));
    return std::nullopt;
}

} // namespace ThemeText
