// Input events as controls receive them: mouse, wheel, keyboard and file drop, in local dips.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/base/ValueSets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// Left/Right/Middle: buttons held; Double: this press is the second of a double click.
enum class ShiftKey : std::uint8_t { Shift, Alt, Ctrl, Left, Right, Middle, Double };
using ShiftState = FlagSet<ShiftKey>;

// A press, move or release; point in the receiving control's local coordinates.
struct MouseEvent {
    MouseButton button = MouseButton::Left;
    ShiftState shift;
    PointF point;
    bool handled = false; // out: a handler consumed it
};

// delta: raw wheel units, 120 per notch, positive away from the user.
struct MouseWheelEvent {
    int delta = 0;
    ShiftState shift;
    PointF point;
    bool handled = false; // out: stops the bubbling to the parents
};

// The virtual-key codes the kit itself acts on.
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// key: a Windows virtual-key code; ch: the character typed (0 for none). A handler that takes the
// key sets handled, which stops the bubbling; it may also clear key or ch to swallow them.
// wantsReturn is set on the way by a focused control that takes Enter as input of its own (a
// memo's new line): the form then clicks no default control, and the key, unhandled, goes on to
// the platform's view.
struct KeyEvent {
    int key = 0;
    char32_t ch = 0;
    ShiftState shift;
    bool handled = false;
    bool wantsReturn = false;
};

enum class DragOperation : std::uint8_t { None, Copy, Move, Link };

// Files dragged in from the shell. dragOver answers with operation; dragDrop delivers them.
struct DragEvent {
    std::vector<std::string> paths; // UTF-8
    PointF point;                   // local coordinates
    ShiftState shift;
    DragOperation operation = DragOperation::None; // out
};

} // namespace kit
