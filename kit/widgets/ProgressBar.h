// A progress bar: the part of a track from Min to Value filled, out of Min to Max.
#pragma once

#include "kit/ui/Control.h"

namespace kit {

// Values keep Min <= Value <= Max; an empty range shows nothing filled.
class ProgressBar : public Control {
public:
    ProgressBar();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float min() const { return m_min; }
    void setMin(float min);
    float max() const { return m_max; }
    void setMax(float max);
    float value() const { return m_value; }
    void setValue(float value);
    // 0..1: how much of the track is filled.
    float fraction() const;

protected:
    void paint(Canvas& canvas) override;

private:
    float m_min = 0;
    float m_max = 100;
    float m_value = 0;
};

} // namespace kit
