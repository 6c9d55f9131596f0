// The update check window made in the test's own process on the real Windows backend, as the
// engine keeps it, asking the loopback update server over WinHTTP: a failed request (an error
// status, a dropped connection, an empty reply) ends the check with its message instead of
// leaving the busy page, a silent check frees its window, and the next check starts afresh.
#include "tests/engine/win/ManagerWindowFixture.h"
#include "engine/win/CheckUpdateWindow.h"
#include "kit/widgets/Text.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using Lumivo::TFrmCheckUpdateFmx;
using Page = TFrmCheckUpdateFmx::Page;
constexpr char kVersionFile[] = "/update/lmv_update.txt";
constexpr char kFailed[] = "Check Update Failed, Please View the WebSite for More Information";

// The engine's kit services of the in-process manager tests, with the update window beside them.
class CheckUpdateWindowTest : public ManagerWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(FakeServices::Reset()) << "the test program runs without the web services stand-in";
    }

    // Pumps until the check's answer came.
    bool WaitChecked() {
        return dispatcher.yieldUntil(
            [this] { return !updates.window() || !updates.window()->isChecking(); }, 15000);
    }
    std::string NoNewVersionText() {
        return dynamic_cast<kit::Text&>(updates.window()->control("lbNoNewVer")).text();
    }

    Lumivo::CheckUpdateWindow updates{kit, nullptr};
    const std::string site = FakeServices::SiteOrClosed("update_intl");
};

TEST_F(CheckUpdateWindowTest, AFailedRequestReportsTheFailureAndASilentOneFreesTheWindow) {
    for (const FakeServices::Json& reply :
         {FakeServices::Json{{"status", 500}, {"body", "http://x/a=9.0.0"}}, FakeServices::Json{{"drop", true}},
          FakeServices::Json{{"empty", true}}, FakeServices::Json{{"status", 404}}}) {
        SCOPED_TRACE(reply.dump());
        ASSERT_TRUE(FakeServices::AddRule("update_intl", kVersionFile, {reply}, true));

        updates.check(true, site);
        ASSERT_TRUE(WaitChecked());
        dispatcher.waitPumping(100); // the closed window freed
        EXPECT_EQ(updates.window(), nullptr);

        updates.check(false, site);
        ASSERT_TRUE(updates.window());
        EXPECT_TRUE(updates.window()->form().isVisible());
        ASSERT_TRUE(WaitChecked());
        EXPECT_EQ(updates.window()->page(), Page::NoNewVersion);
        EXPECT_EQ(NoNewVersionText(), kFailed);
        EXPECT_TRUE(updates.window()->form().isVisible());
        updates.window()->form().close();
        dispatcher.waitPumping(100);
        EXPECT_EQ(updates.window(), nullptr);
    }
}

TEST_F(CheckUpdateWindowTest, TheServersOwnOfferIsNoNewVersionForThisProgram) {
    // This test program carries the engine's version resource: the version the server offers.
    updates.check(false, site);
    ASSERT_TRUE(WaitChecked());
    EXPECT_EQ(updates.window()->page(), Page::NoNewVersion);
    EXPECT_EQ(NoNewVersionText(), "Already the Latest Version");
    EXPECT_EQ(FakeServices::Log().size(), 2u); // the version file and the change log
}

} // namespace
