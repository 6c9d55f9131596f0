/*
 * Pins down KJson's member, path and file helpers. Members are found by exact name first, then by
 * ignoring case and surrounding spaces. Setters replace a member in place and keep a text member
 * as text; they remove the member when the value equals the default (booleans excepted) and write
 * floats as 15-digit text. Getters read any member as text or convert it, falling back to the
 * default. Document::load decodes UTF-8 or UTF-16 and reports Missing, Invalid or Unreadable; save
 * writes a BOM, two-space indent and CRLF, and refuses after an Invalid or Unreadable load.
 */
#include "shared/KJson.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <limits>
#include <locale>

using KJson::Json;

namespace {

// Records a failure instead of aborting, and returns a null Json on error so the test can
// continue.
Json Tree(std::string_view text) {
    auto parsed = KJson::Parse(text);
    EXPECT_TRUE(parsed.tree) << text << ": " << parsed.error;
    return parsed.tree ? *parsed.tree : Json();
}

// Member names in stored order, used to check that insertion order survives edits and saves.
std::vector<std::string> Keys(const Json& node) {
    std::vector<std::string> keys;
    for (auto it = node.begin(); it != node.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

// Setting the default removes the member even after it was written. A new number is stored as a
// JSON integer, not as text.
TEST(KJson, IntegerSetterElidesTheDefaultAndAddsNumbers) {
    Json node = Tree(R"({"volume": 50, "other": 1})");
    KJson::setJs(node, "volume", 100, 100);
    EXPECT_FALSE(node.contains("volume"));
    KJson::setJs(node, "volume", 80, 100);
    ASSERT_TRUE(node["volume"].is_number_integer());
    EXPECT_EQ(node["volume"], 80);
    EXPECT_EQ(KJson::getJs(node, "volume", 100), 80);
    KJson::setJs(node, "volume", 100, 100);
    EXPECT_EQ(KJson::getJs(node, "volume", 100), 100);
    EXPECT_EQ(node, Tree(R"({"other": 1})"));
}

// A number written over a text member stays text and keeps the stored key's casing, so "Speed":"3"
// becomes "Speed":"7". A boolean replaces the text "1" with a real false, and a new member is
// appended at the end.
TEST(KJson, SettersReplaceAnExistingMemberInPlaceAndKeepItsForm) {
    Json node = Tree(R"({"a": 1, "Speed": "3", "title": "x", "loop": "1", "z": 0})");
    KJson::setJs(node, "speed", 7, 0);        // found by eq, text stays text
    KJson::setJs(node, "title", "A", "a");    // elision is case-sensitive
    KJson::setJs(node, "loop", false, false); // Booleans are always written
    KJson::setJs(node, "added", "v", "");
    EXPECT_EQ(node.dump(), R"({"a":1,"Speed":"7","title":"A","loop":false,"z":0,"added":"v"})");
    // Setting the default through any casing of the name removes the member.
    KJson::setJs(node, "title", "", "");
    KJson::setJs(node, "SPEED", 0, 0);
    EXPECT_EQ(Keys(node), (std::vector<std::string>{"a", "loop", "z", "added"}));
}

// Only when no exact match exists does " NAME " fall back to the trimmed, case-insensitive match
// "Name". DelJs uses the same lookup.
TEST(KJson, ExactNameWinsOverCaseInsensitiveMatch) {
    Json node = Tree(R"({"Name": "upper", "name": "lower"})");
    EXPECT_EQ(KJson::getJs(node, "name", ""), "lower");
    EXPECT_EQ(KJson::getJs(node, " NAME ", ""), "upper");
    KJson::DelJs(node, "name");
    EXPECT_EQ(node.dump(), R"({"Name":"upper"})");
}

// Each float is widened to double and printed with 15 significant digits, so 0.3f shows its binary
// error and 123456.7f its exact value. Reading the text back must give the same float.
TEST(KJson, FloatSetterWritesFifteenDigitsOfTheSingleAsText) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.3f, "0.300000011920929"},
        {0.25f, "0.25"},
        {1.5f, "1.5"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {1e20f, "1.00000002004088e+20"},
        {1e-5f, "9.99999974737875e-06"},
        {123456.7f, "123456.703125"},
    };
    for (const auto& c : cases) {
        Json node = Json::object();
        KJson::setJs(node, "x", c.value, 0.0f);
        ASSERT_TRUE(node["x"].is_string()) << c.text;
        EXPECT_EQ(node["x"], c.text);
        EXPECT_EQ(KJson::getJs(node, "x", 0.0f), c.value) << c.text;
    }
    // A value equal to the default removes the member even when it was stored as text.
    Json node = Tree(R"({"x": "5"})");
    KJson::setJs(node, "x", 1.0f, 1.0f);
    EXPECT_FALSE(node.contains("x"));
}

// "inf" or "nan" would read back as the default: such a value leaves the member as it was.
TEST(KJson, FloatSetterWritesNothingThatCannotReadBack) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const float value : {kInf, -kInf, std::numeric_limits<float>::quiet_NaN()}) {
        Json node = Tree(R"({"speed": "2.5"})");
        KJson::setJs(node, "speed", value, 1.0f);
        KJson::setJs(node, "added", value, 1.0f);
        KJson::setJs(node, "same", value, value);
        EXPECT_EQ(node, Tree(R"({"speed": "2.5"})")) << value;
    }
}

// Files written under any locale must read the same under every other.
TEST(KJson, FloatTextIgnoresTheProcessLocale) {
    // Installs a global locale whose decimal point is ','; the written text must still use '.'.
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // std::locale::global returns the previous locale, which is restored before the assertion so
    // the comma locale cannot leak into other tests.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    Json node = Json::object();
    KJson::setJs(node, "thickness", 1.5f, 1.0f);
    std::locale::global(saved);
    EXPECT_EQ(node["thickness"], "1.5");
}

TEST(KJson, ValuesReadAsTextAndAsTypedValues) {
    const Json node = Tree(R"({"s": " x ", "i": 80, "f": 1.5, "big": 1e20, "u": 18446744073709551615,
        "t": true, "n": null, "arr": [1, "a"], "obj": {"k": 2}, "half": "7.5", "comma": "2,5", "word": "abc",
        "one": "-1", "fnum": 0.25})");
    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"s", " x "},  {"i", "80"}, {"f", "1.5"},         {"big", "1e+20"},     {"u", "18446744073709551615"},
        {"t", "true"}, {"n", ""},   {"arr", "[1,\"a\"]"}, {"obj", "{\"k\":2}"}, {"missing", "def"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(KJson::getJs(node, c.name, "def"), c.text) << c.name;

    // Text and floats round to the nearest integer with ties to even: "7.5" gives 8 and 1.5 gives
    // 2. Non-numbers such as "abc" or true give the default.
    EXPECT_EQ(KJson::getJs(node, "half", 0), 8);
    EXPECT_EQ(KJson::getJs(node, "f", 0), 2); // ties to even
    EXPECT_EQ(KJson::getJs(node, "word", 3), 3);
    EXPECT_EQ(KJson::getJs(node, "t", 3), 3);
    EXPECT_EQ(KJson::getJs(node, "comma", 0.0f), 2.5f);
    EXPECT_EQ(KJson::getJs(node, "fnum", 0.0f), 0.25f);
    EXPECT_EQ(KJson::getJs(node, "word", 9.0f), 9.0f);
    // "-1" and true read as true. Unparseable text such as "abc" gives the default, here true.
    EXPECT_TRUE(KJson::getJs(node, "one", false));
    EXPECT_TRUE(KJson::getJs(node, "t", false));
    EXPECT_FALSE(KJson::getJs(node, "missing", false));
    EXPECT_TRUE(KJson::getJs(node, "word", true));
}

// Setters, DelJs and getters need an object and a name that is not blank. An array, an empty name
// or an all-space name leaves the tree untouched, while a null node becomes an object on the first
// set.
TEST(KJson, CallsWithoutAMemberToWorkOnDoNothing) {
    Json array = Tree("[1, 2]");
    KJson::setJs(array, "a", "x", "");
    KJson::setJs(array, "a", 1, 0);
    KJson::setJs(array, "a", true, true);
    KJson::DelJs(array, "a");
    EXPECT_EQ(array, Tree("[1, 2]"));
    EXPECT_EQ(KJson::getJs(array, "a", "d"), "d");

    Json node = Tree(R"({"": 1, " ": 2})");
    KJson::setJs(node, "", "x", "");
    KJson::setJs(node, "  ", 5, 0);
    KJson::DelJs(node, " ");
    EXPECT_EQ(node, Tree(R"({"": 1, " ": 2})"));
    EXPECT_EQ(KJson::getJs(node, "", 7), 7);

    Json empty;
    KJson::setJs(empty, "a", 2, 0);
    EXPECT_EQ(empty, Tree(R"({"a": 2})"));
}

// Paths split on '.' and '[n]', and each segment matches like a member name. A bad or out-of-range
// index, a step into a scalar or a malformed bracket gives the default, and a literal key that
// contains a dot cannot be reached by a path.
TEST(KJson, PathsWalkMembersAndArrayIndexes) {
    const Json node = Tree(R"({"info": {"name": "Sea", "size": {"w": "1919.5"}},
        "items": [{"name": "a"}, {"name": "b"}], "grid": [[1, 2], [3, 4]], "back_gradient.startColor": "x"})");
    const struct {
        const char* path;
        const char* value;
    } cases[] = {
        {"info.name", "Sea"},   {"info.size.w", "1919.5"},
        {"items[1].name", "b"}, {"grid[1][0]", "3"},
        {"Info.Name", "Sea"},   {"items[2].name", "d"},
        {"items[x]", "d"},      {"items[0", "d"},
        {"items[-1]", "d"},     {"info.name.more", "d"},
        {"info.missing", "d"},  {"", "d"},
        {"info[0]", "d"},       {"back_gradient.startColor", "d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KJson::getJsp(node, c.path, "d"), c.value) << c.path;

    // getJspRound rounds a numeric result to an integer and leaves text as it is. The default is
    // rounded too, so "2.5" becomes "2" by ties to even.
    EXPECT_EQ(KJson::getJspRound(node, "info.size.w", "0"), "1920");
    EXPECT_EQ(KJson::getJspRound(node, "info.name", "0"), "Sea");
    EXPECT_EQ(KJson::getJspRound(node, "missing", "2.5"), "2");
}

// " Target " and "ENABLED" are dropped whatever their case and spacing. The remaining parameters
// are appended in the order they were set.
TEST(KJson, ActionParametersSkipTargetAndEnabledAndKeepOrder) {
    KDic::Dictionary params;
    for (const auto& [key, value] :
         {std::pair{" Target ", "a"}, {"zoom", "2"}, {"ENABLED", "1"}, {"duration", "0.3"}, {"cmd", "other"}})
        params.set(key, value);
    Json node = Tree(R"({"cmd": "move", "target": "img1"})");
    KJson::ActionDicToJson(node, params);
    // The command word already present is not replaced by the parameter of that name.
    EXPECT_EQ(node.dump(), R"({"cmd":"move","target":"img1","zoom":"2","duration":"0.3"})");
}

// The whole text must parse as an object; trailing text or a non-object gives the default. A BOM
// is skipped, values are trimmed, numbers are reformatted (2.50 as 2.5) and dotted names are not
// followed as paths.
TEST(KJson, GetJsonValueReadsATopLevelMemberOrGivesTheDefault) {
    const struct {
        const char* text;
        const char* name;
        const char* value;
    } cases[] = {
        {R"({"a":" x "})", "a", "x"},
        {"not json", "a", "d"},
        {R"({"a":1})", "b", "d"},
        {R"({"a":{"b":1}})", "a.b", "d"},
        {R"({"a":2.50})", "a", "2.5"},
        {"[1]", "a", "d"},
        {"", "a", "d"},
        {"\xEF\xBB\xBF{\"a\":\"bom\"}", "a", "bom"},
        {R"({"a":1} trailing)", "a", "d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KJson::GetJsonValue(c.text, c.name, "d"), c.value) << c.text;
}

TEST(KJson, ParsingRefusesDeepNestingAndOverflowingNumbers) {
    // Exactly kMaxDepth nested arrays still parse; one level more, or unterminated deep input,
    // fails with a message.
    EXPECT_TRUE(KJson::Parse(std::string(KJson::kMaxDepth, '[') + std::string(KJson::kMaxDepth, ']')).tree);
    const std::string tooDeep[] = {
        std::string(100000, '['),
        std::string(100000, '[') + std::string(100000, ']'),
        std::string(KJson::kMaxDepth + 1, '[') + std::string(KJson::kMaxDepth + 1, ']'),
        std::string(50000, '{') + "\"a\":",
    };
    for (const auto& text : tooDeep) {
        const auto parsed = KJson::Parse(text);
        EXPECT_FALSE(parsed.tree);
        EXPECT_FALSE(parsed.error.empty());
    }
    // A number that overflows double is refused. A too-long integer instead becomes a double,
    // which reads as text but not as an int.
    EXPECT_FALSE(KJson::Parse(R"({"a": 1e999})").tree);
    const Json big = Tree(R"({"a": 123456789012345678901234567890})");
    EXPECT_EQ(KJson::getJs(big, "a", ""), "1.2345678901234568e+29");
    EXPECT_EQ(KJson::getJs(big, "a", 5), 5);
}

// Files are written with a BOM, two-space indent and a CR before every LF. Rereading keeps member
// order, unknown members and the unsigned type.
TEST(KJson, SavedTreesKeepOrderTypesAndUnknownMembers) {
    const char* source = R"({"zeta": 1, "alpha": {"unknown": [true, null, 2.5, "t"], "b": -3},
        "text": "äö \"q\"\n", "u": 18446744073709551615, "f": 0.1})";
    Json tree = Tree(source);
    KJson::setJs(tree["alpha"], "b", 4, 0);
    const std::string bytes = KJson::FileText(tree);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF{\r\n  \"zeta\": 1,\r\n"));
    EXPECT_TRUE(bytes.ends_with("}\r\n"));
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        EXPECT_EQ(bytes[i - 1], '\r') << i;

    const Json reread = Tree(bytes);
    EXPECT_EQ(reread, tree);
    EXPECT_EQ(Keys(reread), (std::vector<std::string>{"zeta", "alpha", "text", "u", "f"}));
    EXPECT_TRUE(reread["u"].is_number_unsigned());
    EXPECT_EQ(reread["alpha"]["b"], 4);
}

TEST(KJson, DocumentsLoadEveryEncodingAndSaveWithByteOrderMark) {
    TempFolder temp;
    const std::string file = temp / "a/theme.json";
    // The same one-member document in UTF-16 little-endian and big-endian, each with its
    // byte-order mark. The explicit length of 20 keeps the embedded NUL bytes in the string.
    const std::string utf16le("\xFF\xFE{\0\"\0n\0\"\0:\0\"\0\xE4\0\"\0}\0", 20);
    const std::string utf16be("\xFE\xFF\0{\0\"\0n\0\"\0:\0\"\0\xE4\0\"\0}", 20);
    const std::string encodings[] = {"{\"n\":\"\xC3\xA4\"}", "\xEF\xBB\xBF{\"n\":\"\xC3\xA4\"}", utf16le,
                                     utf16be};
    // Each encoding must load to the same UTF-8 text, both through Document and through
    // GetJsonValueFromFile.
    for (const auto& bytes : encodings) {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(file, bytes));
        const KJson::Document document = KJson::Document::load(file);
        ASSERT_TRUE(document.loaded()) << document.error();
        EXPECT_EQ(KJson::getJs(document.tree(), "n", ""), "\xC3\xA4");
        EXPECT_EQ(KJson::GetJsonValueFromFile(file, "n", "d"), "\xC3\xA4");
    }
    KJson::Document document = KJson::Document::load(file);
    KJson::setJs(document.tree(), "m", 2, 0);
    ASSERT_TRUE(document.save());
    // Saving re-encodes the file as UTF-8 with a BOM, whatever it held before, and places the new
    // member after the existing one.
    EXPECT_EQ(FileIO::ReadBytes(file), "\xEF\xBB\xBF{\r\n  \"n\": \"\xC3\xA4\",\r\n  \"m\": 2\r\n}\r\n");
}

// A missing file, even inside a missing folder, loads as an empty object with status Missing.
// Saving it succeeds and creates the folder.
TEST(KJson, AMissingFileStartsEmptyAndMaySave) {
    TempFolder temp;
    const std::string file = temp / "new/recent.json";
    EXPECT_EQ(KJson::GetJsonValueFromFile(file, "a", "d"), "d");
    KJson::Document document = KJson::Document::load(file);
    EXPECT_EQ(document.status(), KJson::LoadStatus::Missing);
    EXPECT_EQ(document.tree(), Json::object());
    KJson::setJs(document.tree(), "a", "1", "");
    ASSERT_TRUE(document.save());
    EXPECT_EQ(KJson::GetJsonValueFromFile(file, "a", "d"), "1");
}

TEST(KJson, ABrokenFileIsReportedAndNeverSavedOver) {
    TempFolder temp;
    const std::string broken = "\xEF\xBB\xBF{\"name\": \"Sea\", \"width\": 19";
    const std::string file = temp / "theme.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, broken));
    KJson::Document document = KJson::Document::load(file);
    EXPECT_EQ(document.status(), KJson::LoadStatus::Invalid);
    EXPECT_NE(document.error().find("parse error"), std::string::npos) << document.error();
    // Edits to a document that failed to load stay in memory only: save refuses and the file keeps
    // its bytes.
    KJson::setJs(document.tree(), "name", "Lost", "");
    EXPECT_FALSE(document.save());
    EXPECT_EQ(FileIO::ReadBytes(file), broken);
    EXPECT_EQ(KJson::GetJsonValueFromFile(file, "name", "d"), "d");

    // A folder in the file's place cannot be read; it is not written over either.
    const std::string folder = temp / "folder.json";
    ASSERT_TRUE(FileIO::CreateDirectoryTree(folder));
    const KJson::Document unreadable = KJson::Document::load(folder);
    EXPECT_EQ(unreadable.status(), KJson::LoadStatus::Unreadable);
    EXPECT_FALSE(unreadable.save());
    EXPECT_TRUE(FileIO::DirectoryExists(folder));

    // Nor is a valid file larger than the caller reads.
    const std::string large = temp / "large.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(large, R"({"name": "Sea"})"));
    // The second argument is a byte limit. The 15-byte file loads with a limit of 15 and is
    // refused at 14, with its size named in the error and the tree left empty.
    EXPECT_TRUE(KJson::Document::load(large, 15).loaded());
    KJson::Document tooLarge = KJson::Document::load(large, 14);
    EXPECT_EQ(tooLarge.status(), KJson::LoadStatus::Unreadable);
    EXPECT_NE(tooLarge.error().find("15 bytes"), std::string::npos) << tooLarge.error();
    EXPECT_EQ(tooLarge.tree(), Json::object());
    EXPECT_FALSE(tooLarge.save());
    EXPECT_EQ(FileIO::ReadBytes(large), R"({"name": "Sea"})");
}

// The lowest number from 1 upward not already taken is appended to the base, with names compared
// the way FindMember compares them. A null tree, or one without members, returns the base
// unchanged.
TEST(KJson, NoOverlapJsonNameTakesTheFirstFreeNumber) {
    const struct {
        const char* tree;
        const char* base;
        const char* expected;
    } cases[] = {
        {R"({"text1": 1, "text2": 2})", "text", "text3"},
        {R"({})", "particle", "particle1"},
        {R"({"particle2": {}})", "particle", "particle1"}, // a freed number is taken again
        {R"({"Particle1": {}})", "particle", "particle2"}, // names match as FindMember finds them
        {R"({" particle1 ": {}, "PARTICLE2": {}})", "particle", "particle3"},
        {R"({"other": 1})", "", "1"},
        {R"([1, 2])", "text", "text"}, // no members at all
    };
    for (const auto& c : cases) {
        const Json tree = Tree(c.tree);
        EXPECT_EQ(KJson::GetNoOverlapJsonName(&tree, c.base), c.expected) << c.tree;
    }
    EXPECT_EQ(KJson::GetNoOverlapJsonName(nullptr, "text"), "text");
}
