// An animation of a float property of a reflectable object, named by a dotted path.
#pragma once

#include "kit/anim/PropertyAnimation.h"
#include "kit/meta/PropertyPath.h"

#include <string>

namespace kit {

// A path that names no writable float runs to its end and sets nothing.
class FloatAnimation : public PropertyAnimation<double> {
public:
    FloatAnimation(AnimationDriver& driver, meta::Object& target, AliveToken targetLife, std::string path);

protected:
    void begin() override;
    void process(double progress) override;

private:
    meta::FloatRef m_ref;
};

} // namespace kit
