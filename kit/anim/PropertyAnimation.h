// An animation of one property of a reflectable object, named by a dotted path, between two values.
#pragma once

#include "kit/anim/Animation.h"
#include "kit/meta/Object.h"

#include <string>
#include <utility>

namespace kit {

// Holds what every property animation has: the target, the path and the two end values. The path
// is resolved when a run begins (after the delay), so a child added meanwhile counts; subclasses
// resolve it for their type in begin() and set the value in process().
template <class T> class PropertyAnimation : public Animation {
public:
    const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }
    T startValue() const { return m_startValue; }
    void setStartValue(T value) { m_startValue = value; }
    T stopValue() const { return m_stopValue; }
    void setStopValue(T value) { m_stopValue = value; }

protected:
    // target and its liveness token belong together: the object is touched only while it lives.
    PropertyAnimation(AnimationDriver& driver, meta::Object& target, AliveToken targetLife, std::string path)
        : Animation(driver, std::move(targetLife)), m_target(target), m_path(std::move(path)) {}

    meta::Object& target() const { return m_target; }

private:
    meta::Object& m_target; // not owned
    std::string m_path;
    T m_startValue{};
    T m_stopValue{};
};

} // namespace kit
