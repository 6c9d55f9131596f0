#include "kit/ui/TextEntry.h"

#include "tests/kit/ui/FormFixture.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/HeadlessNativeViews.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::Notify;
using kit::TextEntry;
using kit::TextLines;
using testing::ElementsAre;
using testing::IsEmpty;

class TextEntryTest : public testing::Test, public uitest::FormFixture {
public:
    TextEntryTest() {
        entry.setName("entry");
        entry.setBounds({10, 10, 110, 32});
        form.root().attach(entry);
        other.setCanFocus(true);
        entry.onChange = [this](kit::Control&) { events.push_back("change " + entry.text()); };
        entry.onChangeTracking = [this](kit::Control&) { events.push_back("tracking " + entry.text()); };
    }

    TextEntry entry;
    kit::HeadlessTextEntryView& view = kit::HeadlessTextEntryView::attach(entry);
    kit::Control& other = addControl("other", {200, 0, 300, 50});
    std::vector<std::string> events;
};

TEST_F(TextEntryTest, EachEditIsTrackedAndTheEndOfTheEditingRaisesOneChange) {
    view.focusIn();
    view.type("a");
    view.type("ab");
    view.type("ab"); // the platform repeats an unchanged text: nothing happened
    EXPECT_EQ(entry.text(), "ab");
    EXPECT_THAT(events, ElementsAre("tracking a", "tracking ab"));
    events.clear();
    view.focusOut();
    view.focusIn();
    view.focusOut(); // nothing typed this time
    EXPECT_THAT(events, ElementsAre("change ab"));
}

TEST_F(TextEntryTest, EnterEndsTheEditingUnlessItIsANewLine) {
    view.focusIn();
    view.type("x");
    view.pressEnter();
    EXPECT_THAT(events, ElementsAre("tracking x", "change x"));
    events.clear();
    entry.setLines(TextLines::MultiWrapped);
    view.type("x\r\ny");
    view.pressEnter();
    EXPECT_THAT(events, ElementsAre("tracking x\r\ny"));
    entry.setWantsReturn(false); // Enter is the form's: the edit ends first
    view.pressEnter();
    EXPECT_THAT(events, ElementsAre("tracking x\r\ny", "change x\r\ny"));
}

TEST_F(TextEntryTest, TextSetByCodeNotifiesAsAskedAndCountsAsCommitted) {
    entry.setText("quiet", Notify::No);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(view.text, "quiet");
    entry.setText("loud");
    EXPECT_THAT(events, ElementsAre("tracking loud", "change loud"));
    events.clear();
    view.focusIn();
    view.focusOut();
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(TextEntryTest, ReadOnlyEntryRefusesTyping) {
    entry.setText("fixed", Notify::No);
    entry.setReadOnly(true);
    EXPECT_TRUE(view.readOnly);
    view.type("changed");
    EXPECT_EQ(entry.text(), "fixed");
    EXPECT_THAT(events, IsEmpty());
}

// The form's focus and the view's keyboard follow each other either way round.
TEST_F(TextEntryTest, FocusFollowsBetweenTheFormAndTheView) {
    view.focusIn(); // the user clicked into the platform's edit
    EXPECT_TRUE(entry.isFocused());
    view.type("t");
    EXPECT_TRUE(other.setFocus()); // the form moves the focus on
    EXPECT_FALSE(view.keyboardFocus);
    EXPECT_THAT(events, ElementsAre("tracking t", "change t"));

    EXPECT_TRUE(entry.setFocus());
    EXPECT_TRUE(view.keyboardFocus);
    view.focusOut(); // the keyboard went to another window
    EXPECT_EQ(form.focused(), nullptr);

    EXPECT_TRUE(entry.setFocus());
    entry.setVisible(false); // a hidden entry gives the keyboard back
    EXPECT_FALSE(view.keyboardFocus);
}

TEST_F(TextEntryTest, ANewViewIsHandedTheWholeState) {
    entry.setText("secret", Notify::No);
    entry.setPassword(true);
    entry.setMaxLength(12);
    entry.setLines(TextLines::Multi);
    entry.setCueText("Search");
    entry.setInputMethodEnabled(false);
    entry.setSelection({1, 3});
    entry.setReadOnly(true);
    ASSERT_TRUE(entry.setFocus());

    auto& fresh = kit::HeadlessTextEntryView::attach(entry);
    EXPECT_EQ(fresh.text, "secret");
    EXPECT_TRUE(fresh.password);
    EXPECT_EQ(fresh.maxLength, 12);
    EXPECT_EQ(fresh.lines, TextLines::Multi);
    EXPECT_EQ(fresh.cueText, "Search");
    EXPECT_FALSE(fresh.inputMethod);
    EXPECT_EQ(fresh.selected, (kit::TextSelection{1, 3}));
    EXPECT_TRUE(fresh.readOnly);
    EXPECT_TRUE(fresh.keyboardFocus);
    ASSERT_EQ(fresh.placements.size(), 1u);
    EXPECT_EQ(fresh.placements[0].bounds, (kit::RectF{10, 10, 110, 32}));
}

TEST_F(TextEntryTest, AHandlerMayFreeTheEntry) {
    auto owned = std::make_unique<TextEntry>();
    TextEntry* doomed = owned.get();
    form.root().add(std::move(owned));
    auto& doomedView = kit::HeadlessTextEntryView::attach(*doomed);
    doomed->onChangeTracking = [this](kit::Control& c) { form.root().remove(c); };
    doomed->onChange = [](kit::Control&) { ADD_FAILURE() << "raised on a freed entry"; };
    doomed->setText("bye");
    (void)doomedView;
}

// An entry on demand paints itself, and its view shows only while it has the focus.
TEST_F(TextEntryTest, AnEntryOnDemandShowsItsViewOnlyWhileFocused) {
    entry.setText("hello", Notify::No);
    entry.setViewOnDemand(true);
    ASSERT_FALSE(view.placements.empty());
    EXPECT_FALSE(view.placements.back().visible);

    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas{metrics};
    entry.paintTree(canvas);
    const auto drewText = [&] {
        for (const kit::DrawCall& call : canvas.calls())
            if (call.op == kit::DrawOp::FillText && call.text == "hello")
                return true;
        return false;
    };
    EXPECT_TRUE(drewText());

    window.click({20, 20}); // a left press focuses it
    EXPECT_TRUE(entry.isFocused());
    EXPECT_TRUE(view.placements.back().visible);
    EXPECT_TRUE(view.keyboardFocus);
    canvas.clearCalls();
    entry.paintTree(canvas);
    EXPECT_FALSE(drewText()) << "the view shows the text now";

    EXPECT_TRUE(other.setFocus());
    EXPECT_FALSE(view.placements.back().visible);
    EXPECT_FALSE(view.keyboardFocus);
}

} // namespace
