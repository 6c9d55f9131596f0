#include "tests/kit/meta/FakeTextRules.h"
#include "tests/kit/ui/FormFixture.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/HeadlessNativeViews.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/ComboEdit.h"
#include "kit/widgets/ComboList.h"
#include "kit/widgets/Keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kit::ComboBox;
using kit::ComboEdit;
using kit::ComboList;
using kit::Notify;
using kit::PointF;
using kit::ShiftKey;
using testing::ElementsAre;
using testing::IsEmpty;
namespace keys = kit::keys;

// The combo sits at 10,10 - 130,32; its list opens below it, one row every kRowHeight dips.
class ComboTest : public testing::Test, public uitest::FormFixture {
public:
    static PointF row(int index) {
        return {40, 32 + 1 + ComboList::kRowHeight * (static_cast<float>(index) + 0.5f)};
    }
    static constexpr PointF kOnCombo{40, 20};
};

class ComboBoxTest : public ComboTest {
public:
    ComboBoxTest() {
        combo.setBounds({10, 10, 130, 32});
        combo.setItems({"Name", "Date", "Size", "Rating"});
        combo.onChange = [this](kit::Control&) { changes.push_back(combo.itemIndex()); };
    }

    ComboBox& combo = form.root().add(std::make_unique<ComboBox>());
    std::vector<int> changes;
};

TEST_F(ComboBoxTest, AClickOpensTheListAndAClickOnARowChoosesIt) {
    window.click(kOnCombo);
    ASSERT_TRUE(combo.isDroppedDown());
    EXPECT_TRUE(combo.isFocused());
    window.click(row(2));
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_EQ(combo.itemIndex(), 2);
    EXPECT_EQ(combo.selectedText(), "Size");

    // A press outside the list closes it and reaches nothing under it.
    int pressedBelow = 0;
    form.root().onMouseDown = [&](kit::Control&, kit::MouseEvent&) { ++pressedBelow; };
    window.click(kOnCombo);
    ASSERT_TRUE(combo.isDroppedDown());
    window.click({300, 250});
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_EQ(pressedBelow, 0);
    EXPECT_EQ(combo.itemIndex(), 2);
    EXPECT_THAT(changes, ElementsAre(2));
    EXPECT_EQ(form.root().childCount(), 1u); // list and backdrop gone
}

TEST_F(ComboBoxTest, KeysChangeTheChoiceWithinTheItems) {
    ASSERT_TRUE(combo.setFocus());
    window.keyDown(keys::kUp); // nothing chosen: either way starts at the first
    window.keyDown(keys::kDown);
    window.keyDown(keys::kRight);
    window.keyDown(keys::kDown);
    window.keyDown(keys::kDown); // at the last: no change
    window.keyDown(keys::kHome);
    window.keyDown(keys::kEnd);
    window.keyDown(keys::kLeft);
    EXPECT_THAT(changes, ElementsAre(0, 1, 2, 3, 0, 3, 2));
    EXPECT_FALSE(window.keyDown(kit::kKeyEnter).handled); // left to the default button
}

TEST_F(ComboBoxTest, TheOpenListTakesTheKeys) {
    combo.setItemIndex(1, Notify::No);
    ASSERT_TRUE(combo.setFocus());
    window.keyDown(keys::kDown, {ShiftKey::Alt});
    ASSERT_TRUE(combo.isDroppedDown());
    window.keyDown(keys::kDown);
    window.keyDown(keys::kDown);
    EXPECT_THAT(changes, IsEmpty()); // the highlight moves, not the choice
    EXPECT_TRUE(window.keyDown(kit::kKeyEnter).handled);
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_THAT(changes, ElementsAre(3));

    window.keyDown(keys::kSpace);
    window.keyDown(keys::kUp);
    EXPECT_TRUE(window.keyDown(kit::kKeyEscape).handled);
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_EQ(combo.itemIndex(), 3);
}

TEST_F(ComboBoxTest, TheWheelChangesTheChoiceOfAFocusedBoxOnly) {
    int parentWheels = 0;
    form.root().onMouseWheel = [&](kit::Control&, kit::MouseWheelEvent&) { ++parentWheels; };
    EXPECT_FALSE(window.wheel(kOnCombo, -120));
    EXPECT_EQ(combo.itemIndex(), -1);

    ASSERT_TRUE(combo.setFocus());
    EXPECT_TRUE(window.wheel(kOnCombo, -120)); // nothing chosen: the first
    window.wheel(kOnCombo, -240);              // towards the user: on down the list
    EXPECT_EQ(combo.itemIndex(), 2);
    window.wheel(kOnCombo, 120);
    EXPECT_EQ(combo.itemIndex(), 1);
    EXPECT_THAT(changes, ElementsAre(0, 2, 1));
    EXPECT_EQ(parentWheels, 1);
}

TEST_F(ComboBoxTest, ALongListScrollsToKeepTheHighlightInView) {
    std::vector<std::string> many;
    for (int i = 0; i < 20; ++i)
        many.push_back("item " + std::to_string(i));
    combo.setItems(many);
    combo.setItemIndex(15, Notify::No);
    combo.dropDown();
    auto* popup = dynamic_cast<kit::Popup*>(form.root().children().back());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->childCount(), 1u);
    auto* list = dynamic_cast<ComboList*>(popup->children().front());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->highlighted(), 15);
    EXPECT_EQ(list->topRow(), 15 - ComboList::kMaxRows + 1);
    EXPECT_FLOAT_EQ(popup->height(), ComboList::kMaxRows * ComboList::kRowHeight + 2);
    EXPECT_EQ(list->absoluteRect(), popup->absoluteRect());

    window.click(row(0)); // the first row in view
    EXPECT_EQ(combo.itemIndex(), 8);
}

TEST_F(ComboBoxTest, ReplacingTheItemsClearsTheChoiceQuietly) {
    const fake::TextRules rules;
    EXPECT_TRUE(kit::meta::setProp(combo, "ItemIndex", kit::meta::Value{std::int64_t{1}}, rules));
    EXPECT_EQ(kit::meta::getProp(combo, "Text"), kit::meta::Value{std::string("Date")});
    combo.setItems({"a", "b"});
    EXPECT_EQ(combo.itemIndex(), -1);
    combo.setItemIndex(5);
    EXPECT_EQ(combo.itemIndex(), -1);
    EXPECT_THAT(changes, ElementsAre(1));
}

TEST_F(ComboBoxTest, TheFieldShowsTheChosenItem) {
    combo.setItemIndex(3, Notify::No);
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    combo.paintTree(canvas);
    std::vector<std::string> texts;
    for (const kit::DrawCall& call : canvas.calls())
        if (call.op == kit::DrawOp::FillText) {
            texts.push_back(call.text);
            EXPECT_LE(call.rect.right, combo.width() - ComboBox::kButtonWidth); // clear of the mark
        }
    EXPECT_THAT(texts, ElementsAre("Rating"));
}

class ComboEditTest : public ComboTest {
public:
    ComboEditTest() {
        combo.setBounds({10, 10, 130, 32});
        combo.setItems({"Arial", "Tahoma", "Verdana"});
        combo.onChange = [this](kit::Control& sender) {
            EXPECT_EQ(&sender, &combo);
            events.push_back("change " + combo.text());
        };
        combo.onChangeTracking = [this](kit::Control&) { events.push_back("tracking " + combo.text()); };
    }

    ComboEdit& combo = form.root().add(std::make_unique<ComboEdit>());
    kit::HeadlessTextEntryView& view = kit::HeadlessTextEntryView::attach(combo.entry());
    std::vector<std::string> events;
    static constexpr PointF kOnMark{120, 20};
};

TEST_F(ComboEditTest, ChoosingAnItemSetsTheText) {
    // The native edit leaves the mark's slot to the combo.
    EXPECT_EQ(kit::nativePlacement(combo.entry()).bounds,
              (kit::RectF{10, 10, 130 - ComboEdit::kButtonWidth, 32}));
    window.click(kOnMark);
    ASSERT_TRUE(combo.isDroppedDown());
    window.click(row(1));
    EXPECT_EQ(combo.text(), "Tahoma");
    EXPECT_EQ(view.text, "Tahoma");
    EXPECT_EQ(combo.itemIndex(), 1);
    EXPECT_THAT(events, ElementsAre("tracking Tahoma", "change Tahoma"));
}

TEST_F(ComboEditTest, TypingIsTheEditsAndKeysStepThroughTheItems) {
    view.focusIn();
    view.type("Cour");
    EXPECT_EQ(combo.itemIndex(), -1);
    window.keyDown(keys::kDown); // from a text that is no item: the first item
    window.keyDown(keys::kDown);
    window.keyDown(keys::kUp);
    EXPECT_EQ(combo.text(), "Arial");

    window.keyDown(keys::kF4);
    ASSERT_TRUE(combo.isDroppedDown());
    window.keyDown(keys::kEnd);
    window.keyDown(kit::kKeyEnter);
    EXPECT_EQ(combo.text(), "Verdana");
    view.focusOut();
    EXPECT_THAT(events, ElementsAre("tracking Cour", "tracking Arial", "change Arial", "tracking Tahoma",
                                    "change Tahoma", "tracking Arial", "change Arial", "tracking Verdana",
                                    "change Verdana"));
}

TEST_F(ComboEditTest, TheOpenListLeavesTheKeyboardWithTheEdit) {
    view.focusIn();
    window.click(kOnMark);
    ASSERT_TRUE(combo.isDroppedDown());
    EXPECT_TRUE(combo.entry().isFocused());
    EXPECT_TRUE(view.keyboardFocus);
    view.type("Ver"); // typing goes on while the list shows
    EXPECT_TRUE(window.keyDown(kit::kKeyEscape).handled);
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_TRUE(view.keyboardFocus);

    // Leaving the edit closes the list.
    window.keyDown(keys::kF4);
    ASSERT_TRUE(combo.isDroppedDown());
    view.focusOut();
    EXPECT_FALSE(combo.isDroppedDown());
    EXPECT_THAT(events, ElementsAre("tracking Ver", "change Ver"));
}

} // namespace
