// The limits every request keeps against the loopback web services stand-in: a server that
// trickles its reply ends the request by its deadline, a stop signal ends it at once, and a reply
// longer than the request's size fails, whether it announces its length or not.
#include "tests/shared/win/FakeServices.h"

#include "shared/win/HttpClient.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using FakeServices::Json;
using Win::HttpClient::Limit;
using Win::HttpClient::Reply;
using Win::HttpClient::Request;

constexpr char kPath[] = "/client/reply.txt";

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(FakeServices::PortsFile().empty())
            << "run the program under fixtures/services/fake_services.py (CTest does)";
        ASSERT_TRUE(FakeServices::Reset());
    }

    static Request Get() {
        Request request;
        request.url = FakeServices::Url("service", kPath);
        request.connectTimeoutMs = 10000;
        request.receiveTimeoutMs = 10000;
        return request;
    }
    static void Script(const Json& reply) { ASSERT_TRUE(FakeServices::AddRule("service", kPath, {reply})); }
};

// The time a request took, in milliseconds, with its reply.
std::pair<long long, Reply> Timed(const Request& request) {
    const auto start = std::chrono::steady_clock::now();
    Reply reply = Win::HttpClient::Send(request);
    const auto took = std::chrono::steady_clock::now() - start;
    return {std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), std::move(reply)};
}

// Each byte comes well within the receive time-out, so only the deadline of the whole exchange
// can end these.
TEST_F(HttpClientTest, ATrickledReplyFailsByItsDeadline) {
    for (const char* part : {"headers", "body"}) {
        SCOPED_TRACE(part);
        Script({{"body", "slow"}, {"trickle", {{"part", part}, {"every", 300}}}});
        Request request = Get();
        request.deadlineMs = 1500;
        const auto [took, reply] = Timed(request);
        EXPECT_FALSE(reply.succeeded());
        EXPECT_EQ(reply.limit, Limit::Deadline) << reply.error;
        EXPECT_GE(took, 1400);
        EXPECT_LT(took, 2500);
    }
}

TEST_F(HttpClientTest, AStopSignalEndsAWaitingRequestAtOnce) {
    Script({{"trickle", {{"part", "headers"}, {"every", 2000}}}});
    Win::HttpClient::StopSignal signal;
    Request request = Get();
    request.stop = &signal;
    std::thread stopper([&signal] {
        std::this_thread::sleep_for(300ms);
        signal.stop();
    });
    const auto [took, reply] = Timed(request);
    stopper.join();
    EXPECT_EQ(reply.limit, Limit::Stopped) << reply.error;
    EXPECT_LT(took, 1000);

    // Once stopped, a request does not even start.
    const std::size_t asked = FakeServices::Log().size();
    const auto [again, refused] = Timed(request);
    EXPECT_EQ(refused.limit, Limit::Stopped);
    EXPECT_LT(again, 200);
    EXPECT_EQ(FakeServices::Log().size(), asked);
}

TEST_F(HttpClientTest, AReplyLongerThanTheLimitFails) {
    constexpr std::uint64_t kLimit = 256 * 1024;
    const struct {
        const char* name;
        Json reply;
        bool succeeds;
    } cases[] = {
        {"exactly the limit", {{"body", "line\r\n"}, {"size", kLimit}}, true},
        {"announced longer", {{"body", "line\r\n"}, {"size", kLimit + 1}}, false},
        {"chunked without end", {{"body", "line\r\n"}, {"endless", true}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.reply);
        Request request = Get();
        request.maxBodyBytes = kLimit;
        const auto [took, reply] = Timed(request);
        EXPECT_EQ(reply.succeeded(), c.succeeds) << reply.error;
        EXPECT_EQ(reply.limit, c.succeeds ? Limit::None : Limit::Size);
        EXPECT_LE(reply.body.size(), kLimit);
        EXPECT_LT(took, 5000);
    }
}

// The exchange itself, for what the limits must not break: a request body, redirects, the status.
TEST_F(HttpClientTest, AnOrdinaryExchangeStillWorks) {
    Request post = Get();
    post.method = "POST";
    post.url = FakeServices::Url("service", "/download/reg/add_item.php");
    post.headers = {{"Content-Type", "multipart/form-data; boundary=b"}};
    post.body = "--b\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nSea\r\n--b--\r\n";
    const Reply posted = Win::HttpClient::Send(post);
    EXPECT_TRUE(posted.succeeded()) << posted.error;
    EXPECT_EQ(posted.body.substr(0, 3), "ok|");

    Request redirected = Get();
    redirected.url = FakeServices::Url("service", "/redirect?to=/weather/ip.php");
    const Reply ip = Win::HttpClient::Send(redirected);
    EXPECT_TRUE(ip.succeeded()) << ip.error;
    EXPECT_EQ(ip.body, "203.0.113.7");

    Request missing = Get();
    missing.url = FakeServices::Url("service", "/status/404");
    const Reply notFound = Win::HttpClient::Send(missing);
    EXPECT_FALSE(notFound.succeeded());
    EXPECT_TRUE(notFound.complete);
    EXPECT_EQ(notFound.status, 404);
}

} // namespace
