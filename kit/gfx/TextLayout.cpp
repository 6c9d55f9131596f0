#include "kit/gfx/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

struct DisplayText {
    std::string text;
    int underlined = -1;
};

DisplayText resolvePrefix(std::string_view text, TextPrefix prefix) {
    if (prefix == TextPrefix::None)
        return {std::string(text), -1};
    DisplayText out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.text += text[i];
            continue;
        }
        if (i + 1 == text.size())
            break; // a lone "&" at the end marks nothing
        if (text[i + 1] == '&') {
            out.text += '&';
            ++i;
            continue;
        }
        if (prefix == TextPrefix::Show && out.underlined < 0 && text[i + 1] != '\n')
            out.underlined = static_cast<int>(out.text.size());
    }
    return out;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One paragraph measured once: code point starts (bytes) and the advance to the end of each.
class MeasuredRun {
public:
    MeasuredRun(const TextMetrics& metrics, const Font& font, std::string_view text) : m_text(text) {
        metrics.extents(font, text, m_extents);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!isContinuation(text[i]))
                m_starts.push_back(i);
        m_starts.push_back(text.size());
        // A metrics source that returned fewer advances than code points must not be read past.
        m_extents.resize(m_starts.size() - 1, m_extents.empty() ? 0 : m_extents.back());
    }

    int count() const { return static_cast<int>(m_extents.size()); }
    bool isSpace(int i) const { return m_text[m_starts[static_cast<std::size_t>(i)]] == ' '; }
    std::size_t byteAt(int i) const { return m_starts[static_cast<std::size_t>(i)]; }
    float advanceTo(int i) const { return i <= 0 ? 0 : m_extents[static_cast<std::size_t>(i - 1)]; }
    float width(int from, int to) const { return advanceTo(to) - advanceTo(from); }
    std::string_view slice(int from, int to) const { return m_text.substr(byteAt(from), byteAt(to) - byteAt(from)); }

private:
    std::string_view m_text;
    std::vector<std::size_t> m_starts;
    std::vector<float> m_extents;
};

struct Span {
    int from = 0;
    int to = 0;
};

int trimTrailingSpaces(const MeasuredRun& run, int from, int to) {
    while (to > from && run.isSpace(to - 1))
        --to;
    return to;
}

// Greedy breaking: a line ends before the last space that lets it fit, or inside a word that is
// wider than the box on its own.
std::vector<Span> breakLines(const MeasuredRun& run, float maxWidth) {
    std::vector<Span> lines;
    int start = 0;
    const int n = run.count();
    while (true) {
        int lastSpace = -1, end = n, next = n;
        for (int i = start; i < n; ++i) {
            if (run.isSpace(i)) {
                lastSpace = i;
                continue; // spaces may hang past the edge
            }
            if (run.width(start, i + 1) <= maxWidth)
                continue;
            if (lastSpace > start && trimTrailingSpaces(run, start, lastSpace) > start)
                end = next = lastSpace + 1;
            else
                end = next = std::max(i, start + 1);
            break;
        }
        lines.push_back({start, trimTrailingSpaces(run, start, end)});
        if (next >= n)
            return lines;
        start = next;
        while (start < n && run.isSpace(start))
            ++start;
        if (start >= n)
            return lines;
    }
}

// The longest start of the span that fits with "…" after it; a word trimming ends at a word end
// when one fits.
std::string trimmed(const MeasuredRun& run, Span span, float maxWidth, float ellipsisWidth, TextTrimming trimming,
                    bool moreFollows) {
    if (!moreFollows && run.width(span.from, span.to) <= maxWidth)
        return std::string(run.slice(span.from, span.to));
    int keep = span.from;
    while (keep < span.to && run.width(span.from, keep + 1) + ellipsisWidth <= maxWidth)
        ++keep;
    if (trimming == TextTrimming::Word && keep < span.to) {
        int wordEnd = keep;
        while (wordEnd > span.from && !run.isSpace(wordEnd))
            --wordEnd;
        if (wordEnd > span.from)
            keep = wordEnd;
    }
    keep = trimTrailingSpaces(run, span.from, keep);
    return std::string(run.slice(span.from, keep)) + std::string(kEllipsis);
}

std::vector<std::string_view> paragraphs(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        std::string_view p = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!p.empty() && p.back() == '\r')
            p.remove_suffix(1);
        out.push_back(p);
        if (nl == std::string_view::npos)
            return out;
        start = nl + 1;
    }
}

float alignOffset(TextAlign align, float room) {
    switch (align) {
    case TextAlign::Center:
        return room / 2;
    case TextAlign::Trailing:
        return room;
    case TextAlign::Leading:
        break;
    }
    return 0;
}

} // namespace

TextLayout LayoutText(const TextMetrics& metrics, std::string_view text, const TextSettings& settings,
                      const RectF& box) {
    TextLayout layout;
    layout.fontMetrics = metrics.fontMetrics(settings.font);
    const float lineHeight = layout.fontMetrics.lineHeight;
    const DisplayText display = resolvePrefix(text, settings.prefix);
    const bool wrap = settings.wordWrap && box.width() > 0;
    const bool trim = settings.trimming != TextTrimming::None;
    const float fitting = lineHeight > 0 ? std::floor(box.height() / lineHeight + 1e-4f) : 0;
    const std::size_t maxLines = !trim || !(lineHeight > 0) ? SIZE_MAX
                                 : fitting >= 1             ? static_cast<std::size_t>(std::min(fitting, 1e6f))
                                                            : 1;
    const float ellipsisWidth = metrics.lineWidth(settings.font, kEllipsis);

    const auto paras = display.text.empty() ? std::vector<std::string_view>{} : paragraphs(display.text);
    for (std::size_t p = 0; p < paras.size() && layout.lines.size() < maxLines; ++p) {
        const MeasuredRun run(metrics, settings.font, paras[p]);
        const std::vector<Span> spans = wrap ? breakLines(run, box.width()) : std::vector<Span>{{0, run.count()}};
        const auto paraOffset = static_cast<int>(paras[p].data() - display.text.data());
        for (std::size_t s = 0; s < spans.size() && layout.lines.size() < maxLines; ++s) {
            TextLine line;
            const bool last = layout.lines.size() + 1 == maxLines;
            const bool moreFollows = last && (s + 1 < spans.size() || p + 1 < paras.size());
            // The last line that fits takes the rest of its paragraph, cut to fit.
            const Span span = moreFollows ? Span{spans[s].from, run.count()} : spans[s];
            line.text = trim && (moreFollows || run.width(span.from, span.to) > box.width())
                            ? trimmed(run, span, box.width(), ellipsisWidth, settings.trimming, moreFollows)
                            : std::string(run.slice(span.from, span.to));
            const int lineStart = paraOffset + static_cast<int>(run.byteAt(span.from));
            const int u = display.underlined - lineStart;
            const std::size_t keptBytes = line.text.size() - (line.text.ends_with(kEllipsis) && trim ? kEllipsis.size() : 0);
            if (display.underlined >= 0 && u >= 0 && static_cast<std::size_t>(u) < keptBytes)
                line.underlined = u;
            line.width = metrics.lineWidth(settings.font, line.text);
            layout.lines.push_back(std::move(line));
        }
    }

    const float total = lineHeight * static_cast<float>(layout.lines.size());
    const float top = box.top + alignOffset(settings.vertAlign, box.height() - total);
    layout.bounds = {box.left + alignOffset(settings.horzAlign, box.width()), top, 0, top + total};
    layout.bounds.right = layout.bounds.left;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        line.origin = {box.left + alignOffset(settings.horzAlign, box.width() - line.width),
                       top + lineHeight * static_cast<float>(i)};
        layout.bounds.left = std::min(i == 0 ? line.origin.x : layout.bounds.left, line.origin.x);
        layout.bounds.right = std::max(i == 0 ? line.origin.x + line.width : layout.bounds.right,
                                       line.origin.x + line.width);
    }
    return layout;
}

} // namespace kit
