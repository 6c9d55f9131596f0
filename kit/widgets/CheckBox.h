// A check box: a box with a check mark and a caption; a click or Space toggles IsChecked.
#pragma once

#include "kit/gfx/Text.h"
#include "kit/ui/Control.h"
#include "kit/ui/Notify.h"

#include <functional>
#include <string>
#include <string_view>

namespace kit {

// A click anywhere on the control (box or caption) toggles it.
class CheckBox : public Control {
public:
    static constexpr float kBoxSize = 13;

    CheckBox();

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    const TextSettings& textSettings() const { return m_textSettings; }
    void setTextSettings(const TextSettings& settings);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked, Notify notify = Notify::Yes);

    // After IsChecked changed, by the user or by a notifying setChecked.
    std::function<void(CheckBox&)> onChange;

protected:
    void click() override;
    void keyDown(KeyEvent& e) override;
    void paint(Canvas& canvas) override;
    // What the user's click or Space does: toggle.
    virtual void userToggle() { setChecked(!m_checked); }
    // After the state changed, before onChange.
    virtual void checkedChanged(Notify) {}
    // The box (or circle) and its mark, in box (local coordinates).
    virtual void paintMark(Canvas& canvas, const RectF& box, float opacity);

private:
    void setCheckedNotifying(bool checked) { setChecked(checked); }

    std::string m_text;
    TextSettings m_textSettings;
    bool m_checked = false;
};

} // namespace kit
