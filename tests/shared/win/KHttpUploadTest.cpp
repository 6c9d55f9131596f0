/*
 * Tests for the multipart upload helpers against the loopback server. `KUploadFileToQuorvel` posts
 * an app name, today's date and a file, then returns the reply text. `KPostUrl` turns "name=value"
 * strings into form fields in order. Every request is checked for the shared form headers.
 * Failures come back either as an empty string, when nothing is sent, or as text starting with
 * "Error|".
 */
#include "shared/win/KHttpUpload.h"

#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "tests/shared/win/LoopbackHttpServer.h"
#include "shared/win/HttpClient.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <windows.h>

namespace {

using Win::KHttpUpload::KPostUrl;
using Win::KHttpUpload::KUploadFileToQuorvel;

// Local date as eight digits, e.g. 1 March 2024 gives "20240301".
std::string Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return text;
}

void ExpectFormHeaders(const RecordedRequest& request) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Accept-Charset"), "utf-8");
    EXPECT_EQ(request.header("Accept-Encoding"), "UTF-8");
    EXPECT_EQ(request.header("User-Agent"), Win::HttpClient::kUserAgent);
    // Only the prefix is checked, since the boundary text is chosen by the client.
    EXPECT_TRUE(request.header("Content-Type").starts_with("multipart/form-data; boundary="));
}

TEST(KHttpUploadTest, UploadPostsAppDateAndFileAndReturnsTheReply) {
    LoopbackHttpServer server;
    server.reply("/download/reg/add_file.php", {200, "ok|upload/20240301/Sea_Theme.zip", {}, 0, {}});
    TempFolder folder;
    const std::string file = folder / "Sea_Theme.zip";
    // The length is given explicitly because the bytes include a NUL; the CR LF and "--" also test
    // that binary content passes the multipart framing intact.
    const std::string content("PK\x03\x04\0\r\n--binary", 16);
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, content));

    // The date is read before and after the call, so a run crossing midnight still matches one of
    // them.
    const std::string before = Today();
    EXPECT_EQ(KUploadFileToQuorvel("lumivo", file, server.url("/download/reg/add_file.php")),
              "ok|upload/20240301/Sea_Theme.zip");
    const std::string after = Today();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    ExpectFormHeaders(requests[0]);
    EXPECT_EQ(requests[0].target, "/download/reg/add_file.php");
    const auto parts = ParseMultipart(requests[0]);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].name, "app");
    EXPECT_EQ(parts[0].value, "lumivo");
    EXPECT_EQ(parts[1].name, "subdir");
    EXPECT_TRUE(parts[1].value == before || parts[1].value == after) << parts[1].value;
    EXPECT_EQ(parts[2].name, "file");
    EXPECT_EQ(parts[2].fileName, "Sea_Theme.zip");
    EXPECT_EQ(parts[2].value, content);

    // A missing file yields an empty reply, and no request is sent.
    EXPECT_EQ(KUploadFileToQuorvel("lumivo", folder / "none.zip", server.url("/download/reg/add_file.php")),
              "");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(KHttpUploadTest, PostUrlSendsTheFieldsInOrder) {
    LoopbackHttpServer server;
    server.reply("/download/reg/add_item.php", {200, "ok|1024 \xE2\x9C\x93", {}, 0, {}});
    // Each string is split at its first '=', so "keywords=a=b" keeps "a=b", and "no separator" is
    // dropped, leaving 4 parts.
    const std::vector<std::string> fields = {"title=Sea Theme", "tid=11", "keywords=a=b", "no separator",
                                             "uploader=unknown"};
    // Spaces around the URL are trimmed before posting.
    EXPECT_EQ(KPostUrl("  " + server.url("/download/reg/add_item.php") + " ", &fields),
              "ok|1024 \xE2\x9C\x93");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    ExpectFormHeaders(requests[0]);
    const auto parts = ParseMultipart(requests[0]);
    ASSERT_EQ(parts.size(), 4u);
    const std::pair<std::string, std::string> expected[] = {
        {"title", "Sea Theme"}, {"tid", "11"}, {"keywords", "a=b"}, {"uploader", "unknown"}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].name, expected[i].first);
        EXPECT_EQ(parts[i].value, expected[i].second);
        EXPECT_FALSE(parts[i].fileName);
    }

    // A blank URL and a null field list both return empty without any request.
    EXPECT_EQ(KPostUrl("   ", &fields), "");
    EXPECT_EQ(KPostUrl(server.url("/download/reg/add_item.php"), nullptr), "");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(KHttpUploadTest, FailuresComeBackAsErrorText) {
    LoopbackHttpServer server;
    server.reply("/fail", {500, "fail|disk full", {}, 0, {}});
    // The body "ok|cut" is 6 bytes but 50 are announced, so the transfer is cut off despite status
    // 200.
    server.reply("/broken", {200, "ok|cut", {}, 0, 50});
    const std::vector<std::string> fields = {"title=x"};
    for (const char* path : {"/fail", "/broken"}) {
        const std::string reply = KPostUrl(server.url(path), &fields);
        EXPECT_TRUE(reply.starts_with("Error|")) << path << ": " << reply;
        // More than the 6 characters of "Error|" is required, so some explanation follows the
        // prefix.
        EXPECT_GT(reply.size(), 6u) << path;
    }
    const std::string dead = [] {
        LoopbackHttpServer gone;
        return gone.url("/");
    }();
    EXPECT_TRUE(KPostUrl(dead, &fields).starts_with("Error|"));
}

TEST(KHttpUploadTest, ReplySlowerThanTenSecondsTimesOut) {
    LoopbackHttpServer server;
    // The reply is held for 12000 ms; the bounds below expect the call to stop at about ten
    // seconds.
    server.reply("/slow", {200, "ok|late", {}, 12000, {}});
    const std::vector<std::string> fields = {"title=x"};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(KPostUrl(server.url("/slow"), &fields).starts_with("Error|"));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(9500));
    EXPECT_LT(waited, std::chrono::milliseconds(11900));
}

} // namespace
