#include "shared/IndexedOrderedMap.h"

#include "shared/KJson.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

using KJson::Json;

namespace {

// Objects of up to eight members are searched in order, larger ones through the index: the cases
// run on both sides of that line, and across it as members come and go.
constexpr int kSizes[] = {6, 9, 40};

// "k" and the number. Built by appending: GCC 12 warns falsely about `"k" + std::to_string(n)`.
std::string Name(int n) {
    std::string name = "k";
    name += std::to_string(n);
    return name;
}

// Members named in no sorted order ("k2", "k1", "k0", "k5", "k4", "k3" for six), each holding its
// number.
std::string ObjectText(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        const int n = (i * 11 + 2) % members;
        text += i ? ",\"" : "\"";
        text += Name(n);
        text += "\":";
        text += std::to_string(n);
    }
    return text + "}";
}

// Every member is found by its own name, at its own place.
void ExpectEachFoundByName(const Json& object, const std::string& context) {
    for (auto it = object.begin(); it != object.end(); ++it)
        EXPECT_EQ(object.find(it.key()), it) << it.key() << ", " << context;
}

using Map = IndexedOrderedMap<std::string, int>;

std::vector<std::pair<std::string, int>> Members(const Map& map) {
    return {map.begin(), map.end()};
}

void ExpectMembers(const Map& map, const std::vector<std::pair<std::string, int>>& expected,
                   const std::string& context) {
    EXPECT_EQ(Members(map), expected) << context;
    for (const auto& [name, value] : expected) {
        const auto found = map.find(name);
        ASSERT_NE(found, map.end()) << name << ", " << context;
        EXPECT_EQ(found->second, value) << name << ", " << context;
    }
}

double ParseMs(const std::string& text) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const KJson::ParseResult parsed = KJson::Parse(text);
        best = std::min(
            best,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        EXPECT_TRUE(parsed.tree);
    }
    return best;
}

} // namespace

// The trees keep what the library's own ordered object does: the order written, and for a name
// written twice the last value in the first one's place.
TEST(IndexedOrderedMap, ParsedTextsDumpAsTheLibrarysOrderedObjectDumpsThem) {
    std::vector<std::string> texts = {
        R"({"b": 1, "a": 2, "b": 3})",
        R"({"z": {"y": 1, "x": [{"w": 0, "v": 1, "w": 2}]}, "a": {}, "z": null})",
        R"({"": 1, " ": 2, "A": 3, "a": 4})",
    };
    for (const int size : kSizes) {
        std::string repeated = ObjectText(size);
        repeated.back() = ',';
        texts.push_back(repeated + R"("k1": "again", "last": true, "k0": {"k0": 1}})");
    }
    for (const std::string& text : texts) {
        const auto ours = KJson::Parse(text);
        ASSERT_TRUE(ours.tree) << text;
        EXPECT_EQ(ours.tree->dump(), nlohmann::ordered_json::parse(text).dump()) << text;
        ExpectEachFoundByName(*ours.tree, text);
    }
    // Built in code, a name given twice keeps its first value.
    const Json built = {{"b", 1}, {"a", 2}, {"b", 3}};
    EXPECT_EQ(built.dump(), (nlohmann::ordered_json{{"b", 1}, {"a", 2}, {"b", 3}}.dump()));
}

TEST(IndexedOrderedMap, EditsKeepTheOrderAsTheLibrarysOrderedObjectDoes) {
    for (const int size : kSizes) {
        const std::string text = ObjectText(size);
        Json ours = Json::parse(text);
        nlohmann::ordered_json theirs = nlohmann::ordered_json::parse(text);
        const auto both = [&](const char* step, auto edit) {
            edit(ours);
            edit(theirs);
            const std::string context = std::string(step) + ", " + std::to_string(size) + " members";
            EXPECT_EQ(ours.dump(), theirs.dump()) << context;
            ExpectEachFoundByName(ours, context);
        };
        both("add", [](auto& j) { j["added"] = 1; });
        both("replace", [](auto& j) { j["k1"] = "changed"; });
        both("emplace a name there", [](auto& j) { j.emplace("k3", 5); });
        both("erase by name", [](auto& j) { j.erase("k2"); });
        both("erase the first", [](auto& j) { j.erase(j.begin()); });
        both("erase the last", [](auto& j) { j.erase(std::prev(j.end())); });
        both("erase a range", [](auto& j) { j.erase(std::next(j.begin()), std::next(j.begin(), 3)); });
        both("add after erasing", [](auto& j) { j["k2"] = "back"; });
        both("update", [](auto& j) { j.update({{"k1", 0}, {"new", 2}}); });
        EXPECT_FALSE(ours.contains("added")) << size;
        EXPECT_EQ(ours["k2"], "back") << size;
    }
}

TEST(IndexedOrderedMap, CopiesAndMovesKeepTheirIndex) {
    for (const int size : kSizes) {
        const std::string context = std::to_string(size) + " members";
        Map original;
        std::vector<std::pair<std::string, int>> members;
        for (int i = size - 1; i >= 0; --i) {
            original.emplace(Name(i), i);
            members.emplace_back(Name(i), i);
        }

        Map copy = original;
        copy.erase("k0");
        copy["extra"] = -1;
        ExpectMembers(original, members, "the original of a copy, " + context);
        EXPECT_EQ(original.count("extra"), 0u) << context;

        auto edited = members;
        edited.pop_back();
        edited.emplace_back("extra", -1);
        Map moved = std::move(copy);
        ExpectMembers(moved, edited, "moved, " + context);
        EXPECT_TRUE(copy.empty()) << context;
        copy["again"] = 1;
        ExpectMembers(copy, {{"again", 1}}, "refilled after a move, " + context);

        Map assigned;
        assigned["x"] = 0;
        assigned = original;
        ExpectMembers(assigned, members, "copy-assigned, " + context);
        assigned = std::move(moved);
        ExpectMembers(assigned, edited, "move-assigned, " + context);
        EXPECT_TRUE(moved.empty()) << context;
        EXPECT_EQ(moved.find("k1"), moved.end()) << context;
    }
}

TEST(IndexedOrderedMap, AnObjectOfManyMembersFindsEachByName) {
    constexpr int kMembers = 50000;
    auto parsed = KJson::Parse(ObjectText(kMembers));
    ASSERT_TRUE(parsed.tree);
    Json& tree = *parsed.tree;
    ASSERT_EQ(tree.size(), static_cast<std::size_t>(kMembers));
    EXPECT_EQ(tree.begin().key(), "k2");
    for (int i = 0; i < kMembers; ++i)
        ASSERT_EQ(KJson::getJs(tree, Name(i), -1), i) << i;
    EXPECT_EQ(KJson::getJs(tree, " K77 ", -1), 77); // the case-insensitive match still holds
    EXPECT_EQ(KJson::getJs(tree, "k50000", -1), -1);

    for (const char* name : {"k2", "k25000", "k49999"})
        KJson::DelJs(tree, name);
    EXPECT_EQ(tree.size(), static_cast<std::size_t>(kMembers - 3));
    EXPECT_EQ(KJson::FindMember(tree, "k25000"), nullptr);
    ExpectEachFoundByName(tree, "after erasing");
    EXPECT_EQ(KJson::GetNoOverlapJsonName(&tree, "k"), "k2");
}

// Parsing an object eight times as large takes about eight times as long, not sixty-four; the
// bound leaves room for a busy machine.
TEST(IndexedOrderedMap, ParsingGrowsWithTheNumberOfMembersNoFaster) {
    const double small = ParseMs(ObjectText(5000));
    const double large = ParseMs(ObjectText(40000));
    EXPECT_LT(large, 24 * std::max(small, 1.0))
        << small << " ms for 5,000 members, " << large << " ms for 40,000";
}
