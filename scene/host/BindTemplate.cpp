/*
 * Finds "${...}" placeholders with plain searches. nextPlaceholder pairs each "${" with the first
 * "}" after it. Tags and Expand both walk the text with it, each search starting just past the
 * previous close. Tags collects the trimmed tag texts, while Expand copies the text between
 * placeholders and splices in labels.
 */
#include "scene/host/BindTemplate.h"

#include "shared/kStrings.h"

namespace BindTemplate {

namespace {

constexpr std::string_view kOpen = "${";
constexpr char kClose = '}';

// One placeholder found from a position on: where it opens and where its tag starts and ends.
struct Placeholder {
    std::size_t open = std::string_view::npos;
    std::size_t tagBegin = 0;
    std::size_t close = 0;
    explicit operator bool() const { return open != std::string_view::npos; }
};

Placeholder nextPlaceholder(std::string_view text, std::size_t from) {
    const std::size_t open = text.find(kOpen, from);
    if (open == std::string_view::npos)
        return {};
    const std::size_t tagBegin = open + kOpen.size();
    // The close is searched from after "${" with no nesting, so "${a${b}" yields the single tag
    // "a${b".
    const std::size_t close = text.find(kClose, tagBegin);
    if (close == std::string_view::npos)
        return {};
    return {open, tagBegin, close};
}

} // namespace

bool ContainsTag(std::string_view text) {
    return text.find(kOpen) != std::string_view::npos && text.find(kClose) != std::string_view::npos;
}

std::vector<std::string> Tags(std::string_view text) {
    std::vector<std::string> tags;
    // Each search resumes past the last "}", so "${a}${b}" gives "a" then "b", and a "}" before
    // any "${" is ignored.
    for (Placeholder p = nextPlaceholder(text, 0); p; p = nextPlaceholder(text, p.close + 1))
        tags.push_back(kStrings::Trim(text.substr(p.tagBegin, p.close - p.tagBegin)));
    return tags;
}

std::string SourceName(std::string_view tag) {
    return kStrings::Trim(tag.substr(0, tag.find('.')));
}

std::string Expand(std::string_view text, const std::function<std::string(std::string_view tag)>& labelOf) {
    std::string out;
    std::size_t done = 0;
    for (Placeholder p = nextPlaceholder(text, 0); p; p = nextPlaceholder(text, done)) {
        out.append(text.substr(done, p.open - done));
        out.append(labelOf(kStrings::Trim(text.substr(p.tagBegin, p.close - p.tagBegin))));
        // done marks the end of what has been copied. For example, in "x${a}y" with label "1": "x"
        // is copied, then "1", done becomes 5, and the tail "y" gives "x1y".
        done = p.close + 1;
    }
    out.append(text.substr(done));
    return out;
}

} // namespace BindTemplate
