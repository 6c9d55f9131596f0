// An animation of a float property of a reflectable object, named by a dotted path.
#pragma once

#include "kit/anim/Animation.h"
#include "kit/meta/PropertyPath.h"

#include <string>

namespace kit {

// The path is resolved when a run begins (after the delay), so a child added meanwhile counts.
// A path that names no writable float runs to its end and sets nothing.
class FloatAnimation : public Animation {
public:
    // target and its liveness token belong together: the object is touched only while it lives.
    FloatAnimation(AnimationDriver& driver, meta::Object& target, AliveToken targetLife, std::string path);

    const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }
    double startValue() const { return m_startValue; }
    void setStartValue(double value) { m_startValue = value; }
    double stopValue() const { return m_stopValue; }
    void setStopValue(double value) { m_stopValue = value; }

protected:
    void begin() override;
    void process(double progress) override;

private:
    meta::Object& m_target; // not owned
    std::string m_path;
    meta::FloatRef m_ref;
    double m_startValue = 0;
    double m_stopValue = 0;
};

} // namespace kit
