/*
 * Tests IniFile, which looks up sections and keys ignoring case and keeps lines, comments and
 * order so it can write them back. It refuses writes that would not read back the same. Parse
 * gives no file for binary input, while Read always yields a Reading whose ini keeps each readable
 * line and whose whole flag says whether nothing was dropped. Serialize writes a byte order mark
 * and CRLF line ends, and round trips through Parse and Serialize are checked throughout.
 */
#include "shared/IniFile.h"

#include <gtest/gtest.h>
#include <random>

using namespace std::string_literals;

namespace {

// Fails the test when Parse refuses the bytes but still returns an empty IniFile, so the caller's
// checks run and report as well.
IniFile ParseOk(std::string_view bytes) {
    auto ini = IniFile::Parse(bytes);
    EXPECT_TRUE(ini);
    return ini.value_or(IniFile{});
}

} // namespace

TEST(IniFile, ReadsSectionsAndKeysCaseInsensitivelyAndValuesAsWritten) {
    // The input mixes LF, CRLF and a lone CR as line ends. Blanks around key and value are
    // trimmed, and only the first = splits, so city reads a=b.
    const IniFile ini =
        ParseOk("\xEF\xBB\xBF[Root]\nLangName = zh_CN \r\nTitle=\"quoted\" text\r[Weather]\rcity=a=b\n");
    EXPECT_EQ(ini.ReadString("root", "LANGNAME"), "zh_CN");
    EXPECT_EQ(ini.ReadString("ROOT", "title"), "\"quoted\" text");
    EXPECT_EQ(ini.ReadString("Weather", "City"), "a=b");
    EXPECT_FALSE(ini.ReadString("Weather", "missing"));
    EXPECT_FALSE(ini.ReadString("Nowhere", "city"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Root", "Weather"}));
}

TEST(IniFile, DecodesUtf16WithItsMark) {
    const std::u16string text = u"[Lang]\r\nLangName=\u7b80\u4f53\u4e2d\u6587\r\n";
    // Each UTF-16 unit is written low byte first after the FF FE mark, and ReadString returns the
    // text as UTF-8.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    EXPECT_EQ(ParseOk(bytes).ReadString("Lang", "LangName"),
              "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87");
}

// A program that puts its mark before the text it read leaves more than one at the front.
TEST(IniFile, RepeatedMarksAreNotPartOfTheFirstSection) {
    // The s suffix keeps the embedded NUL bytes, which a plain literal would cut at the first one.
    const std::string utf16Twice = "\xFF\xFE\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0v\0"s;
    for (const std::string& bytes :
         {"\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nk=v\r\n"s, "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=v"s, utf16Twice}) {
        const IniFile::Reading reading = IniFile::Read(bytes);
        EXPECT_EQ(reading.ini.ReadString("A", "k"), "v") << bytes;
        EXPECT_EQ(reading.ini.ReadSections(), std::vector<std::string>{"A"}) << bytes;
    }
    // However many marks were read, Serialize writes one.
    EXPECT_EQ(IniFile::Read("\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nk=v\r\n").ini.Serialize(), "\xEF\xBB\xBF[A]\r\nk=v\r\n");
    // Anywhere, a mark starting a line goes with its blanks, so what is written reads the same.
    const IniFile marked = ParseOk(" \xEF\xBB\xBFnote\r\n[A]\r\n\xEF\xBB\xBF k=\xEF\xBB\xBFv\r\n");
    EXPECT_EQ(marked.ReadString("A", "k"), "\xEF\xBB\xBFv");
    EXPECT_EQ(marked.Serialize(), "\xEF\xBB\xBFnote\r\n\r\n[A]\r\nk=\xEF\xBB\xBFv\r\n");
    // Parsing the serialized text and serializing again gives the same bytes, so the output is
    // stable.
    EXPECT_EQ(ParseOk(marked.Serialize()).Serialize(), marked.Serialize());
}

TEST(IniFile, WritesBomAndCrLfKeepingOrderAndComments) {
    // Two blank lines before [A] come back as one, a blank line is added before [B], and deleting
    // y keeps the comment above it.
    IniFile ini = ParseOk("; top comment\n[B]\nx=1\n; about y\ny=2\n\n\n[A]\nz=3\n");
    ini.WriteString("b", "X", "10");  // existing key keeps its place and spelling
    ini.WriteString("A", "new", "4"); // appended to its section
    ini.DeleteKey("B", "y");
    EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF; top comment\r\n"
                               "\r\n[B]\r\nx=10\r\n; about y\r\n"
                               "\r\n[A]\r\nz=3\r\nnew=4\r\n");
    // Lines come back as key=value in file order, the appended key last.
    EXPECT_EQ(ini.ReadSectionValues("a"), (std::vector<std::string>{"z=3", "new=4"}));
}

TEST(IniFile, SectionsLeftEmptyAreNotWritten) {
    IniFile ini;
    ini.WriteString("Monitors", "Monitor0", "Default\\");
    ini.DeleteKey("Monitors", "monitor0");
    // Deleting the section's only key drops the section, leaving just the mark.
    EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF");
}

TEST(IniFile, SerializedStoreReadsBackTheSame) {
    IniFile ini;
    ini.WriteString("Root", "AppTitle", "Lumivo \xC3\xA9");
    ini.WriteString("Monitors", "Monitor1", "D:\\Walls\\Sea\\");
    const IniFile again = ParseOk(ini.Serialize());
    EXPECT_EQ(again.ReadString("Root", "AppTitle"), "Lumivo \xC3\xA9");
    EXPECT_EQ(again.ReadString("Monitors", "Monitor1"), "D:\\Walls\\Sea\\");
    EXPECT_EQ(again.Serialize(), ini.Serialize());
}

TEST(IniFile, BinaryDataIsNotAnIniFile) {
    // The 11 bytes include a NUL and control bytes, while empty input is a valid empty file.
    EXPECT_FALSE(IniFile::Parse(std::string("[Root]\nx=1\0\x01\x02", 11)));
    EXPECT_TRUE(IniFile::Parse(""));
}

// A NUL or a binary tail costs only the lines it sits in.
TEST(IniFile, ReadingKeepsEveryLineThatCanBeRead) {
    // The NUL in IsDebugMode's line and the binary tail cost those lines only; every other line
    // still reads.
    const std::string bytes = "\xEF\xBB\xBF[Root]\r\nLangName=de_DE\r\nAutoRun=0\r\nIsDebugMode=1\0\r\n"
                              "Title=Caf\xC3\xA9\r\n[Monitors]\r\nMonitor0=Sea\\\r\n"
                              "\x8F\x03=\xFF\x00\x10\r\n\x01\x02\xFE"s;
    const IniFile::Reading reading = IniFile::Read(bytes);
    EXPECT_FALSE(reading.whole);
    const IniFile& ini = reading.ini;
    EXPECT_EQ(ini.ReadString("Root", "LangName"), "de_DE");
    EXPECT_EQ(ini.ReadString("Root", "AutoRun"), "0");
    EXPECT_FALSE(ini.ReadString("Root", "IsDebugMode"));
    EXPECT_EQ(ini.ReadString("Root", "Title"), "Caf\xC3\xA9") << "the broken lines do not turn the file ANSI";
    EXPECT_EQ(ini.ReadString("Monitors", "Monitor0"), "Sea\\");
    EXPECT_EQ(ini.ReadSectionValues("Monitors"), (std::vector<std::string>{"Monitor0=Sea\\"}));

    // A line in the ANSI code page beside UTF-8 ones, and tabs, are text.
    const IniFile::Reading mixed = IniFile::Read("[A]\nx=Caf\xE9\ny=\xC3\xA9\n\tz\t=\t1\n");
    EXPECT_TRUE(mixed.whole);
    EXPECT_EQ(mixed.ini.ReadString("A", "x"), "Caf\xC3\xA9");
    EXPECT_EQ(mixed.ini.ReadString("A", "y"), "\xC3\xA9");
    EXPECT_EQ(mixed.ini.ReadString("A", "z"), "1");
}

TEST(IniFile, WhatIsStoredReadsBackTheSame) {
    // Values with blanks at an end, quotes, =, brackets or comment signs, and keys with spaces,
    // brackets or semicolons inside, must all be written in a form that parses back unchanged.
    const char* const values[] = {"",     " v ", "v ",  "\tv", "\"quoted\"", "\" quoted \"", "\"",
                                  "\"\"", "\"a", "a=b", "[v]", ";v",         "#v",           "\xC3\xA9 "};
    const char* const keys[] = {"k", "a b", "k]", "k;", "\xC3\xA9", "k[x]"};
    IniFile ini;
    for (const char* key : keys)
        for (std::size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(ini.WriteString("S", key + std::to_string(i), values[i])) << key << values[i];
    const IniFile again = ParseOk(ini.Serialize());
    for (const char* key : keys)
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(again.ReadString("S", key + std::to_string(i)), values[i]) << key << values[i];
}

// Refused keys are empty or padded, contain =, begin with a comment or section sign, span lines,
// hold control bytes, are invalid UTF-8 or begin with a mark. The value v] is accepted on its own,
// so each refusal here comes from the key.
TEST(IniFile, AKeyOrValueThatWouldNotReadBackIsRefused) {
    IniFile ini = ParseOk("[S]\r\na=1\r\nlast=2\r\n");
    const char* const keys[] = {"", " k", "k ", "a=b", ";k", "#k", "[k", "a\nb", "k\x01", "\xFF", "\xEF\xBB\xBFk"};
    for (const char* key : keys)
        EXPECT_FALSE(ini.WriteString("S", key, "v]")) << key;
    EXPECT_FALSE(ini.WriteString("S", "k", "a\r\nb"));
    EXPECT_FALSE(ini.WriteString("S", "k", std::string("a\0b", 3)));
    EXPECT_FALSE(ini.WriteString("S", "k", "\xC3"));
    EXPECT_FALSE(ini.WriteString(" S", "k", "v"));
    EXPECT_FALSE(ini.WriteString("", "k", "v"));
    // Each refused write left the file unchanged.
    EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF[S]\r\na=1\r\nlast=2\r\n");
}

// Quotes come off only where a writer of this store would have put them.
TEST(IniFile, StoredQuotesKeepTheirMeaning) {
    // A pair of outer quotes comes off only when the text inside is a value the writer would have
    // had to quote, such as one with blanks at an end or quotes at both ends of its own.
    const IniFile ini =
        ParseOk("[S]\nplain=\"abc\"\nempty=\"\"\nhalf=\"a\" b\nblanks=\" abc \"\nnested=\"\"x\"\"\n");
    EXPECT_EQ(ini.ReadString("S", "plain"), "\"abc\"");
    EXPECT_EQ(ini.ReadString("S", "empty"), "\"\"");
    EXPECT_EQ(ini.ReadString("S", "half"), "\"a\" b");
    EXPECT_EQ(ini.ReadString("S", "blanks"), " abc ");
    EXPECT_EQ(ini.ReadString("S", "nested"), "\"x\"");
    // Untouched lines are written as they were read.
    const std::string asRead = "\xEF\xBB\xBF[S]\r\nplain=\"abc\"\r\nempty=\"\"\r\nhalf=\"a\" b\r\nblanks=\" "
                               "abc \"\r\nnested=\"\"x\"\"\r\n";
    EXPECT_EQ(ini.Serialize(), asRead);
    // Writing back what was read changes no line.
    IniFile rewritten = ini;
    for (const char* key : {"plain", "empty", "half", "blanks", "nested"})
        ASSERT_TRUE(rewritten.WriteString("S", key, *ini.ReadString("S", key))) << key;
    EXPECT_EQ(rewritten.Serialize(), asRead);
}

// Quotes are added only where the bare value would read back as something else.
TEST(IniFile, ValuesAreQuotedOnlyWhereReadingNeedsIt) {
    // Each pair is a value and its written form. Extra quotes are added when the bare form would
    // read back with blanks trimmed or quotes stripped; a value like "abc" reads back as written
    // and stays bare.
    const std::pair<const char*, const char*> cases[] = {
        {"\"abc\"", "\"abc\""},         {"\"\"", "\"\""},           {"\"a\" b", "\"a\" b"},
        {" abc ", "\" abc \""},         {"\" abc \"", "\"\" abc \"\""}, {"\"\"x\"\"", "\"\"\"x\"\"\""},
        {"\"x\" ", "\"\"x\" \""},     {"v", "v"},
    };
    for (const auto& [value, written] : cases) {
        IniFile ini;
        ASSERT_TRUE(ini.WriteString("S", "k", value));
        EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF[S]\r\nk="s + written + "\r\n") << value;
        EXPECT_EQ(ParseOk(ini.Serialize()).ReadString("S", "k"), value);
    }
}

TEST(IniFile, RandomBytesNeverCrash) {
    // A fixed seed makes the 2000 rounds repeatable. Even rounds draw from bytes the reader treats
    // specially, odd rounds from any byte value.
    std::mt19937 random(12345);
    const std::string alphabet = "[]=;#\r\n ab\xEF\xBB\xBF\xFF\xFE\x80\xC3";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 200, '\0');
        for (char& c : bytes)
            c = round % 2 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        IniFile ini = IniFile::Read(bytes).ini;
        // Whatever is accepted reads back as written.
        const std::string key = bytes.substr(0, bytes.size() / 3) + "k";
        const std::string value = bytes.substr(bytes.size() / 3);
        const bool stored = ini.WriteString("s", key, value);
        const IniFile::Reading again = IniFile::Read(ini.Serialize());
        ASSERT_TRUE(again.whole);
        if (stored) {
            // Reading section S after writing s relies on the section match ignoring case.
            EXPECT_EQ(again.ini.ReadString("S", key), value);
        }
    }
}
