/*
 * Checks the kStrings helpers against expected values: ASCII and locale-aware comparison,
 * tokenising and splitting, saving and loading text in each TextEncoding, and placeholder
 * expansion against the KPath folder globals. Further tests cover number parsing and formatting,
 * size and unit texts, and number and calendar words. The placeholder fixture gives eight KPath
 * globals distinct folders and restores them afterwards. The number texts are also computed under
 * a decimal-comma locale, and a final loop feeds random texts through the parsers to check that
 * their contracts hold.
 */
#include "shared/kStrings.h"

#include "tests/shared/CommaDecimalLocale.h"
#include "shared/FileIO.h"
#include "shared/KPath.h"
#include "tests/shared/TempFolder.h"
#include "shared/TextCase.h"
#include "shared/TextCodec.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <locale>
#include <random>

using namespace kStrings;

namespace {

// UTF-8 literals as std::string, independent of the compiler's execution character set.
std::string U8(const char8_t* text) {
    // char8_t and char have the same size, so the cast reads the UTF-8 bytes unchanged up to the
    // terminating zero.
    return reinterpret_cast<const char*>(text);
}

// Callers pass a string_view with an explicit length, so the zero bytes inside UTF-16 data
// survive.
std::string Bytes(std::string_view text) {
    return std::string(text);
}

} // namespace

// --- Comparison

TEST(kStrings, EqTrimsAndLowersOnlyAsciiLetters) {
    // eq trims whitespace and control characters at both ends and folds only A to Z, so inner runs
    // of spaces still differ and an empty text equals a blank one.
    struct Case {
        std::string a, b;
        bool equal;
    } cases[] = {
        {" Desktop ", "desktop", true},
        {"\t\r\nLOADTHEME\x01", "loadtheme", true},
        {U8(u8"\u00C4"), U8(u8"\u00E4"), false}, // A with diaeresis: outside A-Z
        {"a b", "a  b", false},
        {"", " \t", true},
        {"abc", "abd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eq(c.a, c.b), c.equal) << c.a << " | " << c.b;
}

TEST(kStrings, SameBeginStrUsesLocaleCaseAndTrims) {
    // Unlike eq, these prefix tests also fold non-ASCII letters and trim before comparing; an
    // empty prefix matches anything and a prefix longer than the text never matches. All three
    // names must agree on each case.
    struct Case {
        std::string text, prefix;
        bool same;
    } cases[] = {
        {U8(u8"\u00C4pfel"), U8(u8"\u00E4P"), true},
        {" Themes\\A", "THEMES", true},
        {"abc", "", true},
        {"ab", "abc", false},
        {"abc", "b", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameBeginStr(c.text, c.prefix), c.same) << c.text << " | " << c.prefix;
        EXPECT_EQ(eqStart(c.text, c.prefix), c.same);
        EXPECT_EQ(eqBegin(c.text, c.prefix), c.same);
    }
}

TEST(kStrings, InSameFolderIsAPlainAsciiPrefixTest) {
    // Folding covers ASCII only and nothing is trimmed, so the second text need only start with
    // the first: "C:\AB\x" counts as inside "C:\A".
    EXPECT_TRUE(InSameFolder("C:\\A", "c:\\a\\x.png"));
    EXPECT_TRUE(InSameFolder("C:\\A", "C:\\AB\\x"));    // no delimiter test
    EXPECT_FALSE(InSameFolder("C:\\A\\", " C:\\A\\x")); // nothing trimmed
    EXPECT_FALSE(InSameFolder(U8(u8"C:\\\u00C4"), U8(u8"C:\\\u00E4\\x")));
    EXPECT_FALSE(InSameFolder("C:\\Themes\\Sea", "C:\\Themes"));
}

// --- Tokens and small edits

TEST(kStrings, StrTokenCutsAtTheFirstSeparator) {
    // StrToken returns the text before the first separator and leaves what follows it in text;
    // without a match it returns the whole text and empties it. trimBoth trims both token and
    // rest. A longer separator is matched whole, so "a::b::c" is cut only at its first "::".
    struct Case {
        std::string text, separator;
        bool trimBoth;
        std::string token, rest;
    } cases[] = {
        {"loadtheme:C:\\t|1", ":", false, "loadtheme", "C:\\t|1"},
        {"abc", "|", false, "abc", ""},
        {" a : b ", ":", false, " a ", " b "},
        {" a : b ", ":", true, "a", "b"},
        {"a::b::c", "::", false, "a", "b::c"},
        {":x", ":", false, "", "x"},
        {"abc", "", false, "abc", ""}, // an empty separator never matches, so loops end
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(StrToken(text, c.separator, c.trimBoth), c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
    EXPECT_EQ(StrTokenAfter("a:b:c", ":"), "b:c");
    EXPECT_EQ(StrTokenAfter("abc", ":"), "");
    EXPECT_EQ(StrTokenAfter("abc", ""), "");
}

TEST(kStrings, StrTokenLoopVisitsEveryItem) {
    std::string text = "1|Sea|C:\\T";
    std::vector<std::string> tokens;
    // The loop ends because taking the last token empties the text.
    while (!text.empty())
        tokens.push_back(StrToken(text, "|", true));
    EXPECT_EQ(tokens, (std::vector<std::string>{"1", "Sea", "C:\\T"}));
}

TEST(kStrings, SplitStrKeepsInnerEmptyItemsAndDropsABlankTail) {
    // splitStr replaces the list, so "stale" must be gone after each call. Inner empty items are
    // kept, but a last item that is empty or only spaces is dropped: "a;  " gives just "a". An
    // empty separator, or one of spaces, gives an empty list.
    struct Case {
        std::string text, separator;
        std::vector<std::string> items;
    } cases[] = {
        {"a b", " ", {}}, // a separator of spaces never splits
        {"x;;y;", ";", {"x", "", "y"}},
        {"a,b,", ",", {"a", "b"}},
        {"a, b ,c", ",", {"a", " b ", "c"}},
        {"a;  ", ";", {"a"}},
        {"a<>b", "<>", {"a", "b"}},
        {"", ",", {}},
        {"abc", "", {}},
        {"abc", ",", {"abc"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list = {"stale"};
        EXPECT_TRUE(splitStr(c.text, c.separator, list));
        EXPECT_EQ(list, c.items) << c.text;
    }
}

TEST(kStrings, SmallTextEdits) {
    std::string memo;
    // AddStrLine puts CRLF only between lines, so the first addition adds no leading break.
    AddStrLine(memo, "a");
    AddStrLine(memo, "b");
    EXPECT_EQ(memo, "a\r\nb");
    EXPECT_EQ(getUnSplitedMemo("a|b||c", "|"), "a\r\nb\r\n\r\nc");
    // The separator is matched with case, so "<BR>" stays while "<br>" becomes a CRLF.
    EXPECT_EQ(getUnSplitedMemo("a<br>b<BR>c", "<br>"), "a\r\nb<BR>c");
    EXPECT_EQ(getUnSplitedMemo("abc", ""), "abc");
    EXPECT_EQ(QuoteStrWith("C:\\a b", "\""), "\"C:\\a b\"");
    EXPECT_EQ(AdjustSlash("C:\\a\\b"), "C:/a/b");
    EXPECT_EQ(UpperFirstWord(U8(u8"\u00E4BC"), true), U8(u8"\u00C4bc"));
    EXPECT_EQ(UpperFirstWord("hELLO", false), "HELLO");
    EXPECT_EQ(UpperFirstWord("", true), "");
    EXPECT_EQ(UpperFirstChar(U8(u8"\u00E4bC")), U8(u8"\u00C4bC"));
    EXPECT_EQ(UpperFirstChar(""), "");
    EXPECT_EQ(RepeatStr("ab", 3), "ababab");
    EXPECT_EQ(RepeatStr("0", 0), "0"); // below 1 counts as 1
    EXPECT_EQ(RepeatStr("0", -5), "0");
    EXPECT_EQ(RepeatStr("", 4), "");
}

TEST(kStrings, UplevelPaths) {
    // A drive root keeps its backslash, a UNC file's folder is its share, and a bare file name has
    // no folder; the folder form gives the same parent with or without a trailing backslash.
    struct Case {
        std::string path, folder;
    } files[] = {
        {"C:\\a\\b.txt", "C:\\a"},
        {"C:\\a.txt", "C:\\"},
        {"a.txt", ""},
        {"\\\\srv\\share\\f.txt", "\\\\srv\\share"},
    };
    for (const auto& c : files)
        EXPECT_EQ(GetUplevelPath(c.path), c.folder) << c.path;
    EXPECT_EQ(GetUplevelPathFromFolder("C:\\Themes\\A\\"), "C:\\Themes");
    EXPECT_EQ(GetUplevelPathFromFolder("C:\\Themes\\A"), "C:\\Themes");
}

// --- Files and streams

TEST(kStrings, SavedTextHasMarkAndCrLfAfterEveryLine) {
    TempFolder temp;
    // Each encoding writes its byte-order mark, except Ansi which writes none, and every line, the
    // last included, ends in CRLF; a UTF-16 case is 14 bytes, a 2-byte mark and six 2-byte units.
    // Loading drops the final break again.
    struct Case {
        TextEncoding encoding;
        std::string bytes;
    } cases[] = {
        {TextEncoding::Utf8, "\xEF\xBB\xBF"
                             "a\r\nb\r\n"},
        {TextEncoding::Utf16LE, Bytes(std::string_view("\xFF\xFE"
                                                       "a\0\r\0\n\0b\0\r\0\n\0",
                                                       14))},
        {TextEncoding::Utf16BE, Bytes(std::string_view("\xFE\xFF\0a\0\r\0\n\0b\0\r\0\n", 14))},
        {TextEncoding::Ansi, "a\r\nb\r\n"},
    };
    for (const auto& c : cases) {
        const std::string file = temp / "sub/dir/out.txt"; // the folder tree is created
        saveTextToFileEncode(file, "a\nb", c.encoding);
        EXPECT_EQ(FileIO::ReadBytes(file), c.bytes) << static_cast<int>(c.encoding);
        EXPECT_EQ(LoadFileText(file), "a\r\nb");
    }
}

TEST(kStrings, SaveTurnsEveryLineBreakIntoCrLf) {
    TempFolder temp;
    const std::string file = temp / "t.txt";
    // A lone CR, a lone LF and a CRLF each become one CRLF, and a text already ending in a break
    // gets no extra one: "a\n\n" is "a" plus one empty line. Empty text writes only the mark.
    struct Case {
        std::string text, body;
    } cases[] = {
        {"a\rb\r\nc\nd", "a\r\nb\r\nc\r\nd\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\n\n", "a\r\n\r\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        saveTextToFileEncode(file, c.text, TextEncoding::Utf8);
        EXPECT_EQ(FileIO::ReadBytes(file), "\xEF\xBB\xBF" + c.body) << c.text;
    }
}

TEST(kStrings, LoadFileTextDecodesTrimsAndNormalisesLineBreaks) {
    TempFolder temp;
    // Loading detects the mark, trims spaces and trailing blank lines and turns every break into
    // CRLF. Bytes with no mark that are not valid UTF-8 are read in the ANSI code page, and a
    // missing file gives an empty text.
    struct Case {
        std::string bytes, text;
    } cases[] = {
        {"\xEF\xBB\xBF  x\ny\rz \r\n\r\n", "x\r\ny\r\nz"},
        {Bytes(std::string_view("\xFF\xFEh\0\xE9\0\n\0", 8)), U8(u8"h\u00E9")},
        {Bytes(std::string_view("\xFE\xFF\0h\0\n\0i", 8)), "h\r\ni"},
        {"caf\xE9", U8(u8"caf\u00E9")}, // no mark, not UTF-8: the ANSI code page
        {U8(u8"\u4E2D\u6587"), U8(u8"\u4E2D\u6587")},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string file = temp / "in.txt";
        ASSERT_TRUE(FileIO::WriteBytesAtomic(file, c.bytes));
        EXPECT_EQ(LoadFileText(file), c.text) << c.bytes;
    }
    EXPECT_EQ(LoadFileText(temp / "missing.txt"), "");
}

TEST(kStrings, Utf16RoundTripKeepsNonAsciiText) {
    TempFolder temp;
    const std::string file = temp / "u.txt";
    // One character lies outside the Basic Multilingual Plane, so the UTF-16 paths must write and
    // read a surrogate pair.
    const std::string text = U8(u8"\u4E2D\u6587 \U0001F600\r\n\u00E4");
    for (const auto encoding : {TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Utf8}) {
        saveTextToFileEncode(file, text, encoding);
        EXPECT_EQ(LoadFileText(file), text);
    }
}

TEST(kStrings, StreamToStrSkipsOnlyTheGivenEncodingsMark) {
    // A mark is removed only when it belongs to the named encoding, so under Ansi the UTF-8 mark
    // stays as three characters. UTF-16 reads the same with or without its mark, and invalid UTF-8
    // falls back to the ANSI code page. Called with no encoding, as below, the UTF-8 mark is
    // dropped.
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        std::string text;
    } cases[] = {
        {"\xEF\xBB\xBFh\xC3\xA9", TextEncoding::Utf8, U8(u8"h\u00E9")},
        {"h\xC3\xA9", TextEncoding::Utf8, U8(u8"h\u00E9")},
        {"h\xE9", TextEncoding::Utf8, U8(u8"h\u00E9")}, // not UTF-8: the ANSI code page
        {Bytes(std::string_view("\xFF\xFEh\0", 4)), TextEncoding::Utf16LE, "h"},
        {Bytes(std::string_view("h\0i\0", 4)), TextEncoding::Utf16LE, "hi"},
        {Bytes(std::string_view("\xFE\xFF\0h", 4)), TextEncoding::Utf16BE, "h"},
        {"\xEF\xBB\xBFx", TextEncoding::Ansi, U8(u8"\u00EF\u00BB\u00BFx")},
        {"", TextEncoding::Utf8, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StreamToStr(c.bytes, c.encoding), c.text) << c.bytes;
    EXPECT_EQ(StreamToStr("\xEF\xBB\xBF"
                          "abc"),
              "abc");
}

// --- Placeholders

class kStringsPlaceholders : public ::testing::Test {
protected:
    void SetUp() override {
        // Each global gets a folder holding its index, "C:\F0\" to "C:\F7\", so a name mapped to
        // the wrong global fails; the old values are saved first so TearDown can restore them for
        // later tests.
        for (std::size_t i = 0; i < std::size(m_globals); ++i) {
            m_saved[i] = *m_globals[i];
            *m_globals[i] = "C:\\F" + std::to_string(i) + "\\";
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(m_globals); ++i)
            *m_globals[i] = m_saved[i];
    }

    // The order must match the names array of EveryNameExpandsToItsFolder, which pairs them by
    // index.
    std::string* const m_globals[8] = {&KPath::DesktopPath, &KPath::TempPath,      &KPath::ProgramFilesPath,
                                       &KPath::MyMusicPath, &KPath::MyPicturePath, &KPath::MyDocumentPath,
                                       &KPath::SystemPath,  &KPath::curRootPath};
    std::string m_saved[8];
};

TEST_F(kStringsPlaceholders, EveryNameExpandsToItsFolder) {
    const char* names[8] = {"desktop", "Temp",     "ProgramFiles", "Music",
                            "Picture", "Document", "System",       "themePath"};
    for (std::size_t i = 0; i < 8; ++i) {
        // Names match without case after trimming; an unknown name comes back trimmed but
        // otherwise unchanged.
        EXPECT_EQ(DoParseXConstString(names[i]), *m_globals[i]) << names[i];
        EXPECT_EQ(DoParseXConstString(std::string(" ") + TextCase::AsciiLower(names[i]) + "\t"),
                  *m_globals[i]);
    }
    EXPECT_EQ(DoParseXConstString(" foo "), "foo");
}

TEST_F(kStringsPlaceholders, ParseAllExpandsEveryPlaceholderLeftToRight) {
    const std::string& desktop = KPath::DesktopPath;
    const std::string& temp = KPath::TempPath;
    // A placeholder runs from "#[" to the first "]" with its name trimmed, so "#[a]]" leaves the
    // second "]" as text and "#[]" expands to nothing. A "#[" with no closing "]" stays literal,
    // alone or after an expanded placeholder.
    struct Case {
        std::string text, expanded;
    } cases[] = {
        {"#[desktop]wall\\a.png", desktop + "wall\\a.png"},
        {"#[ Temp ]log.txt", temp + "log.txt"},
        {"#[foo]bar", "foobar"},
        {"a#[desktop", "a#[desktop"},
        {"#[Temp]#[DESKTOP]x", temp + desktop + "x"},
        {"#[Temp]a#[desktop", temp + "a#[desktop"},
        {"#[a]]", "a]"},
        {"#[]x", "x"},
        {"no placeholder", "no placeholder"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseAllXConstString(c.text), c.expanded) << c.text;
}

TEST_F(kStringsPlaceholders, EmptyThemeRootExpandsToNothing) {
    // An empty folder value removes the placeholder and leaves no separator.
    KPath::curRootPath.clear();
    EXPECT_EQ(ParseAllXConstString("#[themePath]bg.jpg"), "bg.jpg");
}

// A folder value that itself holds a placeholder used to be expanded again and again, for ever.
TEST_F(kStringsPlaceholders, ExpandedFolderIsNotExpandedAgain) {
    // Scanning resumes after each inserted value, so placeholders inside a folder value stay
    // literal and only those of the input expand.
    KPath::curRootPath = "C:\\#[themePath]\\";
    KPath::TempPath = "C:\\#[Temp]#[desktop]\\";
    EXPECT_EQ(ParseAllXConstString("#[themePath]a.png"), "C:\\#[themePath]\\a.png");
    EXPECT_EQ(ParseAllXConstString("#[themePath]#[Temp]#[desktop]"),
              "C:\\#[themePath]\\C:\\#[Temp]#[desktop]\\" + KPath::DesktopPath);
}

// --- Numbers and Booleans

TEST(kStrings, KstrtointRoundsDecimalTextsTiesToEven) {
    // Decimals round half to even: 7.5 gives 8, 6.5 gives 6, -2.5 gives -2 and ".5" gives 0, with
    // a comma read as the point. Junk, hexadecimal, two signs, a space after the sign or a second
    // point return def. Values that round past int range return def, but 2147483647.4 rounds down
    // to INT_MAX and is kept.
    struct Case {
        std::string text;
        int def, value;
    } cases[] = {
        {"7.5", 0, 8},
        {"6.5", 0, 6},
        {"2.6", 0, 3},
        {"-2.5", 0, -2},
        {" 12 ", 0, 12},
        {"abc", 3, 3},
        {"", 3, 3},
        {"+4", 0, 4},
        {"-0", 1, 0},
        {"7,5", 0, 8},
        {".5", 1, 0},
        {"1.2.3", 5, 5},
        {"12abc", 5, 5},
        {"1e3", 5, 5},
        {"0x10", 5, 5},
        {"--1", 5, 5},
        {"+-1", 5, 5},
        {"- 1", 5, 5},
        {"2147483647", 0, INT_MAX},
        {"2147483648", 5, 5},
        {"-2147483648", 0, INT_MIN},
        {"2147483647.4", 0, INT_MAX},
        {"9999999999.5", 5, 5},
        {"1.5e2", 0, 150},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kstrtoint(c.text, c.def), c.value) << c.text;
}

TEST(kStrings, KstrtofloatReadsPointOrLoneComma) {
    // A lone comma is read as the point, but a comma beside a point, two commas or an inner space
    // return def, as do inf, nan and values past float range such as 1e39.
    struct Case {
        std::string text;
        float def, value;
    } cases[] = {
        {"1.5", 0, 1.5f}, {"1,5", 0, 1.5f}, {" -0.25 ", 0, -0.25f}, {"0.3", 0, 0.3f}, {"1e3", 0, 1000.0f},
        {"5.", 0, 5.0f},  {".5", 0, 0.5f},  {"1,5,2", 7, 7},        {"1.5,2", 7, 7},  {"1 000", 7, 7},
        {"abc", 7, 7},    {"inf", 7, 7},    {"nan", 7, 7},          {"", 7, 7},       {"1e39", 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kstrtofloat(c.text, c.def), c.value) << c.text;
}

TEST(kStrings, KfloattostrFollowsTheDecimalsPattern) {
    // Each "0" in the pattern is a digit always shown and each "#" one shown only when not zero;
    // wholeAsInteger drops decimals only for whole values, so 3.5 still gives "3.50". Rounding is
    // half to even on the float's exact value: 0.125 gives "0.12" and 0.375 gives "0.38". A
    // negative value that rounds to zero loses its sign.
    struct Case {
        float value;
        std::string decimals;
        bool wholeAsInteger;
        std::string text;
    } cases[] = {
        {2, "00", true, "2"},          {2, "00", false, "2.00"},    {3.5f, "00", true, "3.50"},
        {1.5f, "0", false, "1.5"},     {0.3f, "00", false, "0.30"}, {0.125f, "00", false, "0.12"},
        {0.375f, "00", false, "0.38"}, {2.25f, "0", false, "2.2"},  {-0.001f, "00", false, "0.00"},
        {2.5f, "#", false, "2.5"},     {2, "##", false, "2"},       {2.1f, "0#", false, "2.1"},
        {2.25f, "0#", false, "2.25"},  {-3, "0", true, "-3"},       {1e10f, "0", true, "10000000000"},
        {-0.0f, "0", true, "0"},       {1.96f, "0", false, "2.0"},  {7, "", false, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfloattostr(c.value, c.decimals, c.wholeAsInteger), c.text) << c.value << " " << c.decimals;
}

TEST(kStrings, FloatToFixedStrShowsDecimalsOrTruncates) {
    // A negative digit count acts as 0, and infinity or NaN gives an empty text; -0.5 rounds half
    // to even to 0 and prints with no sign.
    const struct {
        float value;
        int decimals;
        bool wholeAsInteger;
        const char* text;
    } cases[] = {
        {2.5f, 2, true, "2.50"},      {2, 2, true, "2"},
        {2, 2, false, "2.00"},        {2.7f, 0, false, "2"},
        {-2.7f, 0, true, "-2"},       {-0.5f, 0, false, "0"},
        {0.125f, 1, false, "0.1"},  // ties to even
        {1.005f, 2, false, "1.00"}, // the float lies below 1.005
        {33.333f, 3, true, "33.333"}, {1e9f, 2, true, "1000000000"},
        {7.25f, -1, false, "7"},      {std::numeric_limits<float>::infinity(), 2, false, ""},
        {std::nanf(""), 0, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToFixedStr(c.value, c.decimals, c.wholeAsInteger), c.text)
            << c.value << " " << c.decimals;
}

// Files written under any locale must read the same under every other: nothing may go through the
// C library's or the streams' number formatting, which follow the locale.
TEST(kStrings, NumberTextsIgnoreTheProcessLocale) {
    struct Results {
        std::string written, fixed, rounded, size, fahrenheit, rect;
        float read = 0, readComma = 0;
        int whole = 0;
        bool half = false;
        kit::RectF rectRead;
    };
    // Every text is produced inside the scope of the comma locale and checked only after it is
    // restored.
    const auto compute = [] {
        Results r;
        r.written = kfloattostr(1.5f, "00", false);
        r.fixed = FloatToFixedStr(0.75f, 2, true);
        r.rounded = roundStr("3.5");
        r.size = GetFineSizeWithUnit(std::int64_t{1610612736}, "0");
        r.fahrenheit = ConventToFTxt("20.5");
        r.rect = KRectFToStr({0.5f, 1.5f, 2147483647.0f, -2.5f});
        r.read = kstrtofloat("2.25", 0);
        r.readComma = kstrtofloat("2,25", 0);
        r.whole = kstrtoint("7.5", 0);
        r.half = kstrtobool("0.5", false);
        r.rectRead = kstrtoRectF("10.6,2.5,3,4");
        return r;
    };
    Results results;
    std::string cName;
    {
        // The locale stays switched while comma lives; cName is empty when only the C++ locale
        // could be switched.
        const CommaDecimalLocale comma;
        cName = comma.cName();
        results = compute();
    }
    EXPECT_EQ(results.written, "1.50");
    EXPECT_EQ(results.fixed, "0.75");
    EXPECT_EQ(results.rounded, "4");
    EXPECT_EQ(results.size, "1.5G");
    EXPECT_EQ(results.fahrenheit, "69");
    // Corners round half to even: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2. The float nearest
    // 2147483647 is 2147483648, which must print in full.
    EXPECT_EQ(results.rect, "0,2,2147483648,-2");
    EXPECT_EQ(results.read, 2.25f);
    EXPECT_EQ(results.readComma, 2.25f);
    EXPECT_EQ(results.whole, 8);
    EXPECT_TRUE(results.half);
    EXPECT_EQ(results.rectRead, (kit::RectF{11, 2, 3, 4}));
    EXPECT_EQ(kinttostr(-1234567), "-1234567");
    // The skip comes after the checks, so the C++ locale half still counts on machines with no C
    // library comma locale.
    if (cName.empty())
        GTEST_SKIP() << "only the C++ locale was switched: this machine's C library has no locale with a "
                        "decimal comma (tools/setup generates de_DE.UTF-8)";
}

TEST(kStrings, KstrtoboolWordsNumbersAndDefault) {
    // Any number not equal to zero is true, with a point or a comma; "true" and "false" match
    // without case after trimming, while other words such as "yes" and empty text give def.
    // kbooltostr writes "1" and "0".
    struct Case {
        std::string text;
        bool def, value;
    } cases[] = {
        {"-1", false, true},   {"1", false, true},       {"2", false, true},   {"0.5", false, true},
        {"0,5", false, true},  {"0", true, false},       {"0.0", true, false}, {"-0", true, false},
        {"TRUE", false, true}, {" False ", true, false}, {"yes", true, true},  {"yes", false, false},
        {"", true, true},      {" \t", false, false},    {"nan", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kstrtobool(c.text, c.def), c.value) << c.text << " " << c.def;
    EXPECT_EQ(kbooltostr(true), "1");
    EXPECT_EQ(kbooltostr(false), "0");
}

TEST(kStrings, RoundStrOfValuesAndTexts) {
    // Values round half to even, -0.4 gives "0" with no sign, and 1e300 or NaN give an empty text.
    // Texts holding a number are trimmed and rounded; the others, and "1e300", come back trimmed
    // and cut at their point, so "x." gives "x".
    struct ValueCase {
        double value;
        std::string text;
    } values[] = {
        {2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {-0.4, "0"}, {2.51, "3"}, {1e300, ""}, {NAN, ""},
    };
    for (const auto& c : values)
        EXPECT_EQ(roundStr(c.value), c.text) << c.value;

    struct TextRoundCase {
        std::string text, rounded;
    } texts[] = {
        {"3.5", "4"}, {".4", "0"},    {"5.", "5"}, {" 2.5 ", "2"},     {"1,5", "2"}, {"", ""},
        {".", ""},    {"abc", "abc"}, {"x.", "x"}, {"1e300", "1e300"}, {"-7", "-7"}, {" 12 ", "12"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(roundStr(std::string_view(c.text)), c.rounded) << c.text;
}

// --- Sizes and unit conversions

TEST(kStrings, SizeTextsPickTheirUnit) {
    // Below 1G sizes show in M, above in G, with decimals dropped for whole values: 1072693248
    // bytes is exactly 1023M, so "00" still gives "1023M". Both overloads must agree. In megabytes
    // 1048576 stays "1024G" while 2097152 becomes "2T".
    struct Case {
        std::int64_t bytes;
        std::string decimals, text;
    } bytes[] = {
        {1073741824, "0", "1G"}, {1610612736, "0", "1.5G"},   {524288, "0", "0.5M"},
        {0, "0", "0M"},          {1072693248, "00", "1023M"}, {1099511627776, "0", "1024G"},
    };
    for (const auto& c : bytes) {
        EXPECT_EQ(GetFineSizeWithUnit(c.bytes, c.decimals), c.text) << c.bytes;
        EXPECT_EQ(GetFineSizeWithUnit(static_cast<float>(c.bytes), c.decimals), c.text) << c.bytes;
    }

    struct MegaCase {
        float megabytes;
        std::string decimals, text;
    } megas[] = {
        {1048576, "0", "1024G"}, {2097152, "0", "2T"},      {512, "00", "512M"},
        {1536, "00", "1.50G"},   {1023.5f, "0", "1023.5M"}, {1024, "0", "1G"},
    };
    for (const auto& c : megas)
        EXPECT_EQ(GetFineSizeWithUnitM(c.megabytes, c.decimals), c.text) << c.megabytes;
}

TEST(kStrings, WeatherUnitConversions) {
    // Celsius becomes C × 9 / 5 + 32, rounded: 23.5 gives 74.3 and so "74". "--" passes through,
    // "abc" counts as 0 and gives "32", while empty text and "1e300" give "0". Wind scales by
    // about 0.62: 10 gives 6 and 9.6 gives 6.
    struct Case {
        std::string in, out;
    } fahrenheit[] = {
        {"--", "--"},   {"20", "68"},   {"", "0"},      {"abc", "32"},
        {"-40", "-40"}, {"23.5", "74"}, {"23,5", "74"}, {"1e300", "0"},
    };
    for (const auto& c : fahrenheit)
        EXPECT_EQ(ConventToFTxt(c.in), c.out) << c.in;

    struct WindCase {
        std::string in, out;
    } wind[] = {{"10", "6"}, {"100", "62"}, {"abc", "0"}, {"", "0"}, {"9.6", "6"}};
    for (const auto& c : wind)
        EXPECT_EQ(ConventWindSpeedToEnUnit(c.in), c.out) << c.in;
}

// --- Words

TEST(kStrings, EnglishNumberWords) {
    // Only 0 to 99 have words; negatives give an empty text and 100 its digits.
    struct Case {
        int n;
        std::string words;
    } cases[] = {
        {0, "Zero"},        {13, "Thirteen"},   {19, "Nineteen"},    {20, "Twenty"}, {40, "Forty"},
        {45, "Forty-Five"}, {59, "Fifty-Nine"}, {99, "Ninety-Nine"}, {-1, ""},       {100, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumbToEn(c.n), c.words) << c.n;
}

TEST(kStrings, ChineseNumerals) {
    struct Case {
        std::size_t index;
        std::string numeral;
    } table[] = {
        {0, U8(u8"\u96F6")},
        {1, U8(u8"\u4E00")},
        {10, U8(u8"\u5341")},
        {11, U8(u8"\u5341\u4E00")},
        {20, U8(u8"\u4E8C\u5341")},
        {21, U8(u8"\u4E8C\u5341\u4E00")},
        {99, U8(u8"\u4E5D\u5341\u4E5D")},
        {100, U8(u8"\u4E00\u767E")},
    };
    for (const auto& c : table)
        EXPECT_EQ(CnString100[c.index], c.numeral) << c.index;

    // Values beyond the numeral table, -120 and 105, come out as digits, and so must INT_MIN,
    // whose magnitude has no int.
    struct TempCase {
        int n;
        std::string text;
    } temps[] = {
        {-12, U8(u8"\u96F6\u4E0B\u5341\u4E8C")},
        {-5, U8(u8"\u96F6\u4E0B\u4E94")},
        {23, U8(u8"\u4E8C\u5341\u4E09")},
        {0, U8(u8"\u96F6")},
        {100, U8(u8"\u4E00\u767E")},
        {105, "105"},
        {-120, "-120"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& c : temps)
        EXPECT_EQ(NumbToTemp(c.n), c.text) << c.n;
}

TEST(kStrings, MonthAndWeekdayNames) {
    // Month texts are trimmed and "abc" counts as January, while 0 and 13 give empty text;
    // weekdays run from 1 for Sunday to 7 for Saturday.
    EXPECT_EQ(TransMonthEnShort("9"), "Sept");
    EXPECT_EQ(TransMonthEn("12"), "December");
    EXPECT_EQ(TransMonthEn(" 1 "), "January");
    EXPECT_EQ(TransMonthEn("abc"), "January");
    EXPECT_EQ(TransMonthEn("13"), "");
    EXPECT_EQ(TransMonthEnShort("0"), "");
    EXPECT_EQ(TransWeekEnShort2(3), "Tues");
    EXPECT_EQ(TransWeekEnShort2(5), "Thur");
    EXPECT_EQ(TransWeekEn(1), "Sunday");
    EXPECT_EQ(TransWeekEn(7), "Saturday");
    EXPECT_EQ(TransWeekEn(8), "");
    EXPECT_EQ(TransWeekEn(0), "");
}

// --- Robustness: random texts through every parser must neither crash nor break their contracts.

TEST(kStrings, RandomTextsThroughTheParsers) {
    std::mt19937 random(20240611);
    // The alphabet mixes brackets, number characters, separators, breaks, mark bytes and bytes
    // that are invalid UTF-8, and a quarter of the characters are any byte; the fixed seed keeps
    // each run the same.
    const std::string_view alphabet = "#[]]., 0123456789-+eE:|;\r\n\t\\\xEF\xBB\xBF\xFF\xFE\xE9\x80";
    const auto randomText = [&] {
        std::string text(random() % 40, '\0');
        for (char& c : text)
            c = random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        return text;
    };
    for (int i = 0; i < 4000; ++i) {
        const std::string text = randomText();
        // The separator is up to two characters and may be empty.
        const std::string separator = randomText().substr(0, 2);

        kstrtoint(text, 0);
        kstrtofloat(text, 0);
        kstrtobool(text, false);
        roundStr(std::string_view(text));

        std::string rest = text;
        const std::string token = StrToken(rest, separator, false);
        // If text lost more than the token, a separator was found and token, separator and rest
        // must rebuild it; otherwise the whole text was the token.
        if (rest.size() + token.size() < text.size()) {
            EXPECT_EQ(token + separator + rest, text);
        } else {
            EXPECT_EQ(token, text);
        }

        std::vector<std::string> items;
        EXPECT_TRUE(splitStr(text, separator, items));

        const std::string expanded = ParseAllXConstString(text);
        if (text.find("#[") == std::string::npos) {
            EXPECT_EQ(expanded, text);
        }

        // Every decoding, even of invalid bytes, must yield valid UTF-8.
        for (const auto encoding :
             {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Ansi})
            EXPECT_TRUE(TextCodec::IsValidUtf8(StreamToStr(text, encoding)));

        const int number = static_cast<int>(random());
        // Any int must survive a round trip through its text.
        EXPECT_EQ(kstrtoint(kinttostr(number), 0), number);
    }
}
