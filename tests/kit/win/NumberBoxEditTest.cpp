#include "tests/kit/win/NativeForm.h"
#include "kit/widgets/NumberBox.h"
#include "kit/win32/EditView.h"
#include "base/win/WideText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kit::NumberBox;
using kit::win32::EditView;
using testing::ElementsAre;

std::string editText(HWND edit) {
    wchar_t text[64]{};
    GetWindowTextW(edit, text, 64);
    return Win::fromWide(text);
}

class NumberBoxEditTest : public testing::Test, public nativetest::NativeForm {
public:
    NumberBoxEditTest() {
        box.setBounds({10, 20, 110, 42});
        box.setValueType(kit::NumberKind::Float);
        box.setDecimalDigits(1);
        box.setMax(1000);
        box.onChange = [this](kit::Control&) { changes.push_back(box.text()); };
        form.root().attach(box);
        place();
    }

    void type(const std::wstring& keys) {
        for (wchar_t ch : keys)
            SendMessageW(edit, WM_CHAR, ch, 1);
    }

    NumberBox box;
    HWND edit = EditView::attach(form, box).handle();
    std::vector<std::string> changes;
};

// Typed characters reach the box through the platform's edit; the value follows when the user
// leaves it, clamped, in "." notation, and the edit shows it.
TEST_F(NumberBoxEditTest, TypedTextCommitsAClampedValueWhenTheEditIsLeft) {
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    type(L"1234,5");
    EXPECT_EQ(box.text(), "1234,5");
    EXPECT_TRUE(changes.empty());

    SetFocus(window());
    EXPECT_EQ(box.value(), 1000);
    EXPECT_EQ(editText(edit), "1000.0");
    EXPECT_THAT(changes, ElementsAre("1000.0"));
}

// Arrow keys go through the form's router to the box, which steps instead of the edit moving its caret.
TEST_F(NumberBoxEditTest, ArrowKeysStepTheValueShownInTheEdit) {
    box.setValue(999.5, kit::Notify::No);
    SetFocus(edit);
    SendMessageW(edit, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(editText(edit), "1000.0");
    SendMessageW(edit, WM_KEYDOWN, VK_NEXT, 1);
    EXPECT_EQ(editText(edit), "990.0");
    EXPECT_THAT(changes, ElementsAre("1000.0", "990.0"));
}

// The entry's font, at the form's scale, is the edit's.
TEST_F(NumberBoxEditTest, TheEntrysFontReachesTheEdit) {
    kit::Font font;
    font.size = 30;
    font.style.insert(kit::FontStyle::Bold);
    box.setFont(font);
    auto* handle = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    ASSERT_NE(handle, nullptr);
    LOGFONTW described{};
    ASSERT_NE(GetObjectW(handle, sizeof described, &described), 0);
    EXPECT_EQ(described.lfHeight, -30);
    EXPECT_EQ(described.lfWeight, FW_BOLD);
}

} // namespace
