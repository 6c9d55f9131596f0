#include "tests/kit/meta/FakeTextRules.h"
#include "tests/kit/ui/FormFixture.h"
#include "kit/ui/HeadlessNativeViews.h"
#include "kit/widgets/ComboEdit.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/EntryClasses.h"
#include "kit/widgets/Memo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kit::Edit;
using kit::Memo;
using kit::Notify;
using kit::TextLines;
using kit::meta::Value;
using testing::ElementsAre;
using testing::IsEmpty;

class EntryWidgetTest : public testing::Test, public uitest::FormFixture {
public:
    const fake::TextRules rules;
};

// What scene and form code set by name must reach the platform's edit.
TEST_F(EntryWidgetTest, EditOptionsSetByNameReachTheView) {
    Edit& edit = form.root().add(std::make_unique<Edit>());
    auto& view = kit::HeadlessTextEntryView::attach(edit);
    EXPECT_TRUE(kit::meta::setProp(edit, "Password", Value{true}, rules));
    EXPECT_TRUE(kit::meta::setProp(edit, "MaxLength", Value{std::int64_t{8}}, rules));
    EXPECT_TRUE(kit::meta::setProp(edit, "TextPrompt", Value{std::string("Search")}, rules));
    EXPECT_TRUE(kit::meta::setProp(edit, "ReadOnly", Value{true}, rules));
    EXPECT_TRUE(kit::meta::setProp(edit, "FontColor", Value{std::string("ff336699")}, rules));
    EXPECT_TRUE(view.password);
    EXPECT_EQ(view.maxLength, 8);
    EXPECT_EQ(view.cueText, "Search");
    EXPECT_TRUE(view.readOnly);
    EXPECT_EQ(view.fontColor, kit::MakeColor(0x33, 0x66, 0x99));

    // A text set by code is kept whole whatever the limit: only typing is held to it.
    EXPECT_TRUE(kit::meta::setProp(edit, "Text", Value{std::string("longer than eight")}, rules));
    EXPECT_EQ(view.text, "longer than eight");
    EXPECT_EQ(view.lines, TextLines::Single);
}

// The same names as the Text widget's "TextSettings.Font.*"; the style is the set's bits.
TEST_F(EntryWidgetTest, FontsSetByPathReachTheView) {
    kit::ControlClasses classes;
    kit::registerEntryClasses(classes);
    for (const char* name : {"Edit", "Memo", "NumberBox", "ComboEdit"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<kit::Control> made = classes.create(name);
        auto* entry = dynamic_cast<kit::TextEntry*>(made.get());
        if (!entry)
            entry = &dynamic_cast<kit::ComboEdit&>(*made).entry();
        const auto& view = kit::HeadlessTextEntryView::attach(*entry);

        EXPECT_TRUE(kit::meta::setProp(*made, "Font.Family", Value{std::string("Segoe UI Light")}, rules));
        EXPECT_TRUE(kit::meta::setProp(*made, "font.size", Value{std::string("50")}, rules));
        EXPECT_TRUE(kit::meta::setProp(*made, "Font.Style", Value{std::int64_t{5}}, rules));
        kit::Font expected;
        expected.family = "Segoe UI Light";
        expected.size = 50;
        expected.style = {kit::FontStyle::Bold, kit::FontStyle::Underline};
        EXPECT_EQ(view.font, expected);
        EXPECT_EQ(entry->font(), expected);

        kit::meta::setProp(*made, "Font.Style", Value{std::int64_t{16}}, rules); // no such style
        kit::meta::setProp(*made, "Font.Size", Value{0.0}, rules);
        EXPECT_EQ(kit::meta::getProp(*made, "Font.Style"), Value{std::int64_t{5}});
        EXPECT_EQ(view.font.size, 1);
    }
}

TEST_F(EntryWidgetTest, MemoWordWrapSwitchesTheViewsLines) {
    Memo& memo = form.root().add(std::make_unique<Memo>());
    auto& view = kit::HeadlessTextEntryView::attach(memo);
    EXPECT_EQ(view.lines, TextLines::Multi);
    EXPECT_FALSE(memo.isWordWrap());
    EXPECT_TRUE(kit::meta::setProp(memo, "WordWrap", Value{true}, rules));
    EXPECT_EQ(view.lines, TextLines::MultiWrapped);
    memo.setWordWrap(false);
    EXPECT_EQ(view.lines, TextLines::Multi);
    EXPECT_EQ(kit::meta::getProp(memo, "WordWrap"), Value{false});
}

// On a form with a default button a memo keeps Enter for its new line (the key goes on to its
// view unhandled); a single line, or a memo that does not want it, leaves Enter to the button.
TEST_F(EntryWidgetTest, EnterIsAMemosNewLineAndElsewhereClicksTheDefaultButton) {
    kit::Control& ok = addControl("ok", {300, 250, 380, 280});
    int clicks = 0;
    ok.onClick = [&](kit::Control&) { ++clicks; };
    form.setDefaultControl(&ok);
    Memo& memo = form.root().add(std::make_unique<Memo>());
    Edit& edit = form.root().add(std::make_unique<Edit>());
    std::vector<bool> formSaw; // the form still hears the key, marked
    form.onKeyDown = [&](kit::Form&, kit::KeyEvent& e) { formSaw.push_back(e.wantsReturn); };

    ASSERT_TRUE(memo.setFocus());
    EXPECT_EQ(kit::meta::getProp(memo, "WantsReturn"), Value{true});
    EXPECT_FALSE(window.keyDown(kit::kKeyEnter).handled);
    EXPECT_EQ(clicks, 0);

    EXPECT_TRUE(kit::meta::setProp(memo, "WantsReturn", Value{false}, rules));
    EXPECT_TRUE(window.keyDown(kit::kKeyEnter).handled);
    EXPECT_EQ(clicks, 1);

    ASSERT_TRUE(edit.setFocus());
    edit.setWantsReturn(true); // one line has no new line to start
    EXPECT_FALSE(edit.wantsReturn());
    EXPECT_TRUE(window.keyDown(kit::kKeyEnter).handled);
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(formSaw, ElementsAre(true, false, false));
}

TEST_F(EntryWidgetTest, MemoLinesSplitAtEveryBreakAndJoinWithTheEditsBreak) {
    Memo memo;
    std::vector<std::string> events;
    memo.onChangeTracking = [&](kit::Control&) { events.push_back("tracking"); };
    memo.onChange = [&](kit::Control&) { events.push_back("change"); };

    EXPECT_THAT(memo.textLines(), IsEmpty());
    memo.setText("one\r\ntwo\nthree\r\rfive\r\n", Notify::No);
    EXPECT_THAT(memo.textLines(), ElementsAre("one", "two", "three", "", "five", ""));

    const std::vector<std::string> lines{"a", "", "c"};
    memo.setTextLines(lines, Notify::No);
    EXPECT_EQ(memo.text(), "a\r\n\r\nc");
    memo.addLine("log entry");
    EXPECT_EQ(memo.text(), "a\r\n\r\nc\r\nlog entry");
    EXPECT_THAT(events, ElementsAre("tracking", "change"));

    memo.setText("", Notify::No);
    memo.addLine("first", Notify::No);
    EXPECT_EQ(memo.text(), "first");
}

TEST_F(EntryWidgetTest, TheEntryWidgetsAreCreatedByClassName) {
    kit::ControlClasses classes;
    kit::registerEntryClasses(classes);
    for (const char* name : {"Edit", "Memo", "NumberBox", "ComboBox", "ComboEdit"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<kit::Control> made = classes.create(name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->classInfo().name, name);
    }
}

} // namespace
