// The update check: the decision on the server's reply against the running version, the requests
// it makes, and the window's pages on a headless form with a host that answers as scripted and
// runs the worker when the test lets it.
#include "engine/FrmCheckUpdateFmx.h"
#include "engine/UpdateCheck.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/Memo.h"
#include "kit/widgets/Text.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lumivo::TFrmCheckUpdateFmx;
using UpdateCheck::Outcome;
using Page = TFrmCheckUpdateFmx::Page;
using Lines = std::vector<std::string>;

// Root for every address built here; Decide falls back to its root page when the offered address
// is no page address, and the scripted host strips it to find the file.
constexpr const char* kSite = "http://update.test";

TEST(UpdateCheck, DecidesOnTheReplyAgainstTheRunningVersion) {
    const struct {
        const char* reply;
        const char* running;
        Outcome outcome;
        const char* page;
    } cases[] = {
        // An offer: the address lower-cased, the version up to the next "=".
        {"HTTP://Dl.Test/Setup_2.1.0.EXE=2.1.0", "2.0.0.1", Outcome::NewVersion, "http://dl.test/setup_2.1.0.exe"},
        {"  https://dl.test/a=2.1.0=beta\r\n", "2.0.0.1", Outcome::NewVersion, "https://dl.test/a"},
        // Not a page address: the site's root page.
        {"setup.exe=2.1.0", "2.0.0.1", Outcome::NewVersion, "http://update.test/"},
        {"=3.0", "2.0.0.1", Outcome::NewVersion, "http://update.test/"},
        // Numbers compare part by part, not as joined digits.
        {"u=2.0.0", "1.10.0.0", Outcome::NewVersion, "http://update.test/"},
        {"u=1.10.0", "2.0.0.1", Outcome::NoNewVersion, ""},
        {"u=1.23", "1.2.3.0", Outcome::NewVersion, "http://update.test/"},
        {"u=1.2.3", "1.23.0.0", Outcome::NoNewVersion, ""},
        {"u=2.0.0", "2.0.0.1", Outcome::NoNewVersion, ""},
        {"u=2.0", "2.0.0.9", Outcome::NoNewVersion, ""},
        // A running version of 100 or less, or none, never takes an offer.
        {"u=9.0.0", "1.0.0.0", Outcome::NoNewVersion, ""},
        {"u=9.0.0", "", Outcome::NoNewVersion, ""},
        // No "=": nothing offered; no answer or a version that is no number: a failed check.
        {"2.1.0", "2.0.0.1", Outcome::NoNewVersion, ""},
        {" \r\n", "2.0.0.1", Outcome::Failed, ""},
        {"abc=x.y", "2.0.0.1", Outcome::Failed, ""},
        {"abc=7", "2.0.0.1", Outcome::Failed, ""},
        {"abc=2.x.1", "2.0.0.1", Outcome::Failed, ""},
        {"abc=", "2.0.0.1", Outcome::Failed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " / " + c.running);
        const UpdateCheck::Decision decision = UpdateCheck::Decide(c.reply, c.running, kSite);
        EXPECT_EQ(decision.outcome, c.outcome);
        // downloadPage stays empty unless the outcome is NewVersion, as every row expects.
        EXPECT_EQ(decision.downloadPage, c.page);
    }
}

TEST(UpdateCheck, FileAddressesCarryASeventeenDigitLocalTimeStamp) {
    // Each field is zero-padded: 2024,3,7,9,5,4,12 gives 2024 03 07 09 05 04 012, four digits plus
    // five pairs plus three, 17 in all, appended as the t= query.
    EXPECT_EQ(UpdateCheck::FileUrl(kSite, UpdateCheck::kVersionFile, {2024, 3, 7, 9, 5, 4, 12}),
              "http://update.test/update/lmv_update.txt?t=20240307090504012");
    EXPECT_EQ(UpdateCheck::TimeStamp({1999, 12, 31, 23, 59, 58, 999}), "19991231235958999");
}

TEST(UpdateCheck, TheShownLogKeepsItsTextAndDropsWhatAnEditControlCannotTake) {
    const struct {
        const char* log;
        const char* shown;
    } cases[] = {
        {"Version 2.1.0\r\n- Fixes\tand more\n", "Version 2.1.0\r\n- Fixes\tand more\n"},
        {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
        // Windows-1252's 0x98 as read in that code page, and other modifier letters.
        {"\xCB\x9C at the start\r\n\xCB\x9C", "~ at the start\r\n~"},
        {"0\xCB\x9A 1\xCB\x86 2\xCA\xBC", "0\xEF\xBF\xBD 1^ 2'"},
        // Controls other than tab, CR and LF, C0 and C1 alike.
        {"a\x01\x1B[31mb\x7F" "c\xC2\x85\xC2\x9F", "a[31mbc"},
        // Ill-formed UTF-8.
        {"a\xFF\xC3" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        // The length comes from strlen, so each row stops at its own terminating NUL.
        EXPECT_EQ(UpdateCheck::ShownLog(std::string_view(c.log, std::strlen(c.log))), c.shown);
    }
    // A string of length 3 keeps the NUL that a C string would end on, and it is dropped like the
    // other controls.
    EXPECT_EQ(UpdateCheck::ShownLog(std::string("a\0b", 3)), "ab");
}

// An edit control takes long over one very long line: such lines are broken, after a blank when
// one is near.
TEST(UpdateCheck, TheShownLogBreaksVeryLongLines) {
    const std::string unbroken(2500, 'x');
    // With no blank to break after, the 2500 characters split at exactly 1000 each: 1000, CRLF,
    // 1000, CRLF, 500.
    EXPECT_EQ(UpdateCheck::ShownLog(unbroken),
              std::string(1000, 'x') + "\r\n" + std::string(1000, 'x') + "\r\n" + std::string(500, 'x'));
    const std::string word = "word ";
    std::string words;
    // "word " is 5 characters, so the loop stops after 240 of them at exactly 1200; after "-
    // first\r\n" the long line starts at offset 9.
    while (words.size() < 1200)
        words += word;
    const std::string shown = UpdateCheck::ShownLog("- first\r\n" + words);
    // Searching from 9 skips the CRLF that ends "- first".
    const std::size_t firstBreak = shown.find("\r\n", 9);
    // 1000 is a multiple of 5, so the line's 1000th character is a blank and the break comes right
    // after it.
    EXPECT_EQ(firstBreak, 9 + 1000u) << "after the last blank within the length";
    EXPECT_EQ(shown.substr(firstBreak - 5, 7), "word \r\n");
    std::string rejoined = shown;
    // Removing that one CRLF restores the input, so breaking only inserts line ends and drops no
    // text.
    rejoined.erase(firstBreak, 2);
    EXPECT_EQ(rejoined, "- first\r\n" + words);
    // Lines of exactly 1000 and 999 characters stay whole, and a bare LF counts as a line end, so
    // the limit is 1000 characters per line.
    const std::string lines = "short\r\n" + std::string(1000, 'y') + "\n" + std::string(999, 'z');
    EXPECT_EQ(UpdateCheck::ShownLog(lines), lines);
}

// Host that records each requested address and each side effect, answers from replies, and holds
// background work until RunBackground so a test decides when the worker runs.
class ScriptedHost final : public Lumivo::CheckUpdateHost {
public:
    std::map<std::string, std::optional<std::string>> replies; // by file; absent: no answer
    std::string running = "2.0.0.1";
    Lines requests;
    Lines calls;
    std::vector<std::function<void()>> background;

    // As the engine's host: a scripted reply longer than the limit is too long.
    TextReply DownToString(const std::string& url, std::size_t maxBytes) override {
        requests.push_back(url);
        // The query and the site prefix are cut off, so the replies are keyed by the file path as
        // kVersionFile and kLogFile give it; every requested address must start with kSite.
        const std::string file = url.substr(0, url.find('?')).substr(std::string(kSite).size());
        const auto scripted = replies.find(file);
        // A file not in replies, or one mapped to nullopt, is a failed request; an empty string is
        // still received.
        if (scripted == replies.end() || !scripted->second)
            return {TextReply::Status::Failed, {}};
        // Only a reply over maxBytes is too long, so exactly maxBytes is received, which the "at
        // the limit" case relies on.
        if (scripted->second->size() > maxBytes)
            return {TextReply::Status::TooLong, {}};
        return {TextReply::Status::Received, *scripted->second};
    }
    // A fixed time, so every address carries the stamp 20240307090504012.
    UpdateCheck::LocalTime LocalNow() override { return {2024, 3, 7, 9, 5, 4, 12}; }
    void RunInBackground(std::function<void()> work) override { background.push_back(std::move(work)); }
    std::string RunningVersion() override { return running; }
    void OpenURL(const std::string& url) override { calls.push_back("OpenURL " + url); }
    void OpenHomePage() override { calls.push_back("OpenHomePage"); }
    void WindowShown() override { calls.push_back("Shown"); }

    void RunBackground() {
        // The queue is moved out first, so work queued while these run waits for the next call
        // instead of changing the vector being walked.
        auto work = std::move(background);
        background.clear();
        for (auto& w : work)
            w();
    }
};

// Builds a form on headless kit services with manual time and the scripted host, and counts its
// closings in closed.
class CheckUpdateFormTest : public ::testing::Test {
protected:
    CheckUpdateFormTest() { MakeForm(); }

    void MakeForm() {
        // Each call replaces the form and destroys the previous one; host, closed and dispatcher
        // are not reset here.
        form = std::make_unique<TFrmCheckUpdateFmx>(services, timers, host, kSite);
        form->onClosed = [this] { ++closed; };
    }
    void Offer(const std::string& reply) {
        host.replies[std::string(UpdateCheck::kVersionFile)] = reply;
        host.replies[std::string(UpdateCheck::kLogFile)] = "Version 2.1.0\r\n- Fixes";
    }
    // A check as the engine starts it, the worker run and its answer delivered.
    void Check(bool silent) {
        form->CheckUpdate(silent);
        // A shown check opens the window before the worker runs; a silent one stays hidden unless
        // its answer shows it.
        if (!silent)
            form->Show();
        host.RunBackground();
        Settle();
    }
    // Runs the posted tasks and those they post (the answer, then the closing it leads to); a
    // task that kept posting itself would fail the test's checks rather than hold it.
    void Settle() {
        constexpr int kMaxRounds = 100;
        // The loop ends on the first round that runs no task, or after 100 rounds.
        for (int round = 0; round < kMaxRounds && dispatcher.processPending() > 0; ++round) {
        }
    }
    // The dynamic_cast on a reference throws std::bad_cast if the named control is no kit::Text.
    std::string Text(std::string_view name) { return dynamic_cast<kit::Text&>(form->control(name)).text(); }
    void Click(std::string_view name) {
        const kit::Control& c = form->control(name);
        // Clicks the control's centre, converted to form coordinates, through the headless window,
        // then settles so the work the click posts runs.
        kit::HeadlessWindow::of(form->form()).click(c.localToAbsolute({c.width() / 2, c.height() / 2}));
        Settle();
    }
    bool Visible() { return form->form().isVisible(); }

    // Members are built top to bottom and destroyed in reverse: clock before timers, timers before
    // dispatcher, all before services and the form, which is destroyed first.
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    ScriptedHost host;
    std::unique_ptr<TFrmCheckUpdateFmx> form;
    int closed = 0;
};

TEST_F(CheckUpdateFormTest, StartsOnTheBusyPageWithItsTexts) {
    EXPECT_EQ(form->form().caption(), "Check Update");
    EXPECT_EQ(form->form().windowClass(), "FMTFrmCheckUpdateFmx");
    // Only constructed: no check has started, so the busy page and the hidden window are the
    // starting state.
    EXPECT_EQ(form->page(), Page::Checking);
    EXPECT_EQ(Text("lbChecking"), "Checking Update...");
    EXPECT_FALSE(Visible());
}

TEST_F(CheckUpdateFormTest, ANewVersionShowsItsLogEvenWhenSilentAndUpdateNowOpensTheDownload) {
    Offer("HTTP://Dl.Test/Setup_2.1.0.exe=2.1.0\r\n");
    Check(true);
    // Both files are asked for with the same stamp, the version file first.
    EXPECT_EQ(host.requests, (Lines{"http://update.test/update/lmv_update.txt?t=20240307090504012",
                                    "http://update.test/update/lmv_update_log.txt?t=20240307090504012"}));
    EXPECT_TRUE(Visible());
    EXPECT_EQ(form->page(), Page::Log);
    EXPECT_EQ(Text("lbWhatsNew"), "What's New");
    EXPECT_EQ(dynamic_cast<kit::Memo&>(form->control("mmLog")).text(), "Version 2.1.0\r\n- Fixes");
    // A silent check that finds a new version still shows the window, and the host hears Shown
    // once.
    EXPECT_EQ(host.calls, (Lines{"Shown"}));

    Click("btUpdateNow");
    // The opened address is the one Decide lower-cased from the reply.
    EXPECT_EQ(host.calls, (Lines{"Shown", "OpenURL http://dl.test/setup_2.1.0.exe"}));
    EXPECT_FALSE(Visible());
    EXPECT_EQ(closed, 1);
}

TEST_F(CheckUpdateFormTest, NoNewVersionOrAFailedCheckClosesASilentWindowAndShowsTheTrays) {
    const struct {
        std::optional<std::string> reply;
        const char* text;
    } cases[] = {
        {"http://dl.test/a=2.0.0", "Already the Latest Version"},
        {"2.1.0", "Already the Latest Version"},
        {"abc=x.y", "Check Update Failed, Please View the WebSite for More Information"},
        {"", "Check Update Failed, Please View the WebSite for More Information"},
        {std::nullopt, "Check Update Failed, Please View the WebSite for More Information"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.value_or("(no answer)"));
        for (const bool silent : {true, false}) {
            // Each case runs silent and shown on a new form; the host outlives MakeForm, so its
            // state is cleared by hand.
            MakeForm();
            closed = 0;
            host.calls.clear();
            host.requests.clear();
            host.replies = {{std::string(UpdateCheck::kVersionFile), c.reply}};
            Check(silent);
            EXPECT_EQ(form->page(), Page::NoNewVersion);
            EXPECT_EQ(Text("lbNoNewVer"), c.text);
            EXPECT_EQ(Visible(), !silent);
            EXPECT_EQ(closed, silent ? 1 : 0);
            EXPECT_EQ(host.calls, silent ? Lines() : Lines{"Shown"});
            // The change log is asked for only after a reply.
            EXPECT_EQ(host.requests.size(), c.reply && !c.reply->empty() ? 2u : 1u);
        }
    }
}

TEST_F(CheckUpdateFormTest, AfterAFailedCheckTheTrayStartsANewOneAndACheckRunningIsNotDoubled) {
    // Nothing is scripted yet, so the version request fails.
    Check(true); // no answer
    EXPECT_FALSE(form->isChecking());

    Offer("http://dl.test/b=2.2.0");
    form->CheckUpdate(false);
    form->CheckUpdate(false); // while the first runs: only its silence changes
    EXPECT_EQ(form->page(), Page::Checking);
    // The second call started no second worker: one job is queued.
    EXPECT_EQ(host.background.size(), 1u);
    host.RunBackground();
    // One round of posted tasks is enough to deliver this answer.
    dispatcher.processPending();
    EXPECT_EQ(form->page(), Page::Log);
    // Only the part before the version's "=" is kept as the address.
    EXPECT_EQ(form->updateURL, "http://dl.test/b");
}

TEST_F(CheckUpdateFormTest, TheWebsiteButtonsOpenTheHomePageAndCloseCloses) {
    for (const char* name : {"btViewWebsite", "btClose"}) {
        SCOPED_TRACE(name);
        MakeForm();
        host.calls.clear();
        closed = 0;
        host.replies = {{std::string(UpdateCheck::kVersionFile), "u=1.0"}};
        Check(false);
        Click(name);
        // Close only closes; View Website also opens the home page.
        const Lines expected = std::string(name) == "btClose" ? Lines{"Shown"} : Lines{"Shown", "OpenHomePage"};
        EXPECT_EQ(host.calls, expected);
        EXPECT_FALSE(Visible());
        EXPECT_EQ(closed, 1);
    }
    MakeForm();
    host.calls.clear();
    // btViewHome is clicked on the Log page, so this check must offer a new version; calls are
    // cleared after it to drop Shown.
    Offer("u=3.0");
    Check(false);
    host.calls.clear();
    Click("btViewHome");
    EXPECT_EQ(host.calls, (Lines{"OpenHomePage"}));
}

TEST_F(CheckUpdateFormTest, AReplyLongerThanItsFileCanBeFailsTheCheck) {
    const std::string offer = "http://dl.test/c=2.2.0\r\n";
    const std::string log(UpdateCheck::kMaxLogBytes, 'x');
    const struct {
        const char* name;
        std::string reply;
        std::string log;
        Page page;
    } cases[] = {
        {"version file", offer + std::string(UpdateCheck::kMaxVersionBytes, ' '), "", Page::NoNewVersion},
        {"change log", offer, log + "x", Page::NoNewVersion},
        {"change log at the limit", offer, log, Page::Log},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeForm();
        host.replies = {{std::string(UpdateCheck::kVersionFile), c.reply},
                        {std::string(UpdateCheck::kLogFile), c.log}};
        Check(false);
        EXPECT_EQ(form->page(), c.page);
        if (c.page == Page::NoNewVersion) {
            EXPECT_EQ(Text("lbNoNewVer"), "Check Update Failed, Please View the WebSite for More Information");
        }
    }
}

// What the server sends passes through the shown log's filter, whatever path it takes.
TEST_F(CheckUpdateFormTest, TheChangeLogIsShownFiltered) {
    Offer("u=3.0");
    host.replies[std::string(UpdateCheck::kLogFile)] = "\xCB\x9C 3.0\x1B\r\n";
    Check(true);
    EXPECT_EQ(dynamic_cast<kit::Memo&>(form->control("mmLog")).text(), "~ 3.0\r\n");
    // An answer handed straight to CheckUpdateFinished goes through the same filter: the control
    // byte is dropped and the rest replaced.
    form->CheckUpdateFinished("u=3.0", "\x01\xCB\x9A");
    EXPECT_EQ(dynamic_cast<kit::Memo&>(form->control("mmLog")).text(), "\xEF\xBF\xBD");
}

TEST_F(CheckUpdateFormTest, AReplyForAWindowThatIsGoneIsDropped) {
    Offer("u=3.0");
    form->CheckUpdate(true);
    // The form is gone before the worker runs and posts its answer; nothing reaches the host, not
    // even Shown.
    form.reset();
    host.RunBackground();
    dispatcher.processPending();
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
