#include "kit/meta/Convert.h"

#include "kit/meta/PropertyPath.h"
#include "tests/kit/meta/FakeControl.h"
#include "tests/kit/meta/FakeTextRules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

using kit::meta::Kind;
using kit::meta::Value;

// A property of each kind, as the fake control declares them, in the order of Kind.
const kit::meta::PropInfo& propOfKind(Kind kind) {
    static constexpr std::string_view kPaths[] = {"Visible",   "Tag",        "Opacity", "Text",
                                                  "Fill.Kind", "Fill.Color", "Position"};
    static fake::Control control{"Control"}; // Fill.Kind has five members
    const std::string_view path = kPaths[static_cast<std::size_t>(kind)];
    const kit::meta::Target t = kit::meta::resolve(control, path);
    EXPECT_EQ(t.prop->kind, kind) << path;
    return *t.prop;
}

Value text(const char* t) {
    return Value{std::string(t)};
}
Value integer(std::int64_t i) {
    return Value{i};
}

struct Row {
    Value value;
    Kind kind;
    std::optional<Value> expected; // nothing: the property keeps its old value
};

void expectRows(std::span<const Row> rows) {
    const fake::TextRules rules;
    for (const Row& row : rows) {
        const auto got = kit::meta::convert(row.value, propOfKind(row.kind), rules);
        EXPECT_EQ(got, row.expected) << "value index " << row.value.index() << " into kind "
                                     << static_cast<int>(row.kind);
    }
}

TEST(ConvertTest, TextIsReadByTheReaderOfTheKind) {
    const Row rows[] = {
        {text("true"), Kind::Bool, Value{true}},
        {text("yes"), Kind::Bool, Value{false}},
        {text("42"), Kind::Int, integer(42)},
        {text("2.5"), Kind::Float, Value{2.5}},
        {text("as is"), Kind::Text, text("as is")},
        {text("2"), Kind::Enum, integer(2)},
        {text("4"), Kind::Enum, integer(4)},
        {text("5"), Kind::Enum, std::nullopt}, // past the last member
        {text("9"), Kind::Enum, std::nullopt},
        {text("-1"), Kind::Enum, std::nullopt},
        {text("true"), Kind::Enum, std::nullopt}, // a Boolean word is no ordinal
        {text("FALSE"), Kind::Enum, std::nullopt},
        {text("FF0000FF"), Kind::Color, integer(0xFF0000FF)},
        {text("x"), Kind::Object, std::nullopt},
    };
    expectRows(rows);
}

TEST(ConvertTest, IntegersWidenNarrowAndSpellThemselves) {
    const Row rows[] = {
        {integer(0), Kind::Bool, Value{false}},
        {integer(2), Kind::Bool, Value{true}},
        {integer(-7), Kind::Int, integer(-7)},
        {integer(5), Kind::Float, Value{5.0}},
        {integer(5), Kind::Text, text("5")},
        {integer(-12), Kind::Text, text("-12")},
        {integer(0), Kind::Enum, integer(0)},
        {integer(5), Kind::Enum, std::nullopt},
        {integer(-1), Kind::Color, integer(0xFFFFFFFF)}, // the low 32 bits
        {integer(0x1FF0000FF), Kind::Color, integer(0xFF0000FF)},
        {integer(1), Kind::Object, std::nullopt},
    };
    expectRows(rows);
}

TEST(ConvertTest, FloatsRoundToEvenIntoIntegersAndGoNowhereElse) {
    const Row rows[] = {
        {Value{2.5}, Kind::Int, integer(2)},
        {Value{3.5}, Kind::Int, integer(4)},
        {Value{-2.5}, Kind::Int, integer(-2)},
        {Value{12.7}, Kind::Int, integer(13)},
        {Value{1e300}, Kind::Int, std::nullopt},
        {Value{std::numeric_limits<double>::quiet_NaN()}, Kind::Int, std::nullopt},
        {Value{0.25}, Kind::Float, Value{0.25}},
        {Value{1.0}, Kind::Bool, std::nullopt},
        {Value{1.0}, Kind::Text, std::nullopt},
        {Value{1.0}, Kind::Enum, std::nullopt},
        {Value{1.0}, Kind::Color, std::nullopt},
    };
    expectRows(rows);
}

TEST(ConvertTest, BooleansGoOnlyIntoBooleansAndEmptyGoesNowhere) {
    const Row rows[] = {
        {Value{true}, Kind::Bool, Value{true}},   {Value{false}, Kind::Bool, Value{false}},
        {Value{true}, Kind::Int, std::nullopt},   {Value{true}, Kind::Float, std::nullopt},
        {Value{true}, Kind::Text, std::nullopt},  {Value{true}, Kind::Enum, std::nullopt},
        {Value{true}, Kind::Color, std::nullopt}, {Value{}, Kind::Bool, std::nullopt},
        {Value{}, Kind::Int, std::nullopt},       {Value{}, Kind::Float, std::nullopt},
        {Value{}, Kind::Text, std::nullopt},      {Value{}, Kind::Enum, std::nullopt},
        {Value{}, Kind::Color, std::nullopt},
    };
    expectRows(rows);
}

} // namespace
