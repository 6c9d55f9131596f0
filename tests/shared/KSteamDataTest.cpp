#include "shared/KSteamData.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using KSteamData::Json;

// A details record as the wrapper leaves it: the texts copied in, the rest of each buffer zero.
std::unique_ptr<SteamUgcDetails> Details(std::string_view title, std::string_view description = "",
                                         std::string_view tags = "") {
    auto details = std::make_unique<SteamUgcDetails>();
    std::memset(details.get(), 0, sizeof *details);
    std::memcpy(details->title, title.data(), std::min(title.size(), sizeof details->title));
    std::memcpy(details->description, description.data(),
                std::min(description.size(), sizeof details->description));
    std::memcpy(details->tags, tags.data(), std::min(tags.size(), sizeof details->tags));
    return details;
}

std::string As(std::size_t n) {
    return std::string(n, 'a');
}

} // namespace

// A wrapper that cut a text at its byte limit may have cut a character in two; that character is
// dropped, whole characters up to the limit stay, and nothing past the limit is read.
TEST(KSteamData, TitleIsCutAt128BytesWithoutSplittingACharacter) {
    const std::string euro = "\xE2\x82\xAC";
    const std::string face = "\xF0\x9F\x98\x80";
    const struct {
        const char* what;
        std::string buffer; // bytes placed in the 129-byte title buffer, zero after them
        std::string title;
    } cases[] = {
        {"128 ASCII bytes", As(128), As(128)},
        {"no NUL in the whole buffer", As(129), As(128)},
        {"a 2-byte character cut after its first byte", As(127) + "\xC3", As(127)},
        {"a 3-byte character cut after two bytes", As(126) + euro.substr(0, 2), As(126)},
        {"a 3-byte character ending at the limit", As(125) + euro, As(125) + euro},
        {"a 4-byte character ending at the limit", As(124) + face, As(124) + face},
        {"a 4-byte character cut after three bytes", As(125) + face.substr(0, 3), As(125)},
        {"a 2-byte character whose second byte is past the limit", As(127) + "\xC3\xA9", As(127)},
        {"non-ASCII words",
         "Regen \xC3\xBC"
         "ber Glas \xE9\x9B\xA8\xE7\xAA\x97",
         "Regen \xC3\xBC"
         "ber Glas \xE9\x9B\xA8\xE7\xAA\x97"},
        {"a stray byte inside",
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"a stray continuation byte at the end", "ab\x80\x80\x80\x80",
         "ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        const Json item = KSteamData::QueryItemJson(*Details(c.buffer));
        EXPECT_EQ(item["title"].get<std::string>(), c.title) << c.what;
    }
}

TEST(KSteamData, DescriptionIsCutAt7999Bytes) {
    const struct {
        std::string buffer;
        std::string description;
    } cases[] = {
        {As(7999), As(7999)},
        {As(8000), As(7999)},
        {As(7998) + "\xC3", As(7998)},
        {As(7997) + "\xC3\xA9", As(7997) + "\xC3\xA9"},
        {"line one\r\nline two \xC3\xA9t\xC3\xA9", "line one\r\nline two \xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KSteamData::QueryItemJson(*Details("t", c.buffer))["description"].get<std::string>(),
                  c.description)
            << c.buffer.size() << " bytes";
}

// Tags come in the system code page (Windows-1252 off Windows and in the test prefix).
TEST(KSteamData, TagsAreReadInTheSystemCodePage) {
    const Json item = KSteamData::QueryItemJson(*Details("t", "", "LiveWallpaper,Gr\xFCn,Caf\xE9"));
    EXPECT_EQ(item["tag"].get<std::string>(), "LiveWallpaper,Gr\xC3\xBCn,Caf\xC3\xA9");

    // A full tag buffer without its NUL is read up to its last byte.
    const Json full = KSteamData::QueryItemJson(*Details("t", "", std::string(1025, 'x')));
    EXPECT_EQ(full["tag"].get<std::string>(), std::string(1024, 'x'));
}

// Ids past 32 bits (and past a double's exact range) stay exact numbers.
TEST(KSteamData, IdsAndFiguresAreNumbers) {
    auto details = Details("Rain Window", "Rain on glass", "LiveWallpaper");
    details->publishedFileId = 5000000001;
    details->ownerSteamId = 76561190000000001;
    details->timeUpdated = 1709251200;
    details->fileSize = 1048576;
    details->result = 1;
    const Json item = KSteamData::QueryItemJson(*details);
    EXPECT_EQ(item.dump(), R"({"id":5000000001,"title":"Rain Window","tag":"LiveWallpaper",)"
                           R"("ownerId":76561190000000001,"dt":1709251200,"description":"Rain on glass",)"
                           R"("size":1048576})");
}

TEST(KSteamData, SubscribedItemsJson) {
    EXPECT_EQ(KSteamData::SubscribedItemsJson({}).dump(), "[]");

    const std::vector<KSteamData::InstallInfo> items{
        {5000000001, true, 2048, "Z:\\tmp\\steam\\5000000001"},
        {5000000002, false, 0, "left over from an earlier call"},
        {5000000003, true, 7,
         "C:\\Steam\\Regen \xC3\xBC"
         "ber \xFF"},
    };
    EXPECT_EQ(
        KSteamData::SubscribedItemsJson(items).dump(),
        R"([{"state":"installed","id":5000000001,"path":"Z:\\tmp\\steam\\5000000001","size":2048,"isSteam":true},)"
        R"({"state":"installing","id":5000000002,"path":"","size":0,"isSteam":true},)"
        R"({"state":"installed","id":5000000003,"path":"C:\\Steam\\Regen über �","size":7,"isSteam":true}])");
}

TEST(KSteamData, WarningLogLineNamesTheSeverity) {
    EXPECT_EQ(KSteamData::WarningLogLine(0, "quota low"), "[Steam-Info] quota low");
    EXPECT_EQ(KSteamData::WarningLogLine(1, "quota low"), "[Steam-Warn] quota low");
    EXPECT_EQ(KSteamData::WarningLogLine(-1, ""), "[Steam-Warn] ");
}
