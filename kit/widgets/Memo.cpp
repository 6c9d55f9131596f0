#include "kit/widgets/Memo.h"

namespace kit {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

} // namespace

const meta::ClassInfo& Memo::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&Memo::text, &Memo::setTextNotified>("Text"),
        prop<&Memo::isReadOnly, &Memo::setReadOnly>("ReadOnly"),
        prop<&Memo::isWordWrap, &Memo::setWordWrap>("WordWrap"),
        prop<&Memo::wantsReturn, &Memo::setWantsReturn>("WantsReturn"),
        prop<&Memo::maxLength, &Memo::setMaxLength>("MaxLength"),
        colorProp<&Memo::fontColor, &Memo::setFontColor>("FontColor"),
        object<&Memo::fontValue>("Font"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Memo", &Control::staticClass, props};
    return info;
}

Memo::Memo() {
    setLines(TextLines::Multi);
    setSize({kDefaultWidth, kDefaultHeight});
}

void Memo::setWordWrap(bool wrap) {
    setLines(wrap ? TextLines::MultiWrapped : TextLines::Multi);
}

// "\r\n", "\n" and "\r" each end a line; a text ending in a break has an empty last line, as the
// edit shows it.
std::vector<std::string> Memo::textLines() const {
    std::vector<std::string> result;
    const std::string& t = text();
    if (t.empty())
        return result;
    std::size_t start = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r' && t[i] != '\n')
            continue;
        result.push_back(t.substr(start, i - start));
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    result.push_back(t.substr(start));
    return result;
}

void Memo::setTextLines(std::span<const std::string> lines, Notify notify) {
    std::string joined;
    for (const std::string& line : lines) {
        if (&line != lines.data())
            joined += kLineBreak;
        joined += line;
    }
    setText(joined, notify);
}

void Memo::addLine(std::string_view line, Notify notify) {
    std::string joined = text();
    if (!joined.empty())
        joined += kLineBreak;
    joined += line;
    setText(joined, notify);
}

} // namespace kit
