#include "KAES.h"

#include <gtest/gtest.h>

namespace {

TEST(KAESTest, KeyBytesAreTheDecodedBytesCutOrFilledToSixteen) {
    const struct {
        const char* keyText;
        std::string expected;
    } cases[] = {
        // The fixed key holds bytes that are not valid UTF-8; they must stay as they are.
        {"", std::string("\x42\x4e\xed\x46\x6d\xaf\x5d\xaf\x4b\xa5\x67\x38\x1e\x7e\xac\x62", 16)},
        {"Qk7tRm2vXa9LpWc4Hn6sYg==",
         std::string("\x42\x4e\xed\x46\x6d\xaf\x5d\xaf\x4b\xa5\x67\x38\x1e\x7e\xac\x62", 16)},
        {"c2hvcnQ=", std::string("short\0\0\0\0\0\0\0\0\0\0\0", 16)},
        {"MDEyMzQ1Njc4OWFiY2RlZmdoaWo=", "0123456789abcdef"},
        {"not base64!", std::string("not base64!\0\0\0\0\0", 16)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KAES::KeyBytes(c.keyText), c.expected) << c.keyText;
}

} // namespace
