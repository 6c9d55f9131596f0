// An animation of a colour property of a reflectable object, named by a dotted path.
#pragma once

#include "kit/anim/Animation.h"
#include "kit/base/Color.h"
#include "kit/meta/PropertyPath.h"

#include <string>

namespace kit {

// Each channel (alpha, red, green, blue, straight) moves on its own from one colour to the other;
// overshooting curves are clamped to the channel's range.
AlphaColor interpolateColor(AlphaColor from, AlphaColor to, double progress);

// As FloatAnimation, for a writable colour property.
class ColorAnimation : public Animation {
public:
    ColorAnimation(AnimationDriver& driver, meta::Object& target, AliveToken targetLife, std::string path);

    const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }
    AlphaColor startValue() const { return m_startValue; }
    void setStartValue(AlphaColor value) { m_startValue = value; }
    AlphaColor stopValue() const { return m_stopValue; }
    void setStopValue(AlphaColor value) { m_stopValue = value; }

protected:
    void begin() override;
    void process(double progress) override;

private:
    meta::Object& m_target; // not owned
    std::string m_path;
    meta::Target m_ref; // empty unless a writable colour
    AlphaColor m_startValue = 0;
    AlphaColor m_stopValue = 0;
};

} // namespace kit
