// The slide-in drawer: a panel that slides in from one side over the content, or beside it
// (pushing the content aside), animated on the kit's animation driver.
#pragma once

#include "kit/anim/AnimationDriver.h"
#include "kit/ui/Control.h"

#include <functional>

namespace kit {

class FloatAnimation;

enum class DrawerSide { Left, Top, Right, Bottom };
enum class DrawerMode { Overlay, Beside };
enum class DrawerState { Closed, Opening, Open, Closing };

// Give the drawer the area it works in (usually Align Client); put the main controls into
// content() and the drawer's into panel(). Progress runs from 0 (closed: the panel is hidden
// past the edge) to 1 (open: the panel shows DrawerSize of its side). show() and hide() slide
// from where the panel is now, taking kSlideSeconds for the whole way; setOpen() jumps there.
// onStateChange hears each state as it begins: Opening (the moment to fill the panel), Open,
// Closing, Closed.
class Drawer : public Control {
public:
    static constexpr float kDefaultSize = 280;
    static constexpr double kSlideSeconds = 0.25;

    // driver outlives the drawer.
    explicit Drawer(AnimationDriver& driver);

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    Control& panel() { return *m_panel; }
    Control& content() { return *m_content; }

    DrawerSide side() const { return m_side; }
    void setSide(DrawerSide side);
    DrawerMode mode() const { return m_mode; }
    void setMode(DrawerMode mode);
    float drawerSize() const { return m_size; }
    void setDrawerSize(float size);

    DrawerState state() const { return m_state; }
    bool isShown() const { return m_state == DrawerState::Open || m_state == DrawerState::Opening; }
    void show();
    void hide();
    void setOpen(bool open);
    float progress() const { return m_progress; }
    void setProgress(float progress); // clamped to 0..1

    std::function<void(Drawer&, DrawerState)> onStateChange;

protected:
    void resized() override;

private:
    void slideTo(float target, DrawerState during);
    void setState(DrawerState state);
    void place();

    Control* m_panel = nullptr; // both owned as children
    Control* m_content = nullptr;
    FloatAnimation* m_slide = nullptr; // owned as an animation
    DrawerSide m_side = DrawerSide::Left;
    DrawerMode m_mode = DrawerMode::Overlay;
    DrawerState m_state = DrawerState::Closed;
    float m_size = kDefaultSize;
    float m_progress = 0;
};

} // namespace kit
