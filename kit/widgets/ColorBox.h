// A colour box: a swatch of a colour over a checkerboard, so that its alpha shows.
#pragma once

#include "kit/base/Color.h"
#include "kit/ui/Control.h"

namespace kit {

class ColorBox : public Control {
public:
    ColorBox();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    AlphaColor color() const { return m_color; }
    void setColor(AlphaColor color);

protected:
    void paint(Canvas& canvas) override;

private:
    AlphaColor m_color = MakeColor(255, 255, 255);
};

} // namespace kit
