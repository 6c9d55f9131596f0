// The loopback web services stand-in, checked from the Windows side: what later tests of the
// gallery, the uploads and the update check rely on it to send and to record.
#include "tests/shared/win/FakeServices.h"

#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "shared/ZipArchive.h"
#include "base/win/GdiplusSession.h"
#include "shared/win/KHttpUpload.h"

#include <chrono>
#include <gtest/gtest.h>
#include <regex>
#include <shlwapi.h>

namespace {

using FakeServices::Json;

class FakeServicesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(FakeServices::PortsFile().empty())
            << "run the program under fixtures/services/fake_services.py (CTest does)";
        ASSERT_TRUE(FakeServices::Reset());
    }
};

// An archive that does not open gives an empty list, which then fails the comparison.
std::vector<std::string> EntryNames(const std::string& archive) {
    std::vector<std::string> names;
    if (const auto reader = ZipArchive::Reader::Open(archive))
        for (const auto& entry : reader->entries())
            names.push_back(entry.name);
    return names;
}

// The size GDI+ decodes a picture to; 0 x 0 when it cannot.
std::pair<UINT, UINT> PictureSize(const std::string& bytes) {
    // GDI+ must be started before any of its objects exist; the session is declared before the
    // Bitmap, so it is still alive when the bitmap is destroyed.
    Win::GdiplusSession gdiplus;
    IStream* stream =
        SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    Gdiplus::Bitmap bitmap(stream);
    const bool ok = bitmap.GetLastStatus() == Gdiplus::Ok;
    const std::pair<UINT, UINT> size =
        ok ? std::pair(bitmap.GetWidth(), bitmap.GetHeight()) : std::pair(0u, 0u);
    stream->Release();
    return size;
}

TEST_F(FakeServicesTest, PackagesArriveWholeWithTheirLength) {
    const auto sea = FakeServices::Get("service", "/download/files/Sea_Theme.zip");
    ASSERT_EQ(sea.status, 200);
    EXPECT_TRUE(sea.complete);
    // The trailing CRLF makes sure the whole number matched, not just a prefix of a longer length.
    EXPECT_TRUE(sea.hasHeader("Content-Length: " + std::to_string(sea.body.size()) + "\r\n")) << sea.headers;
    EXPECT_EQ(EntryNames(sea.body),
              (std::vector<std::string>{"theme.json", "preview.jpg", "preview_thumb.jpg"}));
    const auto reader = ZipArchive::Reader::Open(sea.body);
    ASSERT_TRUE(reader);
    // Entries 1 and 2 are the two previews in archive order: 320 by 180, then 160 by 90.
    EXPECT_EQ(PictureSize(*reader->read(reader->entries()[1])), std::pair(320u, 180u));
    EXPECT_EQ(PictureSize(*reader->read(reader->entries()[2])), std::pair(160u, 90u));

    const auto rain = FakeServices::Get("service", "/download/files/Rain_Particle.zip");
    EXPECT_EQ(EntryNames(rain.body), std::vector<std::string>{"item.json"});
    // The hostile entry is really in the archive: a careful reader refuses it whole.
    const auto evil = FakeServices::Get("service", "/download/files/Evil.zip");
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(evil.body.rfind("PK\x03\x04", 0), 0u);
    EXPECT_NE(evil.body.find("..\\..\\evil.txt"), std::string::npos);
    EXPECT_FALSE(ZipArchive::Reader::Open(evil.body));
    // Broken.zip is served as an HTML page under a zip name.
    EXPECT_EQ(FakeServices::Get("service", "/download/files/Broken.zip").body.rfind("<html>", 0), 0u);
    EXPECT_EQ(FakeServices::Get("service", "/download/files/Missing.zip").status, 404);

    // The gallery page links the packages of its category that match the keyword.
    const auto page = FakeServices::Get("service", "/download/index.php?cg=11&q=sea");
    // The query picks a category and a keyword; Evil.zip must not be listed for them.
    EXPECT_NE(page.body.find("<a href=\"/download/files/Sea_Theme.zip\">Sea Theme</a>"), std::string::npos);
    EXPECT_EQ(page.body.find("Evil.zip"), std::string::npos);
}

TEST_F(FakeServicesTest, GenericEndpointsAnswerAsTheProgramsExpect) {
    EXPECT_EQ(FakeServices::Get("service", "/weather/ip.php").body, "203.0.113.7");
    EXPECT_EQ(PictureSize(FakeServices::Get("service", "/static/pic.png").body), std::pair(4u, 4u));
    // Send disables redirects, so the 302 and its Location header are seen rather than followed.
    const auto moved = FakeServices::Get("service", "/redirect?to=/weather/ip.php");
    EXPECT_EQ(moved.status, 302);
    EXPECT_TRUE(moved.hasHeader("Location: /weather/ip.php\r\n")) << moved.headers;
    const auto missing = FakeServices::Get("service", "/status/404");
    EXPECT_EQ(missing.status, 404);
    // The 404 route must still send a body, not an empty reply.
    EXPECT_NE(missing.body, "");
}

// Each request takes the next scripted reply; the route answers again once they are used.
TEST_F(FakeServicesTest, ScriptedRepliesComeInTurn) {
    // The unscripted package is read first, so later replies can be compared with it byte for
    // byte.
    const std::string package = FakeServices::Get("service", "/download/files/Sea_Theme.zip").body;
    const std::string path = "/download/files/Sea_Theme.zip";
    // Four replies are queued in order: a 404 with a body, a dropped connection, a chunked reply
    // without length, and an empty 200. The fifth request gets the route's own reply again.
    ASSERT_TRUE(FakeServices::AddRule(
        "service", path,
        {{{"status", 404}, {"body", "gone"}}, {{"drop", true}}, {{"no-length", true}}, {{"empty", true}}}));

    const auto missing = FakeServices::Get("service", path);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "gone");
    // received stays false because the connection closed before a status line arrived.
    EXPECT_FALSE(FakeServices::Get("service", path).received);
    const auto chunked = FakeServices::Get("service", path);
    EXPECT_TRUE(chunked.complete);
    EXPECT_EQ(chunked.body, package);
    EXPECT_FALSE(chunked.hasHeader("Content-Length")) << chunked.headers;
    EXPECT_TRUE(chunked.hasHeader("Transfer-Encoding: chunked")) << chunked.headers;
    const auto empty = FakeServices::Get("service", path);
    EXPECT_EQ(empty.status, 200);
    EXPECT_EQ(empty.body, "");
    EXPECT_EQ(FakeServices::Get("service", path).body, package);

    const auto log = FakeServices::Log();
    ASSERT_EQ(log.size(), 6u); // the reset forgot the first download
    std::vector<Json> statuses;
    for (const auto& record : log)
        statuses.push_back(record["status"]);
    // The six records are the read at the top, the four scripted replies and the final plain one;
    // the dropped request is logged with a null status.
    EXPECT_EQ(statuses, (std::vector<Json>{200, 404, nullptr, 200, 200, 200}));
    EXPECT_EQ(log[2].value("dropped", false), true);
    // Log(5) skips the first five records and leaves only the last request.
    EXPECT_EQ(FakeServices::Log(5).size(), 1u);

    // A rule kept with repeat answers every request; the other sites are not touched by it.
    ASSERT_TRUE(FakeServices::AddRule("update_cn", "/update/lmv_update.txt", {{{"body", "2.1.0"}}}, true));
    // With repeat, the single reply serves both requests instead of being used up.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(FakeServices::Get("update_cn", "/update/lmv_update.txt?t=20240301120000123").body, "2.1.0");
    // The same path on update_intl keeps its own reply, untouched by the update_cn rule.
    EXPECT_NE(FakeServices::Get("update_intl", "/update/lmv_update.txt?t=20240301120000123").body, "2.1.0");
    EXPECT_FALSE(FakeServices::AddRule("", "", {})) << "a rule without site and path is refused";
}

// How long a download takes, in milliseconds, and how many bytes arrived.
std::pair<long long, std::size_t> TimedGet(const std::string& path) {
    // steady_clock cannot jump with wall-clock changes, so the measured durations are reliable.
    const auto start = std::chrono::steady_clock::now();
    const auto reply = FakeServices::Get("service", path);
    const auto took = std::chrono::steady_clock::now() - start;
    return {std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), reply.body.size()};
}

TEST_F(FakeServicesTest, DelayAndThrottleSlowTheReply) {
    const std::string path = "/download/files/Sea_Theme.zip";
    const std::size_t size = FakeServices::Get("service", path).body.size();
    // Each rule serves one request: delay holds the reply 400 ms, and throttle at twice the size
    // per second sends the body in about 500 ms.
    ASSERT_TRUE(FakeServices::AddRule("service", path, {{{"delay", 400}}, {{"throttle", size * 2}}}));
    const auto delayed = TimedGet(path);
    const auto throttled = TimedGet(path); // at twice its size a second: about half a second
    const auto plain = TimedGet(path);
    EXPECT_GE(delayed.first, 400);
    EXPECT_GE(throttled.first, 400);
    // The third request gets the unscripted reply, which must come well under the scripted times.
    EXPECT_LT(plain.first, 300) << "the rules are used up";
    EXPECT_EQ(delayed.second, size);
    EXPECT_EQ(throttled.second, size);
}

// The upload the programs really send, recorded part by part in order.
TEST_F(FakeServicesTest, UploadsAreRecordedPartByPart) {
    TempFolder folder;
    const std::string file = folder / "Sea_Theme.zip";
    // Line breaks and a boundary-like line inside the content must not split the part.
    ASSERT_TRUE(
        FileIO::WriteBytesAtomic(file, std::string("line one\r\n--boundary-like\r\n\0\xFF binary\r\n", 38)));

    const std::string reply = Win::KHttpUpload::KUploadFileToQuorvel(
        "lumivo", file, FakeServices::Url("service", "/download/reg/add_file.php"));
    // The reply is ok| and the stored path; its eight-character folder is matched as any digits.
    EXPECT_TRUE(std::regex_match(reply, std::regex(R"(ok\|upload/\d{8}/Sea_Theme\.zip)"))) << reply;

    const auto log = FakeServices::Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"], "POST");
    EXPECT_EQ(log[0]["path"], "/download/reg/add_file.php");
    const Json& form = log[0]["form"];
    ASSERT_EQ(form.size(), 3u) << form.dump();
    EXPECT_EQ(form[0], (Json{{"name", "app"}, {"value", "lumivo"}}));
    // Only the name of subdir is checked; the test does not fix its value.
    EXPECT_EQ(form[1]["name"], "subdir");
    EXPECT_EQ(form[2],
              (Json{{"name", "file"},
                    {"filename", "Sea_Theme.zip"},
                    {"size", 38},
                    {"sha256", "a25190ee282701423c20bdde46b991d65ab3db214a2cedec1f49a77f4c3aadd0"}}));

    const std::vector<std::string> fields = {"title=Sea", "tid=11", "uploader=unknown"};
    EXPECT_EQ(Win::KHttpUpload::KPostUrl(FakeServices::Url("service", "/download/reg/add_item.php"), &fields),
              "ok|1024");
    // Log(1) skips the upload recorded first.
    const Json item = FakeServices::Log(1).at(0)["form"];
    EXPECT_EQ(item, Json::parse(R"([{"name":"title","value":"Sea"},{"name":"tid","value":"11"},
                                    {"name":"uploader","value":"unknown"}])"));
}

// The update text names its own port; a time stamp other than 17 digits is refused and flagged.
TEST_F(FakeServicesTest, UpdateTextChecksItsTimeStamp) {
    const int port = FakeServices::Port("update_intl");
    const auto offer = FakeServices::Get("update_intl", "/update/lmv_update.txt?t=20240301120000123");
    // The offer text names the port it was served from, so the expected text is built from Port at
    // run time.
    EXPECT_EQ(offer.body, "HTTP://127.0.0.1:" + std::to_string(port) + "/DL/Setup_2.0.0.exe=2.0.0");
    EXPECT_EQ(FakeServices::Get("update_cn", "/update/lmv_update_log.txt?t=20240301120000123").body,
              "Version 2.0.0\r\n- Fixes");
    // Each stamp breaks one rule: 16 digits, 18 digits, a letter in the 17th place, or empty. All
    // four must get 400.
    for (const char* stamp : {"2024030112000012", "202403011200001234", "2024030112000012x", ""}) {
        const auto refused = FakeServices::Get("update_cn", std::string("/update/lmv_update.txt?t=") + stamp);
        EXPECT_EQ(refused.status, 400) << stamp;
    }

    const auto log = FakeServices::Log();
    // Six records: the two valid requests and the four refused ones. log[2] is the first refused
    // request and carries its problem.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0]["site"], "update_intl");
    EXPECT_EQ(log[0]["query_raw"], "t=20240301120000123");
    EXPECT_EQ(log[0]["problems"], Json::array());
    EXPECT_EQ(log[1]["site"], "update_cn");
    EXPECT_EQ(log[2]["problems"], Json{"t is not 17 digits"});
}

// The weather API answers the key it knows and flags query keys sent out of their order.
TEST_F(FakeServicesTest, WeatherChecksKeyAndQueryOrder) {
    const std::string key = "apzmry=Jl7Ps2Of0Zv1Rj7Kc1Nr8Vu1Ud3Fj9Si";
    const auto city =
        FakeServices::Get("weather", "/locations/v1/cities/ipaddress.json?q=203.0.113.7&details=true&" + key +
                                         "&language=en-us");
    EXPECT_EQ(Json::parse(city.body, nullptr, false).value("Key", ""), "351409");
    const std::string daily = "/forecasts/v1/daily/15day/351409.json";
    // days limits the forecast to three entries, one day (86400 seconds) apart.
    ASSERT_TRUE(FakeServices::AddRule("weather", daily, {{{"days", 3}}}));
    const auto forecast =
        FakeServices::Get("weather", daily + "?" + key + "&details=true&language=en-us&metric=true");
    const Json days = Json::parse(forecast.body, nullptr, false)["DailyForecasts"];
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[2]["EpochDate"].get<long long>() - days[0]["EpochDate"].get<long long>(), 2 * 86400);
    EXPECT_EQ(days[2]["Date"], "2024-03-03T07:00:00-08:00");

    // Here details comes before apikey; log[2] below expects exactly one problem for this request.
    FakeServices::Get("weather", "/currentconditions/v1/351409.json?details=true&" + key + "&language=en-us");
    EXPECT_EQ(FakeServices::Get("weather",
                                "/currentconditions/v1/351409.json?apikey=wrong&details=true&language=en-us")
                  .status,
              401);
    const auto log = FakeServices::Log();
    // Four records: the city, the forecast, the current conditions and the refused key.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0]["problems"], Json::array());
    EXPECT_EQ(log[1]["problems"], Json::array());
    EXPECT_EQ(log[2]["problems"].size(), 1u) << log[2].dump();
}

} // namespace
