// A track bar: a value between Min and Max chosen by dragging a thumb along a track, by the keys
// or by the wheel.
#pragma once

#include "kit/ui/Control.h"
#include "kit/ui/Notify.h"

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace kit {

// Horizontal runs from Min at the left to Max at the right; Vertical from Min at the top.
// Values keep Min <= Value <= Max; with Frequency > 0 they snap to Min + n * Frequency (and Max).
//
// A press on the track moves the thumb to the point and drags it until release; onTracking hears
// every value the drag passes, onChange once at the release when the value differs from the one
// at the press. Keys (when focused): Left and Up step down, Right and Down step up, Page Up and
// Page Down by a tenth of the range, Home and End to the ends. A wheel notch away from the user
// steps up. Keys, wheel and notifying setValue call onChange at once.
class TrackBar : public Control {
public:
    enum class Orientation { Horizontal, Vertical };
    static constexpr float kThumbLength = 10;

    TrackBar();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    float min() const { return m_min; }
    void setMin(float min); // Max and Value follow when below it
    float max() const { return m_max; }
    void setMax(float max); // Min and Value follow when above it
    float value() const { return m_value; }
    void setValue(float value, Notify notify = Notify::Yes);
    float frequency() const { return m_frequency; }
    void setFrequency(float frequency);
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);

    // The thumb's centre along the track for a value, and the value at a point (local).
    float positionOf(float value) const;
    float valueAt(PointF p) const;

    std::function<void(TrackBar&)> onChange;
    std::function<void(TrackBar&)> onTracking;

protected:
    void paint(Canvas& canvas) override;
    void mouseDown(MouseEvent& e) override;
    void mouseMove(MouseEvent& e) override;
    void mouseUp(MouseEvent& e) override;
    void captureLost() override;
    void keyDown(KeyEvent& e) override;
    void mouseWheel(MouseWheelEvent& e) override;

private:
    float snapped(float value) const;
    float step() const;
    float length() const;
    void track(float value);
    void endDrag();
    void setValueNotifying(float value) { setValue(value); }

    float m_min = 0;
    float m_max = 10;
    float m_value = 0;
    float m_frequency = 1;
    Orientation m_orientation = Orientation::Horizontal;
    bool m_dragging = false;
    float m_valueAtPress = 0;
};

inline constexpr std::array<std::string_view, 2> kTrackBarOrientationNames{"Horizontal", "Vertical"};
constexpr std::span<const std::string_view> enumNames(TrackBar::Orientation) {
    return kTrackBarOrientationNames;
}

} // namespace kit
