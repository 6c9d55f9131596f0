// An animation of a colour property of a reflectable object, named by a dotted path.
#pragma once

#include "kit/anim/PropertyAnimation.h"
#include "kit/base/Color.h"
#include "kit/meta/PropertyPath.h"

#include <string>

namespace kit {

// Each channel (alpha, red, green, blue, straight) moves on its own from one colour to the other;
// overshooting curves are clamped to the channel's range.
AlphaColor interpolateColor(AlphaColor from, AlphaColor to, double progress);

// A path that names no writable colour runs to its end and sets nothing.
class ColorAnimation : public PropertyAnimation<AlphaColor> {
public:
    ColorAnimation(AnimationDriver& driver, meta::Object& target, AliveToken targetLife, std::string path);

protected:
    void begin() override;
    void process(double progress) override;

private:
    meta::Target m_ref; // empty unless a writable colour
};

} // namespace kit
