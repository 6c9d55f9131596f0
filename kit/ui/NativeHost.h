// A control that shows another window, also another program's, at its bounds: the window is
// taken in once and given back when the control is freed.
#pragma once

#include "kit/ui/NativeControl.h"
#include "kit/ui/WindowBackend.h"

#include <memory>

namespace kit {

// The platform's side: a window of its own over the form, which holds the hosted window sized
// to it and follows the control's placement.
class NativeHostView : public NativeView {
public:
    // Takes the window in (0: none), giving back the one held before. Taking in another program's
    // window is slow on some systems: call it once per window, never on every move.
    virtual void setHosted(NativeHandle window) = 0;
};

// Main thread only. The view is owned by the control; freeing either gives the window back.
class NativeHost : public NativeControl {
public:
    ~NativeHost() override;

    NativeHandle hosted() const { return m_hosted; }
    void setHosted(NativeHandle window);

    NativeHostView* view() const { return m_view.get(); }
    void setView(std::unique_ptr<NativeHostView> view);

protected:
    NativeView* nativeView() const override { return m_view.get(); }

private:
    NativeHandle m_hosted = 0;
    std::unique_ptr<NativeHostView> m_view;
};

} // namespace kit
