#include "kit/widgets/GroupBox.h"

#include "kit/gfx/Canvas.h"
#include "kit/widgets/Palette.h"

namespace kit {

const meta::ClassInfo& GroupBox::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&GroupBox::text, &GroupBox::setText>("Text"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"GroupBox", &Control::staticClass, props};
    return info;
}

// The padding keeps aligned children clear of the caption line and the frame.
GroupBox::GroupBox() {
    m_caption.fontColor = palette::kText;
    m_caption.vertAlign = TextAlign::Leading;
    m_caption.prefix = TextPrefix::Hide;
    const float captionHeight = m_caption.font.size * 1.5f;
    padding().setInsets({kCaptionIndent, captionHeight + 4, kCaptionIndent, kCaptionIndent});
}

void GroupBox::setText(std::string_view text) {
    if (text == m_text)
        return;
    m_text = text;
    repaint();
}

// The frame's top edge runs through the middle of the caption and breaks around it.
void GroupBox::paint(Canvas& canvas) {
    const SizeF caption = canvas.measureText(m_text, m_caption, width());
    const float lineY = caption.height > 0 ? caption.height / 2 : m_caption.font.size / 2;
    Stroke frame;
    frame.brush.color = palette::kFrame;
    const RectF box{0.5f, lineY, width() - 0.5f, height() - 0.5f};
    canvas.drawRect(RoundRect(box), frame, paintOpacity(), Sides{Side::Left, Side::Right, Side::Bottom});
    const float gapLeft = kCaptionIndent - 2;
    const float gapRight = m_text.empty() ? gapLeft : kCaptionIndent + caption.width + 2;
    canvas.drawLine({box.left, lineY}, {gapLeft, lineY}, frame, paintOpacity());
    canvas.drawLine({gapRight, lineY}, {box.right, lineY}, frame, paintOpacity());
    if (!m_text.empty())
        canvas.fillText({kCaptionIndent, 0, kCaptionIndent + caption.width, caption.height}, m_text, m_caption,
                        paintOpacity());
}

} // namespace kit
