// Random damage to valid documents through the loaders and readers: every input either gives
// a tree that saves and reloads unchanged or a failure with a message, and nothing crashes.
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/shared/TempFolder.h"
#include "shared/TextCodec.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using KJson::Json;

namespace {

// Valid starting documents with nested objects and arrays, numbers at the edges of the int64,
// uint64 and double ranges, escapes, non-ASCII text, empty containers and an empty key.
const std::string kSeeds[] = {
    R"({"information": {"name": "Sea", "width": 1920, "height": "1080", "ver": "1.0"},
        "background": {"kind": "Image", "src": "Res\\bg.jpg"},
        "objects": [{"name": "label1", "x": "12.5", "visible": true, "menu": [{"title": "A", "onClick": "go"}]},
                    {"name": "img", "alpha": 0.300000011920929, "back_color": "128,128,128,255"}]})",
    R"({"actions": {"start": {"enabled": false, "commands": [{"cmd": "move", "target": "img", "duration": "0.3"}]}}})",
    R"([1, -0, 0.5e-300, 1.7976931348623157e308, 18446744073709551615, -9223372036854775808, true, false, null])",
    R"({"esc": "\u00e4\ud83d\ude00\n\t\"\\\/", "utf8": "äö€😀", "empty": {}, "none": [], "": ""})",
    R"({"a": {"b": {"c": {"d": [[[{"e": "deep"}]]]}}}})",
};

// Pieces inserted at random places: lone brackets and quotes, broken escapes, overflowing numbers,
// stray high bytes, a NUL, comment starts and number forms that JSON rejects.
const std::string kFragments[] = {
    "{",
    "}",
    "[",
    "]",
    ",",
    ":",
    "\"",
    "\\",
    "\\u",
    "\\ud800",
    "1e999",
    "-1e999",
    "123456789012345678901234567890",
    "\xC3",
    "\xFF\xFE",
    "\xED\xA0\x80",
    "\xF4\x90\x80\x80",
    std::string(1, '\0'),
    "null",
    "-",
    ".",
    "0x1F",
    "NaN",
    "\xEF\xBB\xBF",
    "\"a\":",
    "/*",
    "//",
    "\r\n",
    "tru",
    "1.",
    "+1",
    "01",
};

// Draws every choice from one mt19937 seeded in the constructor, so the same seed always yields
// the same inputs.
class Damage {
public:
    explicit Damage(std::uint32_t seed) : m_rng(seed) {}

    // Of 12 equally likely picks, 1 gives deep nesting, 1 gives random bytes and 3 give a fresh
    // valid document. The other 7 fall through to 1 to 3 edits of a seed or of a fresh document.
    std::string next() {
        switch (pick(12)) {
        case 0:
            return deepNesting();
        case 1:
            return randomBytes();
        case 2:
        case 3:
        case 4:
            return randomDocument();
        default:
            break;
        }
        std::string text = pick(2) ? kSeeds[pick(std::size(kSeeds))] : randomDocument();
        const std::size_t edits = 1 + pick(3);
        for (std::size_t i = 0; i < edits; ++i)
            edit(text);
        return text;
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng); }
    // Any index from 0 to text.size() inclusive, so inserts and truncations can also land at the
    // very end.
    std::size_t position(const std::string& text) { return pick(text.size() + 1); }

    // Each edit does one of five things: truncate the text, overwrite one byte with any value,
    // insert a fragment, erase up to 15 bytes, or copy up to 63 bytes of the text to another
    // position.
    void edit(std::string& text) {
        switch (pick(5)) {
        case 0:
            text.resize(position(text));
            break;
        case 1:
            if (!text.empty())
                text[pick(text.size())] = static_cast<char>(pick(256));
            break;
        case 2:
            text.insert(position(text), kFragments[pick(std::size(kFragments))]);
            break;
        case 3: {
            const std::size_t from = position(text);
            text.erase(from, pick(16));
            break;
        }
        default: {
            const std::size_t from = position(text);
            text.insert(position(text), text.substr(from, pick(64)));
            break;
        }
        }
    }

    std::string deepNesting() {
        // Between 400 and 4399 openers, mixing arrays and objects that await a value, with or
        // without a final 1. None is closed, so the text is never valid JSON.
        const std::size_t depth = 400 + pick(4000);
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += pick(2) ? "[" : "{\"a\":";
        return pick(2) ? text : text + "1";
    }

    // A valid document with members of every kind; "a" and "A" side by side on purpose.
    std::string randomDocument() {
        // The indent runs from -1 to 2, where -1 gives the compact one-line form. The last
        // argument is true half the time.
        const int indent = static_cast<int>(pick(4)) - 1;
        return randomValue(0).dump(indent, ' ', pick(2) == 0);
    }

    Json randomValue(int depth) {
        // Past depth 5, only the scalar kinds 0 to 5 are picked, which bounds how deep the tree
        // grows.
        const std::size_t kind = depth > 5 ? pick(6) : pick(8);
        switch (kind) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 0;
        case 2:
            // A 32-bit draw minus up to about 2^43, giving both negative and positive 64-bit
            // integers.
            return static_cast<std::int64_t>(m_rng()) - static_cast<std::int64_t>(pick(1u << 31)) * 4096;
        case 3:
            // A 32-bit integer scaled by a power of two from 2^-100 to 2^99, giving tiny fractions
            // and huge doubles.
            return std::ldexp(static_cast<double>(m_rng()), static_cast<int>(pick(200)) - 100);
        case 4:
            // Values among the top ten of the uint64 range, none of which fit int64.
            return std::numeric_limits<std::uint64_t>::max() - pick(10);
        case 5:
            return randomText();
        case 6: {
            Json array = Json::array();
            for (std::size_t i = pick(5); i > 0; --i)
                array.push_back(randomValue(depth + 1));
            return array;
        }
        default: {
            Json object = Json::object();
            for (std::size_t i = pick(6); i > 0; --i)
                object[randomText()] = randomValue(depth + 1);
            return object;
        }
        }
    }

    // Zero to three pieces, so empty keys and duplicate keys both occur. The pieces include
    // quotes, backslashes, control characters, non-ASCII bytes, and path-like "." and "[0]".
    std::string randomText() {
        static const char* const pieces[] = {
            "a", "A", "name", " ", "\"", "\\", "\n", "\u0001", "\xC3\xA4", "\xF0\x9F\x98\x80", ".", "[0]"};
        std::string text;
        for (std::size_t i = pick(4); i > 0; --i)
            text += pieces[pick(std::size(pieces))];
        return text;
    }

    std::string randomBytes() {
        std::string text(pick(200), '\0');
        for (char& c : text)
            c = static_cast<char>(pick(256));
        return text;
    }

    std::mt19937 m_rng;
};

// Reads every kind of value out of a tree, which must not fail whatever the tree holds.
void Probe(const Json& tree) {
    // The names include empty and digit-only ones, and ones that may hold objects or arrays.
    for (const char* name : {"information", "name", "a", "", "objects", "esc", "0"}) {
        (void)KJson::getJs(tree, name, "d");
        (void)KJson::getJs(tree, name, 1);
        (void)KJson::getJs(tree, name, 1.0f);
        (void)KJson::getJs(tree, name, true);
    }
    // Also includes paths with an index beyond any size, an index that overflows 64 bits, an empty
    // segment and an unclosed bracket.
    for (const char* path :
         {"information.name", "objects[1].alpha", "objects[0].menu[0].title", "a.b.c.d[0][0][0].e", "[3]",
          "objects[99999999999999999999]", "a..b", "objects[0"})
        (void)KJson::getJspRound(tree, path, "d");
}

// Takes the tree by value, so the parsed tree later compared after the round trip is not changed.
void Modify(Json tree) {
    KJson::setJs(tree, "name", "x", "");
    KJson::setJs(tree, "width", 5, 0);
    KJson::setJs(tree, "alpha", 0.5f, 1.0f);
    KJson::setJs(tree, "visible", false, true);
    KJson::DelJs(tree, "objects");
    KDic::Dictionary params;
    params.set("duration", "1");
    KJson::ActionDicToJson(tree, params);
}

// A failed parse must carry a message, and GetJsonValue on the same text must give the default. A
// good parse must survive the readers and setters, and must save and reparse to an equal tree.
void CheckText(const std::string& text) {
    const KJson::ParseResult parsed = KJson::Parse(text);
    if (!parsed.tree) {
        EXPECT_FALSE(parsed.error.empty());
        EXPECT_EQ(KJson::GetJsonValue(text, "name", "d"), "d");
        return;
    }
    Probe(*parsed.tree);
    Modify(*parsed.tree);
    (void)KJson::GetJsonValue(text, "information", "d");
    const KJson::ParseResult reread = KJson::Parse(KJson::FileText(*parsed.tree));
    ASSERT_TRUE(reread.tree) << reread.error;
    EXPECT_EQ(*reread.tree, *parsed.tree);
}

// Document::load must agree with Parse of the decoded bytes. A file that does not load must report
// Invalid with a message, refuse to save, and keep its bytes exactly as written.
void CheckFile(const std::string& file, const std::string& bytes) {
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, bytes));
    const KJson::Document document = KJson::Document::load(file);
    const KJson::ParseResult expected = KJson::Parse(TextCodec::DecodeText(bytes));
    ASSERT_EQ(document.loaded(), expected.tree.has_value());
    if (document.loaded()) {
        EXPECT_EQ(document.tree(), *expected.tree);
        return;
    }
    EXPECT_EQ(document.status(), KJson::LoadStatus::Invalid);
    EXPECT_FALSE(document.error().empty());
    EXPECT_FALSE(document.save());
    EXPECT_EQ(FileIO::ReadBytes(file), bytes);
    EXPECT_EQ(KJson::GetJsonValueFromFile(file, "information.name", "d"), "d");
}

} // namespace

TEST(KJsonFuzz, DamagedTextsParseCleanlyOrFailWithAMessage) {
    Damage damage(0x4B4A534E);
    int parsed = 0;
    for (int i = 0; i < 5000; ++i) {
        const std::string text = damage.next();
        SCOPED_TRACE(i);
        CheckText(text);
        parsed += KJson::Parse(text).tree ? 1 : 0;
        // Stops at the first failing input so one fault does not bury the log under thousands of
        // repeats.
        if (testing::Test::HasFailure())
            return;
    }
    // Both outcomes must have been exercised for the run to mean anything.
    EXPECT_GT(parsed, 50);
    EXPECT_LT(parsed, 4950);
}

TEST(KJsonFuzz, DamagedFilesLoadOrAreLeftAlone) {
    TempFolder temp;
    const std::string file = temp / "theme.json";
    Damage damage(0x46494C45);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const std::string text = damage.next();
        // Every third file begins with the UTF-8 byte-order mark, so the loader's handling of both
        // forms is covered.
        CheckFile(file, i % 3 == 0 ? std::string(TextCodec::kUtf8Bom) + text : text);
        if (testing::Test::HasFailure())
            return;
    }
}
