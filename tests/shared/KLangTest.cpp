/*
 * Tests KLang's translation lookups, which read the INI-style file named by the global
 * LangIniFilePath, and its listing of the language folder held in LangPath. The fixture writes
 * files in UTF-8 with and without a BOM and in UTF-16LE with and without a mark, plus a non-.txt
 * file and a folder named like a .txt file. TearDown clears the language globals so tests do not
 * inherit each other's language.
 */
#include "shared/KLang.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

const std::string kChinese = "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87"; // Simplified Chinese

// Writes each UTF-16 code unit low byte first, optionally preceded by the FF FE mark.
std::string Utf16LE(std::u16string_view text, bool withMark) {
    std::string bytes = withMark ? "\xFF\xFE" : "";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// A language folder with German, Chinese (upper-case file name) and a few odd entries.
class KLangTest : public ::testing::Test {
protected:
    void SetUp() override {
        KLang::LangPath = FileIO::WithTrailingDelimiter(temp.path());
        Write("de.txt", "\xEF\xBB\xBF[Lang]\r\nLangName=Deutsch\r\nExit=Beenden\r\nModes=Aus,An\r\n[Main]"
                        "\r\nExit=Ende\r\n");
        Write("ZH_CN.txt", "[Lang]\nLangName=" + kChinese + "\n");
        Write("fr.txt", Utf16LE(u"[Lang]\r\nLangName=Fran\u00e7ais\r\n", true));
        Write("it.txt", Utf16LE(u"[Lang]\r\nLangName=Italiano\r\nExit=Esci\r\n", false));
        Write("empty.txt", "[Lang]\n");
        Write(".hidden.txt", "[Lang]\nLangName=Hidden\n");
        Write("readme.md", "[Lang]\nLangName=No\n");
        FileIO::CreateDirectoryTree(temp / "folder.txt");
    }
    void TearDown() override {
        KLang::LangIniFilePath.clear();
        KLang::LangName.clear();
        KLang::langnameflag.clear();
    }
    void Write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(KLang::LangPath + name, bytes));
    }
    void Use(const std::string& code) { KLang::LangIniFilePath = KLang::LangPath + code + ".txt"; }

    TempFolder temp;
};

} // namespace

// lang returns the key itself when no file is set, when the file is missing, or when the key or
// section is absent. A non-empty third argument is looked up in place of the first.
TEST_F(KLangTest, TranslatesFoundTextsAndKeepsTheEnglishOtherwise) {
    EXPECT_EQ(KLang::lang("Exit", "Main", ""), "Exit"); // no language chosen
    Use("xx");
    EXPECT_EQ(KLang::lang("Exit", "Main", ""), "Exit"); // no such file
    Use("de");
    EXPECT_EQ(KLang::lang("Exit", "Main", ""), "Ende");
    EXPECT_EQ(KLang::getLang("Exit", "Lang", ""), "Beenden");
    EXPECT_EQ(KLang::lang("Quit", "Main", "Exit"), "Ende"); // explicit key
    EXPECT_EQ(KLang::lang("Missing", "Main", ""), "Missing");
    EXPECT_EQ(KLang::lang("Exit", "Nowhere", ""), "Exit");
    EXPECT_EQ(KLang::lang("  ", "Main", ""), "  ");
    // GetLangSl turns a comma list into CRLF-separated lines.
    EXPECT_EQ(KLang::GetLangSl("Modes", "Lang", ""), "Aus\r\nAn");
    Use("it"); // UTF-16 without a byte-order mark
    EXPECT_EQ(KLang::lang("Exit", "Lang", ""), "Esci");
}

// InitLangSl replaces the stale list with one "code=name" entry per .txt file, the code
// lower-cased. A file without LangName uses its code as the name; the folder and the .md file are
// skipped.
TEST_F(KLangTest, ListsEveryLanguageFileWithLowerCaseCode) {
    KLang::langSl = {"stale=entry"};
    KLang::InitLangSl();
    std::vector<std::string> list = KLang::langSl;
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::string>{".hidden=Hidden", "de=Deutsch", "empty=empty",
                                              "fr=Fran\xC3\xA7"
                                              "ais",
                                              "it=Italiano", "zh_cn=" + kChinese}));
}

// InitLangIni sets langnameflag from the file's LangName and makes that file the one lang reads.
// isChineseLang holds when that name matches, or when LangName is zh_cn in any case.
TEST_F(KLangTest, ChineseIsRecognisedByDisplayNameOrCode) {
    KLang::LangName = "de";
    KLang::InitLangIni(KLang::LangPath + "ZH_CN.txt");
    EXPECT_EQ(KLang::langnameflag, kChinese);
    EXPECT_TRUE(KLang::isChineseLang());

    KLang::InitLangIni(KLang::LangPath + "de.txt");
    EXPECT_EQ(KLang::langnameflag, "Deutsch");
    EXPECT_EQ(KLang::lang("Exit", "Lang", ""), "Beenden");
    EXPECT_FALSE(KLang::isChineseLang());
    KLang::LangName = "ZH_cn";
    EXPECT_TRUE(KLang::isChineseLang());
}

// Only the hyphenated codes are accepted, in any case. An unknown code gives index 0, and an
// unknown index gives "en".
TEST(KLang, WeatherLanguageIndexes) {
    EXPECT_EQ(KLang::getLangIdx("ZH-CN"), 1);
    EXPECT_EQ(KLang::getLangIdx("zh-tw"), 2);
    EXPECT_EQ(KLang::getLangIdx("zh_cn"), 0);
    EXPECT_EQ(KLang::getLangByIdx(1), "zh-cn");
    EXPECT_EQ(KLang::getLangByIdx(2), "zh-tw");
    EXPECT_EQ(KLang::getLangByIdx(7), "en");
    EXPECT_EQ(KLang::GetAccuWeatherLangListText(),
              "English\r\n" + kChinese + "\r\n\xE7\xB9\x81\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87");
}

// The result depends on the machine, so only its form is checked: two lower-case letters first and
// no '.' suffix.
TEST(KLang, SystemLanguageIdStartsWithALanguageName) {
    const std::string id = KLang::GetLangID();
    ASSERT_GE(id.size(), 2u);
    EXPECT_TRUE(std::all_of(id.begin(), id.begin() + 2, [](char c) { return c >= 'a' && c <= 'z'; })) << id;
    EXPECT_EQ(id.find('.'), std::string::npos) << id;
}
