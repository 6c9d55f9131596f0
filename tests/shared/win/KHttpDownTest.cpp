/*
 * Tests for the download helpers, run against a loopback HTTP server whose replies are scripted
 * per path. `DownToString` is checked for body reading, text conversion, redirects, optional
 * inflating, and failure, where it must leave the text empty. `DownToFile` is checked for keeping
 * an earlier good file when a later download fails, leaving no stray file, and giving up on a slow
 * reply. The asynchronous variant is checked for reporting on a thread other than the caller's.
 */
#include "shared/win/KHttpDown.h"

#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "tests/shared/win/LoopbackHttpServer.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

namespace {

using Win::KHttpDown::DownToFile;
using Win::KHttpDown::DownToString;

// Builds a scripted reply with the given status, 200 by default, and no extra headers.
LoopbackReply Body(std::string body, int status = 200) {
    LoopbackReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

LoopbackReply Broken(std::string body) {
    LoopbackReply reply = Body(std::move(body));
    // Example: "half a rep" is 10 bytes but 110 are announced, so the client sees a short transfer
    // instead of a complete body.
    reply.announcedLength = reply.body.size() + 100; // then the server closes
    return reply;
}

TEST(KHttpDownTest, DownToStringReadsTheBodyOfASuccessfulReply) {
    LoopbackHttpServer server;
    server.reply("/weather", Body("Mostly cloudy \xC2\xB0"));
    server.reply("/ansi", Body("caf\xE9"));
    LoopbackReply moved = Body("", 302);
    moved.headers = {{"Location", "/weather"}};
    server.reply("/redirect", moved);

    std::string text;
    EXPECT_TRUE(DownToString(server.url("/weather?q=1&apikey=k"), text, true, false));
    EXPECT_EQ(text, "Mostly cloudy \xC2\xB0");
    // With the third argument false, the single high byte comes back as two bytes, so the body is
    // converted; with true it arrives unchanged.
    EXPECT_TRUE(DownToString(server.url("/ansi"), text, false, false));
    EXPECT_EQ(text, "caf\xC3\xA9");
    // The 302 reply's Location header is followed to "/weather", so the same body is expected.
    EXPECT_TRUE(DownToString(server.url("/redirect"), text, true, false));
    EXPECT_EQ(text, "Mostly cloudy \xC2\xB0");

    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/weather?q=1&apikey=k");
}

// An error page or a cut-off body is not the content asked for: false and an empty text.
TEST(KHttpDownTest, DownToStringFailsOnErrorStatusBrokenTransferAndNoServer) {
    LoopbackHttpServer server;
    server.reply("/status/404", Body("<html>missing</html>", 404));
    server.reply("/status/500", Body("<html>oops</html>", 500));
    server.reply("/broken", Broken("half a rep"));
    // The server dies with the lambda, so its URL points at a port where nothing listens any more.
    const std::string dead = [] {
        LoopbackHttpServer gone;
        return gone.url("/");
    }();
    for (const std::string& url : {server.url("/status/404"), server.url("/status/500"),
                                   server.url("/broken"), dead, std::string("not an address")}) {
        // The text starts non-empty so the test can see that a failing call clears it.
        std::string text = "stale";
        EXPECT_FALSE(DownToString(url, text, true, false)) << url;
        EXPECT_EQ(text, "") << url;
    }
}

// Compresses with zlib into a buffer of the worst-case bound, then shrinks it to the size compress
// wrote back.
std::string Compress(std::string_view text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
             static_cast<uLong>(text.size()));
    out.resize(size);
    return out;
}

TEST(KHttpDownTest, DownToStringInflatesOnRequest) {
    LoopbackHttpServer server;
    server.reply("/packed", Body(Compress("{\"Key\":\"351409\"}")));
    server.reply("/plain", Body("not compressed"));
    std::string text;
    EXPECT_TRUE(DownToString(server.url("/packed"), text, true, true));
    EXPECT_EQ(text, "{\"Key\":\"351409\"}");
    // Inflating is asked for but the body is not zlib data, so the call fails and clears the text.
    EXPECT_FALSE(DownToString(server.url("/plain"), text, true, true));
    EXPECT_EQ(text, "");
}

TEST(KHttpDownTest, DownToFileKeepsTheGoodFileWhenALaterDownloadFails) {
    LoopbackHttpServer server;
    server.reply("/files/Sea_Theme.zip", Body("PK good package"));
    server.reply("/files/missing.zip", Body("<html>404</html>", 404));
    server.reply("/files/broken.zip", Broken("PK half"));
    TempFolder folder;
    const std::string file = folder / "downloads/Sea_Theme.zip";

    ASSERT_TRUE(DownToFile(server.url("/files/Sea_Theme.zip"), file));
    EXPECT_EQ(FileIO::ReadBytes(file), "PK good package");
    // Neither the 404 page nor the cut-off body may replace the file already written.
    EXPECT_FALSE(DownToFile(server.url("/files/missing.zip"), file));
    EXPECT_FALSE(DownToFile(server.url("/files/broken.zip"), file));
    EXPECT_EQ(FileIO::ReadBytes(file), "PK good package");

    const std::string fresh = folder / "downloads/other.zip";
    // A failed download to a path that never existed must not create it.
    EXPECT_FALSE(DownToFile(server.url("/files/broken.zip"), fresh));
    EXPECT_FALSE(FileIO::PathExists(fresh));
    EXPECT_EQ(FileIO::ListDirectory(folder / "downloads").size(), 1u); // no temporary file left
}

TEST(KHttpDownTest, DownToFileGivesUpAfterTheResponseTimeOut) {
    LoopbackHttpServer server;
    LoopbackReply slow = Body("late");
    slow.delayMs = 5000;
    server.reply("/slow", slow);
    TempFolder folder;
    const auto start = std::chrono::steady_clock::now();
    // The server holds the reply for 5000 ms; with these limits the call has to fail well before
    // 4000 ms and write nothing.
    EXPECT_FALSE(DownToFile(server.url("/slow"), folder / "late.txt", {1000, 400}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    EXPECT_FALSE(FileIO::PathExists(folder / "late.txt"));
}

TEST(KHttpDownTest, DownToFileAsyncReportsOnTheWorkerThread) {
    LoopbackHttpServer server;
    server.reply("/files/a.zip", Body("PK async"));
    TempFolder folder;
    const std::string file = folder / "a.zip";
    for (const auto& [path, expected] :
         {std::pair{"/files/a.zip", true}, std::pair{"/files/none.zip", false}}) {
        std::promise<std::pair<bool, DWORD>> result;
        {
            // The worker lives only in this inner block, so it is gone before the file is checked;
            // the callback's thread id is compared with the test thread's.
            auto worker = Win::KHttpDown::DownToFileAsync(server.url(path), file, [&](bool ok) {
                result.set_value({ok, GetCurrentThreadId()});
            });
            const auto [ok, thread] = result.get_future().get();
            EXPECT_EQ(ok, expected) << path;
            EXPECT_NE(thread, GetCurrentThreadId());
        }
        // After the second, failing download, the file still holds the first download's bytes.
        EXPECT_EQ(FileIO::ReadBytes(file), "PK async");
    }
}

} // namespace
