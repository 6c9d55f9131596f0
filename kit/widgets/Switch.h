// A switch: an on/off slider; a click or Space flips IsChecked.
#pragma once

#include "kit/ui/Control.h"
#include "kit/ui/Notify.h"

#include <functional>

namespace kit {

class Switch : public Control {
public:
    Switch();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked, Notify notify = Notify::Yes);

    // After IsChecked changed, by the user or by a notifying setChecked.
    std::function<void(Switch&)> onSwitch;

protected:
    void click() override;
    void keyDown(KeyEvent& e) override;
    void paint(Canvas& canvas) override;

private:
    void setCheckedNotifying(bool checked) { setChecked(checked); }

    bool m_checked = false;
};

} // namespace kit
