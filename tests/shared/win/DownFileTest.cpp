// The gallery's package download against the loopback web services stand-in: the body arrives
// with progress, unpacks into a new theme folder and leaves no file behind; a cancelled or failed
// download changes nothing in the themes folder.
#include "shared/win/DownFile.h"

#include "tests/shared/TempFolder.h"
#include "tests/shared/win/FakeServices.h"
#include "shared/FileIO.h"
#include "tests/shared/win/LoopbackHttpServer.h"
#include "kit/time/ManualDispatcher.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

using DownloadRow::Result;
using FakeServices::Json;
namespace fs = std::filesystem;

// Both helpers go through u8string so that non-ASCII paths keep their UTF-8 bytes on Windows.
fs::path PathOf(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string TextOf(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Every file below a folder with its content.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    // Keys are full paths, so any file added, removed or changed below the folder makes two
    // snapshots differ; an unreadable file is recorded as ? and the walk goes on.
    for (const auto& entry : fs::recursive_directory_iterator(PathOf(folder)))
        if (entry.is_regular_file())
            files[TextOf(entry.path())] = FileIO::ReadBytes(TextOf(entry.path())).value_or("?");
    return files;
}

class DownFileTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(FakeServices::PortsFile().empty()) << "run under fixtures/services/fake_services.py";
        ASSERT_TRUE(FakeServices::Reset());
        ASSERT_TRUE(FileIO::WriteBytesAtomic(m_temp / "Themes/Default/theme.json", R"({"name":"Default"})"));
        ASSERT_TRUE(FileIO::CreateDirectoryTree(m_downloads));
    }

    // Collects what the events delivered; outcome stays empty until onFinished fires, which is how
    // Download tells that a run ended.
    struct Run {
        std::optional<DownloadRow::Outcome> outcome;
        std::vector<std::pair<std::int64_t, std::int64_t>> progress;
        bool installing = false;
    };

    // PlanFor derives the package file and the target theme folder from the URL. The lambdas
    // capture run by reference, so run must stay alive while events can still be delivered.
    std::unique_ptr<Win::DownFile> Start(const std::string& url, Run& run, Win::DownloadLimits limits = {}) {
        const auto plan = DownloadRow::PlanFor(url, m_downloads, m_themes);
        EXPECT_TRUE(plan) << url;
        Win::DownFile::Events events;
        events.onProgress = [&run](std::int64_t read, std::int64_t length) { run.progress.emplace_back(read, length); };
        events.onInstalling = [&run] { run.installing = true; };
        events.onFinished = [&run](const DownloadRow::Outcome& outcome) { run.outcome = outcome; };
        return std::make_unique<Win::DownFile>(m_dispatcher, m_caller.token(), url,
                                               Win::DownFile::Files{plan->localFile, plan->targetFolder, "theme.json"},
                                               std::move(events), limits);
    }

    // Events arrive only while the dispatcher is pumped, so yieldUntil pumps it until onFinished
    // sets the outcome or 30 seconds pass.
    Run Download(const std::string& url, Win::DownloadLimits limits = {}) {
        Run run;
        const auto download = Start(url, run, limits);
        EXPECT_TRUE(m_dispatcher.yieldUntil([&] { return run.outcome.has_value(); }, 30000)) << url;
        return run;
    }

    // Members are initialised in declaration order, so m_temp must stay above the paths built from
    // it.
    TempFolder m_temp;
    const std::string m_downloads = m_temp / "Quorvel";
    const std::string m_themes = m_temp / "Themes";
    kit::ManualDispatcher m_dispatcher;
    // The token handed to DownFile; ending it stops event delivery, as the last test shows.
    kit::Liveness m_caller;
};

TEST_F(DownFileTest, APackageArrivesWithProgressAndBecomesANewThemeFolder) {
    const std::string path = "/download/files/Sea_Theme.zip";
    const std::size_t size = FakeServices::Get("service", path).body.size();
    // Throttling at three times the package size per second stretches the transfer to about a
    // third of a second, long enough for at least three progress reports.
    ASSERT_TRUE(FakeServices::AddRule("service", path, {{{"throttle", size * 3}}}));
    const auto started = fs::file_time_type::clock::now();

    const Run run = Download(FakeServices::Url("service", path));
    ASSERT_TRUE(run.outcome);
    EXPECT_EQ(run.outcome->result, Result::Installed) << DownloadRow::OutcomeText(*run.outcome);
    EXPECT_TRUE(run.installing);
    ASSERT_GE(run.progress.size(), 3u);
    // Bytes read must strictly grow from one report to the next.
    for (std::size_t i = 1; i < run.progress.size(); ++i)
        EXPECT_GT(run.progress[i].first, run.progress[i - 1].first);
    // The last report gives read and length both equal to the size of the earlier direct request.
    EXPECT_EQ(run.progress.back(), std::pair(std::int64_t(size), std::int64_t(size)));

    const std::string theme = m_themes + "\\Sea_Theme\\";
    // The new folder is named after the package file without its .zip extension.
    for (const char* name : {"theme.json", "preview.jpg", "preview_thumb.jpg"})
        EXPECT_TRUE(FileIO::FileExists(theme + name)) << name;
    // The descriptor carries the install time, so the new theme sorts first by date; the package's
    // other files keep their date of 2024.
    EXPECT_GE(fs::last_write_time(PathOf(theme + "theme.json")), started - std::chrono::seconds(2));
    // Two seconds of slack before started keep the first check from failing on coarse file times.
    EXPECT_LT(fs::last_write_time(PathOf(theme + "preview.jpg")), started - std::chrono::hours(24));
    EXPECT_TRUE(fs::is_empty(PathOf(m_downloads))) << "the package is removed once unpacked";

    const auto log = FakeServices::Log(1); // after the test's own request for the size
    // Exactly one recorded request means the download made no retry or extra request.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"], "GET");
    EXPECT_EQ(log[0]["headers"].value("User-Agent", ""),
              "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0)");
}

// Without a Content-Length the body counts as whole when the chunked reply ends properly.
TEST_F(DownFileTest, ABodyWithoutALengthIsInstalledWithAnUnknownTotal) {
    const std::string path = "/download/files/Sea_Theme.zip";
    ASSERT_TRUE(FakeServices::AddRule("service", path, {{{"no-length", true}}}));
    const Run run = Download(FakeServices::Url("service", path));
    ASSERT_TRUE(run.outcome);
    EXPECT_EQ(run.outcome->result, Result::Installed) << DownloadRow::OutcomeText(*run.outcome);
    ASSERT_FALSE(run.progress.empty());
    EXPECT_EQ(run.progress.back().second, -1);
    EXPECT_TRUE(FileIO::FileExists(m_themes + "\\Sea_Theme\\theme.json"));
}

// Cancelled mid-transfer: no event comes, and neither the partial file nor a theme stays.
TEST_F(DownFileTest, ACancelledDownloadLeavesNothingBehind) {
    const std::string path = "/download/files/Sea_Theme.zip";
    const std::size_t size = FakeServices::Get("service", path).body.size();
    ASSERT_TRUE(FakeServices::AddRule("service", path, {{{"throttle", size / 4}}})); // about 4 s
    const auto before = Snapshot(m_themes);

    Run run;
    auto download = Start(FakeServices::Url("service", path), run);
    // Waiting for the first progress report makes sure the body is being written before the
    // partial file is inspected.
    ASSERT_TRUE(m_dispatcher.yieldUntil([&] { return !run.progress.empty(); }, 10000));
    // SetUp created the downloads folder empty, so its only entry is the partial package.
    const fs::path partial = fs::directory_iterator(PathOf(m_downloads))->path();
    EXPECT_GT(fs::file_size(partial), 0u) << "the body goes straight to the file";
    const std::size_t seen = run.progress.size();
    download->Cancel();
    // Half a second of pumping after Cancel delivers anything already queued; the count of reports
    // must not grow.
    m_dispatcher.waitPumping(500);
    EXPECT_EQ(run.progress.size(), seen);
    download.reset(); // waits for the worker
    // A final pump flushes any event posted while the worker stopped; none may arrive, not even
    // onFinished.
    m_dispatcher.waitPumping(100);

    EXPECT_FALSE(run.outcome);
    EXPECT_TRUE(fs::is_empty(PathOf(m_downloads)));
    EXPECT_EQ(Snapshot(m_themes), before);
}

// A server that holds the transfer cannot hold the cancel: the worker ends at once.
TEST_F(DownFileTest, ACancelEndsATransferTheServerHolds) {
    const std::string path = "/download/files/Sea_Theme.zip";
    // trickle sends the body in parts two seconds apart, so a worker waiting in a read must still
    // end within the 500 ms allowed below.
    ASSERT_TRUE(FakeServices::AddRule("service", path, {{{"trickle", {{"part", "body"}, {"every", 2000}}}}}));
    Run run;
    auto download = Start(FakeServices::Url("service", path), run);
    ASSERT_TRUE(m_dispatcher.yieldUntil([&] { return !run.progress.empty(); }, 10000));
    download->Cancel();
    EXPECT_TRUE(m_dispatcher.yieldUntil([&] { return download->HasEnded(); }, 500));
    download.reset();
    EXPECT_TRUE(fs::is_empty(PathOf(m_downloads)));
}

// A package longer than a download may be, or slower than it may take, fails and leaves no file.
TEST_F(DownFileTest, APackageBeyondTheLimitsFailsAndLeavesNoFile) {
    const std::string path = "/download/files/Sea_Theme.zip";
    // 64 KiB and 60 seconds: the first two cases break the size limit, while the third keeps 1 MiB
    // but allows only 1.5 s against a body sent in parts 200 ms apart.
    const Win::DownloadLimits small{64 * 1024, 60000};
    const struct {
        const char* name;
        Json reply;
        Win::DownloadLimits limits;
        Result result;
        const char* text;
    } cases[] = {
        {"announced longer", {{"size", 64 * 1024 + 1}}, small, Result::TooLarge, "Error:Package Too Large"},
        {"without end", {{"endless", true}}, small, Result::TooLarge, "Error:Package Too Large"},
        {"trickled", {{"trickle", {{"part", "body"}, {"every", 200}}}}, {1 << 20, 1500}, Result::TimedOut,
         "Error:Download Timed Out"},
    };
    // One snapshot of the whole temp folder covers both the themes and the downloads folder, so a
    // leftover from any case shows.
    const auto before = Snapshot(m_temp.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One reply is queued per case, for that case's download.
        ASSERT_TRUE(FakeServices::AddRule("service", path, {c.reply}));
        const Run run = Download(FakeServices::Url("service", path), c.limits);
        ASSERT_TRUE(run.outcome);
        EXPECT_EQ(run.outcome->result, c.result);
        EXPECT_EQ(DownloadRow::OutcomeText(*run.outcome), c.text);
        EXPECT_EQ(Snapshot(m_temp.path()), before);
        EXPECT_TRUE(fs::is_empty(PathOf(m_downloads)));
    }
}

// Each way a download can fail ends with its text and leaves the folders as they were.
TEST_F(DownFileTest, AFailedDownloadOrABadPackageChangesNothing) {
    // Serves a body half as long as its announced Content-Length, which must end as Incomplete.
    LoopbackHttpServer server;
    const std::string package = FakeServices::Get("service", "/download/files/Sea_Theme.zip").body;
    LoopbackReply shortBody;
    shortBody.body = package.substr(0, package.size() / 2);
    shortBody.announcedLength = package.size();
    server.reply("/download/files/Short.zip", shortBody);
    // drop closes the connection without a reply; the 500 rule gives a server error distinct from
    // the 404 of an unknown file.
    ASSERT_TRUE(FakeServices::AddRule("service", "/download/files/Sea_Theme.zip", {{{"drop", true}}}));
    ASSERT_TRUE(FakeServices::AddRule("service", "/download/files/Rain_Particle.zip", {{{"status", 500}}}));

    const struct {
        std::string url;
        Result result;
        std::string text;
    } cases[] = {
        {FakeServices::Url("service", "/download/files/Missing.zip"), Result::ErrorStatus,
         "Error:Download Failed (HTTP 404)"},
        {FakeServices::Url("service", "/download/files/Rain_Particle.zip"), Result::ErrorStatus,
         "Error:Download Failed (HTTP 500)"},
        {FakeServices::Url("service", "/download/files/Sea_Theme.zip"), Result::ConnectionFailed,
         "Error:Connection Failed"},
        {server.url("/download/files/Short.zip"), Result::Incomplete, "Error:Download Incomplete"},
        {FakeServices::Url("service", "/download/files/Evil.zip"), Result::BadPackage, "UnCompress package failed."},
        {FakeServices::Url("service", "/download/files/Broken.zip"), Result::BadPackage,
         "UnCompress package failed."},
    };
    // The snapshot is taken after the rules are set, so each case is compared against the same
    // starting state.
    const auto before = Snapshot(m_temp.path());
    for (const auto& c : cases) {
        const Run run = Download(c.url);
        ASSERT_TRUE(run.outcome) << c.url;
        EXPECT_EQ(run.outcome->result, c.result) << c.url;
        EXPECT_EQ(DownloadRow::OutcomeText(*run.outcome), c.text) << c.url;
        EXPECT_EQ(Snapshot(m_temp.path()), before) << c.url;
        EXPECT_TRUE(fs::is_empty(PathOf(m_downloads))) << c.url;
    }
    EXPECT_FALSE(fs::exists(PathOf(m_temp / "evil.txt")));
}

// A caller that is gone gets no late event.
TEST_F(DownFileTest, NoEventReachesACallerThatIsGone) {
    Run run;
    const auto download = Start(FakeServices::Url("service", "/download/files/Sea_Theme.zip"), run);
    // The token ends right after the start: over 1.5 s of pumping, neither progress nor an outcome
    // may arrive.
    m_caller.end();
    m_dispatcher.waitPumping(1500);
    EXPECT_FALSE(run.outcome);
    EXPECT_TRUE(run.progress.empty());
}

} // namespace
