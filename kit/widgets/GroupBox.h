// The group box: a captioned frame around related controls, which sit inside below the caption.
#pragma once

#include "kit/gfx/Text.h"
#include "kit/ui/Control.h"

#include <string>
#include <string_view>

namespace kit {

class GroupBox : public Control {
public:
    static constexpr float kCaptionIndent = 8;

    GroupBox();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    const TextSettings& captionSettings() const { return m_caption; }

protected:
    void paint(Canvas& canvas) override;

private:
    std::string m_text;
    TextSettings m_caption;
};

} // namespace kit
