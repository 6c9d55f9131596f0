#include "tests/kit/ui/FormFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::Control;
using kit::KeyEvent;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kVkReturn = 0x0D;
constexpr int kVkF5 = 0x74;

class FocusAndKeysTest : public testing::Test, public uitest::FormFixture {
public:
    FocusAndKeysTest() {
        for (Control* c : {&panel, &edit, &other}) {
            c->setCanFocus(true);
            log.watch(*c);
        }
    }

    uitest::EventLog log;
    std::unique_ptr<Control> kept; // a subtree taken off the form for a while
    Control& panel = addControl("panel", {0, 0, 200, 200});
    Control& edit = addControl("edit", {10, 10, 100, 30}, &panel);
    Control& other = addControl("other", {210, 0, 300, 50});
};

TEST_F(FocusAndKeysTest, FocusMovesFromOneControlToAnotherWithItsEvents) {
    EXPECT_TRUE(edit.setFocus());
    EXPECT_TRUE(other.setFocus());
    EXPECT_TRUE(other.setFocus()); // already there: nothing happens
    EXPECT_TRUE(other.isFocused());
    EXPECT_FALSE(edit.isFocused());
    EXPECT_EQ(form.focused(), &other);
    form.setFocus(nullptr);
    EXPECT_THAT(log.take(), ElementsAre("edit focus", "edit blur", "other focus", "other blur"));
}

TEST_F(FocusAndKeysTest, OnlyAFocusableVisibleEnabledControlOnTheFormTakesTheFocus) {
    struct Case {
        const char* name;
        std::function<void(FocusAndKeysTest&)> make;
    };
    const Case cases[] = {
        {"cannot focus", [](FocusAndKeysTest& t) { t.edit.setCanFocus(false); }},
        {"hidden", [](FocusAndKeysTest& t) { t.edit.setVisible(false); }},
        {"parent hidden", [](FocusAndKeysTest& t) { t.panel.setVisible(false); }},
        {"parent disabled", [](FocusAndKeysTest& t) { t.panel.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other.setFocus();
        c.make(*this);
        EXPECT_FALSE(edit.setFocus());
        EXPECT_EQ(form.focused(), &other);
        edit.setCanFocus(true);
        edit.setVisible(true);
        panel.setVisible(true);
        panel.setEnabled(true);
    }
    Control loose; // on no form
    loose.setCanFocus(true);
    EXPECT_FALSE(form.setFocus(&loose));
    EXPECT_EQ(form.focused(), &other);
}

// The focused control loses the focus, with its event, when it cannot take input any more.
TEST_F(FocusAndKeysTest, TheFocusIsClearedWhenTheFocusedControlGoes) {
    struct Case {
        const char* name;
        std::function<void(FocusAndKeysTest&)> withdraw;
        bool blurSent;
    };
    const Case cases[] = {
        {"hidden", [](FocusAndKeysTest& t) { t.edit.setVisible(false); }, true},
        {"disabled", [](FocusAndKeysTest& t) { t.edit.setEnabled(false); }, true},
        {"parent hidden", [](FocusAndKeysTest& t) { t.panel.setVisible(false); }, true},
        {"removed with its parent", [](FocusAndKeysTest& t) { t.kept = t.form.root().remove(t.panel); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(edit.setFocus());
        log.take();
        c.withdraw(*this);
        EXPECT_EQ(form.focused(), nullptr);
        EXPECT_EQ(log.take(), c.blurSent ? std::vector<std::string>{"edit blur"} : std::vector<std::string>{});
        EXPECT_FALSE(window.keyDown(kVkReturn).handled);
        if (kept)
            form.root().add(std::move(kept));
        edit.setVisible(true);
        edit.setEnabled(true);
        panel.setVisible(true);
    }
}

// Its subtree is being torn down: a handler could only reach controls half gone.
TEST_F(FocusAndKeysTest, AFocusedControlBeingFreedWithItsParentHearsNothing) {
    auto doomed = std::make_unique<Control>(); // borrowed by the tree, freed by its maker
    form.root().attach(*doomed);
    doomed->setBounds({0, 250, 50, 280});
    Control& child = doomed->add(std::make_unique<Control>());
    child.setBounds({0, 0, 50, 30});
    child.setCanFocus(true);
    int heard = 0;
    child.onFocusLost = [&](Control&) { ++heard; };
    child.onMouseLeave = [&](Control&) { ++heard; };
    child.onCaptureLost = [&](Control&) { ++heard; };
    ASSERT_TRUE(child.setFocus());
    window.press({10, 260});
    ASSERT_TRUE(child.isCaptured());
    doomed.reset();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(form.focused(), nullptr);
    EXPECT_EQ(form.capture(), nullptr);
    EXPECT_FALSE(window.keyDown(kVkReturn).handled);
}

TEST_F(FocusAndKeysTest, KeysGoToTheFocusedControlThenItsParentsThenTheForm) {
    std::vector<std::string> seen;
    std::string taker;
    const auto keys = [&](Control& c, KeyEvent& e) {
        seen.push_back(c.name() + " " + std::to_string(e.key));
        e.handled = c.name() == taker;
    };
    for (Control* c : {&form.root(), &panel, &edit, &other})
        c->onKeyDown = keys;
    form.onKeyDown = [&](kit::Form&, KeyEvent& e) {
        seen.push_back("form " + std::to_string(e.key));
        e.handled = taker == "form";
    };
    struct Case {
        const char* taker;
        std::vector<std::string> seen;
        bool handled;
    };
    const Case cases[] = {
        {"edit", {"edit 116"}, true},
        {"panel", {"edit 116", "panel 116"}, true},
        {"form", {"edit 116", "panel 116", "root 116", "form 116"}, true},
        {"nobody", {"edit 116", "panel 116", "root 116", "form 116"}, false},
    };
    edit.setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taker);
        taker = c.taker;
        EXPECT_EQ(window.keyDown(kVkF5).handled, c.handled);
        EXPECT_EQ(seen, c.seen);
        seen.clear();
    }
    form.setFocus(nullptr);
    taker = "nobody";
    window.keyDown(kVkF5);
    EXPECT_THAT(seen, ElementsAre("form 116")); // no control has the focus
}

TEST_F(FocusAndKeysTest, AKeyUpCarriesItsCodeAndShiftAndACharacterArrivesWithItsKey) {
    std::vector<std::string> seen;
    edit.onKeyUp = [&](Control&, KeyEvent& e) {
        seen.push_back("up " + std::to_string(e.key) + (e.shift.contains(kit::ShiftKey::Ctrl) ? " ctrl" : ""));
    };
    edit.onKeyDown = [&](Control&, KeyEvent& e) { seen.push_back("char " + std::to_string(int(e.ch))); };
    edit.setFocus();
    window.keyDown(0, {}, U'é');
    window.keyUp('S', {kit::ShiftKey::Ctrl});
    EXPECT_THAT(seen, ElementsAre("char 233", "up 83 ctrl"));
}

TEST_F(FocusAndKeysTest, AKeyHandlerThatFreesItsControlEndsTheBubbling) {
    bool panelSaw = false;
    edit.onKeyDown = [&](Control& self, KeyEvent&) { panel.remove(self); };
    panel.onKeyDown = [&](Control&, KeyEvent&) { panelSaw = true; };
    bool formSaw = false;
    form.onKeyDown = [&](kit::Form&, KeyEvent&) { formSaw = true; };
    edit.setFocus();
    window.keyDown(kVkReturn);
    EXPECT_FALSE(panelSaw);
    EXPECT_TRUE(formSaw); // the form still hears a key nobody took
    EXPECT_EQ(form.focused(), nullptr);
}

TEST_F(FocusAndKeysTest, TheLostHandlerMayMoveTheFocusOnItself) {
    edit.onFocusLost = [&](Control&) { other.setFocus(); };
    edit.setFocus();
    EXPECT_FALSE(panel.setFocus());
    EXPECT_EQ(form.focused(), &other);
    EXPECT_FALSE(panel.isFocused());
}

// Another window took the keyboard: the focused control hears it lost, stays the form's focus and
// hears it back with the keyboard; what changed in between is heard of only then.
TEST_F(FocusAndKeysTest, TheFocusedControlHearsTheWindowLoseAndRegainTheKeyboard) {
    kit::InputRouter& router = form.input();
    ASSERT_TRUE(edit.setFocus());
    log.take();
    router.windowFocusLost();
    router.windowFocusLost(); // told twice: heard once
    EXPECT_FALSE(router.hasWindowFocus());
    EXPECT_EQ(form.focused(), &edit);
    router.windowFocusGained();
    router.windowFocusGained();
    EXPECT_THAT(log.take(), ElementsAre("edit blur", "edit focus"));

    router.windowFocusLost();
    EXPECT_TRUE(other.setFocus());
    edit.setVisible(false);
    EXPECT_THAT(log.take(), ElementsAre("edit blur"));
    router.windowFocusGained();
    EXPECT_THAT(log.take(), ElementsAre("other focus"));

    router.windowFocusLost();
    other.setVisible(false); // it heard of its loss already
    router.windowFocusGained();
    EXPECT_EQ(form.focused(), nullptr);
    EXPECT_THAT(log.take(), ElementsAre("other blur"));
}

TEST_F(FocusAndKeysTest, FilesDroppedGoToTheFirstControlUpTheTreeThatTakesThem) {
    std::vector<std::string> seen;
    const std::vector<std::string> paths{"C:\\themes\\a.zip", "C:\\themes\\b.zip"};
    panel.onDragOver = [&](Control& c, kit::DragEvent& e) {
        seen.push_back(c.name() + " over " + std::to_string(int(e.point.x)) + "," + std::to_string(e.paths.size()));
        e.operation = kit::DragOperation::Move;
    };
    edit.onDragOver = [&](Control& c, kit::DragEvent&) { seen.push_back(c.name() + " over"); };
    panel.onDragDrop = [&](Control& c, kit::DragEvent& e) {
        seen.push_back(c.name() + " drop " + e.paths.back());
        e.operation = kit::DragOperation::Copy;
    };
    EXPECT_EQ(window.dragOver(paths, {20, 20}), kit::DragOperation::Move);
    EXPECT_THAT(seen, ElementsAre("edit over", "panel over 20,2"));
    seen.clear();
    EXPECT_EQ(window.drop(paths, {20, 20}), kit::DragOperation::Copy);
    EXPECT_THAT(seen, ElementsAre("edit over", "panel over 20,2", "panel drop C:\\themes\\b.zip"));
    seen.clear();
    EXPECT_EQ(window.drop(paths, {250, 20}), kit::DragOperation::None); // nobody there takes files
    EXPECT_THAT(seen, IsEmpty());
}

} // namespace
