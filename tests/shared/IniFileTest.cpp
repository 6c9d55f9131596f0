#include "IniFile.h"

#include <gtest/gtest.h>
#include <random>

namespace {

IniFile ParseOk(std::string_view bytes) {
    auto ini = IniFile::Parse(bytes);
    EXPECT_TRUE(ini);
    return ini.value_or(IniFile{});
}

} // namespace

TEST(IniFile, ReadsSectionsAndKeysCaseInsensitivelyAndValuesAsWritten) {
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
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    EXPECT_EQ(ParseOk(bytes).ReadString("Lang", "LangName"),
              "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(IniFile, WritesBomAndCrLfKeepingOrderAndComments) {
    IniFile ini = ParseOk("; top comment\n[B]\nx=1\n; about y\ny=2\n\n\n[A]\nz=3\n");
    ini.WriteString("b", "X", "10");     // existing key keeps its place and spelling
    ini.WriteString("A", "new", "4");    // appended to its section
    ini.WriteString("C", "k", "a\r\nb"); // a line break cannot split the entry
    ini.DeleteKey("B", "y");
    EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF; top comment\r\n"
                               "\r\n[B]\r\nx=10\r\n; about y\r\n"
                               "\r\n[A]\r\nz=3\r\nnew=4\r\n"
                               "\r\n[C]\r\nk=a  b\r\n");
    EXPECT_EQ(ini.ReadSectionValues("a"), (std::vector<std::string>{"z=3", "new=4"}));
}

TEST(IniFile, SectionsLeftEmptyAreNotWritten) {
    IniFile ini;
    ini.WriteString("Monitors", "Monitor0", "Default\\");
    ini.DeleteKey("Monitors", "monitor0");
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
    EXPECT_FALSE(IniFile::Parse(std::string("[Root]\nx=1\0\x01\x02", 11)));
    EXPECT_TRUE(IniFile::Parse(""));
}

TEST(IniFile, RandomBytesNeverCrash) {
    std::mt19937 random(12345);
    const std::string alphabet = "[]=;#\r\n ab\xEF\xBB\xBF\xFF\xFE\x80\xC3";
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 200, '\0');
        for (char& c : bytes)
            c = round % 2 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        if (auto ini = IniFile::Parse(bytes)) {
            ini->WriteString("s", "k", "v");
            const auto again = IniFile::Parse(ini->Serialize());
            ASSERT_TRUE(again);
            EXPECT_EQ(again->ReadString("S", "K"), "v");
        }
    }
}
