// A radio button: one of a group of which one at most is checked; the group is its GroupName
// among the radio buttons of the same parent.
#pragma once

#include "kit/widgets/CheckBox.h"

#include <string>
#include <string_view>

namespace kit {

// A click or Space checks it (never unchecks). Checking it, by the user or in code, unchecks the
// siblings of the same group name (ASCII case-insensitively; the empty name is a group too), each
// told as this one is.
class RadioButton : public CheckBox {
public:
    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& groupName() const { return m_groupName; }
    void setGroupName(std::string_view name) { m_groupName = name; }

protected:
    void userToggle() override { setChecked(true); }
    void checkedChanged(Notify notify) override;
    void paintMark(Canvas& canvas, const RectF& box, float opacity) override;

private:
    std::string m_groupName;
};

} // namespace kit
