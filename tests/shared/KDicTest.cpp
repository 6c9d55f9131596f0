/*
 * Checks KDic::Dictionary and the getdic overloads. The dictionary keeps keys in first-insertion
 * order and replaces a value in place when a key is set again. getdic reads a value as an int,
 * float, bool or string and falls back to the given default.
 */
#include "shared/KDic.h"

#include <gtest/gtest.h>

// Keys match exactly: "b" and "B" are distinct, and " b" finds nothing.
TEST(KDic, SetReplacesInPlaceAndKeepsEnumerationOrder) {
    KDic::Dictionary dic;
    for (const auto& [key, value] : {std::pair{"b", "1"}, {"a", "2"}, {"B", "3"}, {"b", "4"}})
        dic.set(key, value);
    const std::vector<KDic::Dictionary::Pair> expected{{"b", "4"}, {"a", "2"}, {"B", "3"}};
    EXPECT_EQ(std::vector<KDic::Dictionary::Pair>(dic.begin(), dic.end()), expected);
    ASSERT_NE(dic.find("B"), nullptr);
    EXPECT_EQ(*dic.find("B"), "3");
    EXPECT_EQ(dic.find(" b"), nullptr);
}

TEST(KDic, TypedReadsFallBackToTheDefault) {
    KDic::Dictionary dic;
    for (const auto& [key, value] : {std::pair{"size", "12.6"},
                                     {"half", "6.5"},
                                     {"alpha", "0,5"},
                                     {"word", "abc"},
                                     {"flag", "-1"},
                                     {"off", "False"},
                                     {"empty", ""}})
        dic.set(key, value);

    // Int reads round: 12.6 gives 13 but 6.5 gives 6, not 7. A float read takes "0,5" as 0.5.
    EXPECT_EQ(KDic::getdic(&dic, "size", 100), 13);
    EXPECT_EQ(KDic::getdic(&dic, "half", 100), 6);
    EXPECT_EQ(KDic::getdic(&dic, "missing", 100), 100);
    EXPECT_EQ(KDic::getdic(&dic, "word", 100), 100);
    EXPECT_EQ(KDic::getdic(&dic, "alpha", 1.0f), 0.5f);
    EXPECT_EQ(KDic::getdic(&dic, "word", 1.5f), 1.5f);
    EXPECT_EQ(KDic::getdic(&dic, "size", 0.0f), 12.6f);
    EXPECT_TRUE(KDic::getdic(&dic, "flag", false));
    EXPECT_FALSE(KDic::getdic(&dic, "off", true));
    EXPECT_TRUE(KDic::getdic(&dic, "word", true));
    EXPECT_TRUE(KDic::getdic(&dic, "empty", true));
    EXPECT_EQ(KDic::getdic(&dic, "word", "d"), "abc");
    EXPECT_EQ(KDic::getdic(&dic, "empty", "d"), "");
    EXPECT_EQ(KDic::getdic(&dic, "missing", "d"), "d");

    // getdic ignores a value stored under the empty key, and a null dictionary gives the default
    // for each type tried.
    dic.set("", "stored under an empty key");
    EXPECT_EQ(KDic::getdic(&dic, "", "d"), "d");
    EXPECT_EQ(KDic::getdic(nullptr, "size", 7), 7);
    EXPECT_EQ(KDic::getdic(nullptr, "size", std::string("d")), "d");
    EXPECT_EQ(KDic::getdic(nullptr, "size", 2.0f), 2.0f);
    EXPECT_TRUE(KDic::getdic(nullptr, "flag", true));
}
