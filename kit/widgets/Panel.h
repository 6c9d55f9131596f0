// The panel: a container drawn as a flat face with a thin frame.
#pragma once

#include "kit/base/Color.h"
#include "kit/ui/Control.h"
#include "kit/widgets/Palette.h"

namespace kit {

class Panel : public Control {
public:
    Panel() = default;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

protected:
    // The look of the bars built on the panel: their face colour and the sides their frame takes.
    Panel(AlphaColor face, Sides frameSides) : m_face(face), m_frameSides(frameSides) {}
    void paint(Canvas& canvas) override;

private:
    AlphaColor m_face = palette::kFace;
    Sides m_frameSides = kAllSides;
};

} // namespace kit
