// Message boxes of seven kinds, a wait that keeps the message loop alive, random numbers and
// rectangle arithmetic.
#pragma once

#include "kit/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace KUtils {

// --- Message boxes
// What ShowMsg asks the presenter to show; style holds Windows message-box flags (MB_*).
struct MsgBoxRequest {
    std::string_view text;
    std::string_view caption;
    std::uintptr_t owner = 0; // an HWND; 0 for none
    std::uint32_t style = 0;
};

// Shows a message box and answers the button pressed (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7).
class MsgBoxPresenter {
public:
    virtual ~MsgBoxPresenter() = default;
    virtual int show(const MsgBoxRequest& request) = 0;
};

// The presenter ShowMsg uses; nullptr restores the system message box. Not owned.
void SetMsgBoxPresenter(MsgBoxPresenter* presenter);

// The caption is the application title, translated. Kinds: 0 information; 1 error; 2 question OK/Cancel; 3 question Yes/No/Cancel, Cancel default;
// 4 question OK/Cancel, Cancel default; 5 question Yes/No, No default; 6 question Yes/No.
// Any other kind shows nothing and answers 0. owner 0 makes the box task-modal.
int ShowMsg(std::string_view text, int kind, std::uintptr_t owner = 0);

// Waits ms milliseconds while dispatching this thread's window messages.
void hotsleep(unsigned ms);

// --- Random numbers: one generator, seeded once per process.
void SetRandomSeed(std::uint32_t seed); // for tests and reproducible runs
bool RandBool();
int RandInt(int n); // 0 <= r < n; 0 when n <= 0

// --- Geometry
kit::Point TruncPoint(kit::PointF point);
// Moves r to the centre of bounds (half-differences rounded to even) and returns it.
kit::Rect RectCenter(kit::Rect& r, const kit::Rect& bounds);
// Scales rect by 1 / ratio to (0, 0, round(width / ratio), round(height / ratio)) and returns the
// ratio: the larger of width(rect) / width(frame) and height(rect) / height(frame), so that rect
// then fits inside frame (Max), or the smaller, so that it covers frame (Min). A frame without
// area, or a ratio that is not positive, leaves rect unchanged and returns 1.
float FitRectByMaxRatio(kit::Rect& rect, const kit::Rect& frame);
float FitRectByMinRatio(kit::Rect& rect, const kit::Rect& frame);

// Empties the variable first, then frees what it held, so the object's destructor never
// sees itself still reachable through it.
template <typename T> void KFreeAndNil(std::unique_ptr<T>& object) {
    std::unique_ptr<T> held = std::move(object);
    held.reset();
}

} // namespace KUtils
