// A speed button: a flat button with a picture (its own or from an image list) that can stay
// pressed as a toggle, alone or as one of a group in which one at most stays pressed.
#pragma once

#include "kit/ui/Notify.h"
#include "kit/widgets/Button.h"

#include <functional>
#include <string>
#include <string_view>

namespace kit {

class ImageList;

// With StaysPressed a click toggles IsPressed; with a GroupName too, a click presses the button
// and releases the others of that group on the same form (a pressed one stays pressed). Without
// StaysPressed it is a plain button that is never IsPressed. Not focusable, as tool buttons are.
class SpeedButton : public Button {
public:
    SpeedButton();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool isStaysPressed() const { return m_staysPressed; }
    void setStaysPressed(bool stays);
    const std::string& groupName() const { return m_groupName; }
    void setGroupName(std::string_view name) { m_groupName = name; }
    // The latched state, "IsPressed" (not the mouse press of isPressed()).
    bool isDown() const { return m_down; }
    // Pressing one of a group releases the others, which are told as this one is.
    void setDown(bool down, Notify notify = Notify::Yes);

    // Pictures from a list, by index; an own image() takes precedence.
    void setImages(const ImageList* images); // not owned
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);

    // After IsPressed changed by a click or a notifying setDown.
    std::function<void(SpeedButton&)> onChange;

protected:
    void click() override;
    bool looksPressed() const override { return m_down || Button::looksPressed(); }
    const Bitmap* glyph() const override;

private:
    void setDownNotifying(bool down) { setDown(down); }
    void releaseGroup(Notify notify);

    bool m_staysPressed = false;
    std::string m_groupName;
    bool m_down = false;
    const ImageList* m_images = nullptr; // not owned
    int m_imageIndex = -1;
};

} // namespace kit
