#include "tests/kit/win/FormWindowFixture.h"
#include "kit/ui/TextEntry.h"
#include "kit/win32/EditView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::TextEntry;
using kit::win32::EditView;
using testing::ElementsAre;

// The edit on a real form window: placed by the window's own paint, with the keyboard moving
// between the two as the user clicks.
class NativeOnFormWindowTest : public wintest::FormWindowTest {
protected:
    NativeOnFormWindowTest() {
        entry.setBounds({10, 20, 110, 42});
        form->root().attach(entry);
        entry.onChange = [this](kit::Control&) { events.push_back("change " + entry.text()); };
        other.setCanFocus(true);
        pump();
    }

    kit::Rect childRect(HWND child) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, hwnd(*form), reinterpret_cast<POINT*>(&r), 2);
        return {r.left, r.top, r.right, r.bottom};
    }

    std::unique_ptr<kit::Form> form = makeForm();
    kit::Control& other = addControl(*form, "other", {200, 20, 300, 60});
    TextEntry entry;
    HWND edit = EditView::attach(*form, entry).handle();
    std::vector<std::string> events;
};

TEST_F(NativeOnFormWindowTest, TheWindowsPaintPlacesTheEdit) {
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(childRect(edit), (kit::Rect{10, 20, 110, 42}));
    entry.setBounds({30, 50, 130, 72});
    pump();
    EXPECT_EQ(childRect(edit), (kit::Rect{30, 50, 130, 72}));
    entry.setVisible(false);
    pump();
    EXPECT_FALSE(IsWindowVisible(edit));
}

TEST_F(NativeOnFormWindowTest, TheKeyboardMovesBetweenTheFormAndTheEdit) {
    SetFocus(edit); // the user clicks into the edit
    EXPECT_TRUE(entry.isFocused());
    SendMessageW(edit, WM_CHAR, L'a', 1);
    ASSERT_TRUE(other.setFocus()); // another control takes the focus: the keyboard goes to the form
    EXPECT_EQ(GetFocus(), hwnd(*form));
    EXPECT_THAT(events, ElementsAre("change a"));
    ASSERT_TRUE(entry.setFocus());
    EXPECT_EQ(GetFocus(), edit);
}

// Another window takes the keyboard and gives it back: the focused control, a plain one or the
// edit's entry, hears it lost and regained and stays the form's focus; the edit's change commits.
TEST_F(NativeOnFormWindowTest, AnotherWindowTakesTheKeyboardFromTheFocusedControlUntilItComesBack) {
    for (kit::Control* c : {&other, static_cast<kit::Control*>(&entry)}) {
        c->onFocusGained = [this](kit::Control& s) { events.push_back(s.name() + " focus"); };
        c->onFocusLost = [this](kit::Control& s) { events.push_back(s.name() + " blur"); };
    }
    entry.setName("entry");
    auto elsewhere = makeForm(kit::FormKind::Borderless, {600, 100, 700, 200});
    const auto activate = [this](kit::Form& f) {
        win(f).activate();
        pump();
    };

    activate(*form);
    ASSERT_TRUE(other.setFocus());
    events.clear();
    activate(*elsewhere);
    EXPECT_EQ(form->focused(), &other);
    activate(*form);
    EXPECT_EQ(GetFocus(), hwnd(*form));
    EXPECT_THAT(events, ElementsAre("other blur", "other focus"));

    ASSERT_TRUE(entry.setFocus());
    SendMessageW(edit, WM_CHAR, L'a', 1);
    events.clear();
    activate(*elsewhere);
    EXPECT_EQ(form->focused(), &entry);
    EXPECT_THAT(events, ElementsAre("change a", "entry blur"));
    activate(*form);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(entry.isFocused());
    EXPECT_THAT(events, ElementsAre("change a", "entry blur", "entry focus"));
}

TEST_F(NativeOnFormWindowTest, EnterInTheEditCommitsAndClicksTheFormsDefaultControl) {
    int clicks = 0;
    other.onClick = [&](kit::Control&) { ++clicks; };
    form->setDefaultControl(&other);
    entry.setFocus();
    SendMessageW(edit, WM_CHAR, L'b', 1);
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(events, ElementsAre("change b"));
}

} // namespace
