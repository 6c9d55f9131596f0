// The virtual-key codes the widgets act on (Windows' codes, as KeyEvent carries them), beside
// Enter and Escape of kit/ui/Events.h.
#pragma once

namespace kit::keys {

inline constexpr int kBack = 8;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kF4 = 115;

} // namespace kit::keys
