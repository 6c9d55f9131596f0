#include "kit/widgets/NumberBox.h"

#include "tests/kit/meta/FakeTextRules.h"
#include "tests/kit/ui/FormFixture.h"
#include "kit/ui/HeadlessNativeViews.h"
#include "kit/widgets/Keys.h"

#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using kit::Increment;
using kit::Notify;
using kit::NumberBox;
using kit::NumberKind;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

class NumberBoxTest : public testing::Test, public uitest::FormFixture {
public:
    NumberBoxTest() {
        box.setBounds({10, 10, 110, 32});
        box.onChange = [this](kit::Control&) { changes.push_back(box.text()); };
    }

    // The user types text and leaves the box.
    void typeAndCommit(const std::string& text) {
        view.focusIn();
        view.type(text);
        view.focusOut();
    }

    NumberBox& box = form.root().add(std::make_unique<NumberBox>());
    kit::HeadlessTextEntryView& view = kit::HeadlessTextEntryView::attach(box);
    std::vector<std::string> changes; // the text at each onChange
};

struct TypedCase {
    const char* name;
    NumberKind kind;
    double min, max;
    int digits;
    const char* typed;
    const char* shown; // the text after the commit
    std::int64_t intValue;
    double value;
};

// The box starts at 1 (1.00 for floats), so a case that comes back to 1 raises no change.
const TypedCase kTypedCases[] = {
    {"int beyond 32 bits", NumberKind::Integer, 0, 1e10, 0, "5000000000", "5000000000", 5000000000, 5e9},
    {"int at 64 bits exactly", NumberKind::Integer, -1e19, 1e19, 0, "9223372036854775807",
     "9223372036854775807", kInt64Max, 9223372036854775807.0},
    {"int digits past 64 bits clamp to max", NumberKind::Integer, 0, 1e10, 0, "99999999999999999999",
     "10000000000", 10000000000, 1e10},
    {"int below min", NumberKind::Integer, -5, 5, 0, "-12", "-5", -5, -5},
    {"int from a comma fraction rounds", NumberKind::Integer, 0, 100, 0, "12,6", "13", 13, 13},
    {"int from a tie takes the even neighbour", NumberKind::Integer, 0, 100, 0, "12.5", "12", 12, 12},
    {"whole value of a float tie is even", NumberKind::Float, 0, 10, 2, "2.5", "2.50", 2, 2.5},
    {"int with sign and spaces", NumberKind::Integer, 0, 100, 0, " +42 ", "42", 42, 42},
    {"float comma input", NumberKind::Float, 0, 10, 2, "1,5", "1.50", 2, 1.5},
    {"float rounded to the digits", NumberKind::Float, 0, 10, 2, "3.14159", "3.14", 3, 3.14},
    {"float above max", NumberKind::Float, -1, 1, 1, "7.25", "1.0", 1, 1},
    {"float below min", NumberKind::Float, -1, 1, 3, "-7", "-1.000", -1, -1},
    {"float without decimals", NumberKind::Float, 0, 1e12, 0, "123456789012,4", "123456789012", 123456789012,
     123456789012},
    {"float negative zero shows as zero", NumberKind::Float, -1, 1, 2, "-0.001", "0.00", 0, 0},
    {"not a number keeps the value", NumberKind::Integer, 0, 100, 0, "12abc", "1", 1, 1},
    {"empty keeps the value", NumberKind::Float, 0, 100, 2, "", "1.00", 1, 1},
};

TEST_F(NumberBoxTest, TypedTextCommitsAsAClampedValueInPointNotation) {
    for (const TypedCase& c : kTypedCases) {
        SCOPED_TRACE(c.name);
        box.setValueType(c.kind);
        box.setMin(-1e19); // widen first so the new limits never cross the old ones
        box.setMax(1e19);
        box.setMin(c.min);
        box.setMax(c.max);
        box.setDecimalDigits(c.digits);
        box.setValue(1, Notify::No);
        changes.clear();

        typeAndCommit(c.typed);
        EXPECT_EQ(box.text(), c.shown);
        EXPECT_EQ(view.text, c.shown);
        EXPECT_EQ(box.intValue(), c.intValue);
        EXPECT_DOUBLE_EQ(box.value(), c.value);
        const bool changed = c.value != 1;
        EXPECT_EQ(changes, changed ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    }
}

TEST_F(NumberBoxTest, KeysStepBySmallAndLargeIncrementsBeyond32BitsAndStopAtTheLimits) {
    box.setMax(3e9);
    box.setIncrement(Increment::Large, 1e9);
    box.setIntValue(2147483647, Notify::No);
    ASSERT_TRUE(box.setFocus());

    EXPECT_TRUE(window.keyDown(kit::keys::kUp).handled);
    EXPECT_EQ(box.intValue(), 2147483648);
    window.keyDown(kit::keys::kPageUp);
    EXPECT_EQ(box.text(), "3000000000"); // 3147483648 clamped
    window.keyDown(kit::keys::kPageUp);  // already at the max: no change
    window.keyDown(kit::keys::kDown);
    window.keyDown(kit::keys::kPageDown);
    EXPECT_THAT(changes, ElementsAre("2147483648", "3000000000", "2999999999", "1999999999"));

    box.setIntValue(5, Notify::No);
    window.keyDown(kit::keys::kPageDown);
    EXPECT_EQ(box.intValue(), 0);
}

TEST_F(NumberBoxTest, FloatStepsLandOnTheShownDecimals) {
    box.setValueType(NumberKind::Float);
    box.setDecimalDigits(1);
    box.setIncrement(Increment::Small, 0.1);
    ASSERT_TRUE(box.setFocus());
    for (int i = 0; i < 3; ++i)
        window.keyDown(kit::keys::kUp);
    EXPECT_EQ(box.text(), "0.3");
    EXPECT_EQ(box.value(), 0.3); // not 0.30000000000000004
    box.setDecimalDigits(0);
    EXPECT_EQ(box.text(), "0");
    EXPECT_THAT(changes, ElementsAre("0.1", "0.2", "0.3"));
}

TEST_F(NumberBoxTest, AStepCommitsTheTypedTextFirst) {
    view.focusIn();
    view.type("7");
    window.keyDown(kit::keys::kUp);
    EXPECT_EQ(box.text(), "8");
    EXPECT_EQ(view.text, "8");
    EXPECT_THAT(changes, ElementsAre("7", "8"));
}

// In a scrolled list of boxes the wheel must scroll the list, not change the box under it.
TEST_F(NumberBoxTest, TheWheelStepsAFocusedBoxOnlyAndAddsUpPartialNotches) {
    int parentWheels = 0;
    form.root().onMouseWheel = [&](kit::Control&, kit::MouseWheelEvent&) { ++parentWheels; };
    const kit::PointF over{50, 20};

    EXPECT_FALSE(window.wheel(over, 120));
    EXPECT_EQ(box.intValue(), 0);
    EXPECT_EQ(parentWheels, 1);

    ASSERT_TRUE(box.setFocus());
    EXPECT_TRUE(window.wheel(over, 240));
    EXPECT_EQ(box.intValue(), 2);
    window.wheel(over, 60);
    EXPECT_EQ(box.intValue(), 2);
    window.wheel(over, 60);
    EXPECT_EQ(box.intValue(), 3);
    window.wheel(over, -120);
    EXPECT_EQ(box.intValue(), 2);
    EXPECT_EQ(parentWheels, 1);
}

TEST_F(NumberBoxTest, AReadOnlyBoxLetsKeysAndTheWheelGoOn) {
    box.setReadOnly(true);
    ASSERT_TRUE(box.setFocus());
    EXPECT_FALSE(window.keyDown(kit::keys::kUp).handled);
    EXPECT_FALSE(window.wheel({50, 20}, 120));
    EXPECT_EQ(box.intValue(), 0);
    EXPECT_THAT(changes, IsEmpty());
}

TEST_F(NumberBoxTest, CodeSetsTheValueWithOrWithoutTheEventAndLimitsClampQuietly) {
    box.setValue(40, Notify::No);
    EXPECT_EQ(view.text, "40");
    box.setValue(50);
    box.setValue(50); // unchanged: no event
    EXPECT_THAT(changes, ElementsAre("50"));

    box.setMax(30);
    EXPECT_EQ(box.intValue(), 30);
    box.setMin(60); // past the max: the max follows
    EXPECT_EQ(box.max(), 60);
    EXPECT_EQ(box.text(), "60");
    box.setValueType(NumberKind::Float);
    EXPECT_EQ(box.text(), "60.00");
    EXPECT_THAT(changes, ElementsAre("50"));
}

TEST_F(NumberBoxTest, TheInputMethodIsOffAndPropertiesGoByName) {
    EXPECT_FALSE(view.inputMethod);
    const fake::TextRules rules;
    using kit::meta::Value;
    EXPECT_TRUE(kit::meta::setProp(box, "ValueType", Value{std::int64_t{1}}, rules));
    EXPECT_TRUE(kit::meta::setProp(box, "Max", Value{1e10}, rules));
    EXPECT_TRUE(kit::meta::setProp(box, "DecimalDigits", Value{std::int64_t{3}}, rules));
    EXPECT_TRUE(kit::meta::setProp(box, "Value", Value{2.5}, rules));
    EXPECT_EQ(box.text(), "2.500");
    EXPECT_TRUE(kit::meta::setProp(box, "SmallIncrement", Value{0.25}, rules));
    EXPECT_EQ(box.increment(Increment::Small), 0.25);
}

} // namespace
