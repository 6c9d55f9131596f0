// The data-source base on the manual clock: labels with and without the host's store, the
// refresh timer, bindings in order and their removal, the configuration, the label cache file and
// the threaded refresh.
#include "scene/sources/LabelCacheFile.h"
#include "scene/sources/uKdDataSource.h"
#include "tests/scene/sources/SourceRuntime.h"
#include "tests/shared/TempFolder.h"

#include "shared/FileIO.h"
#include "shared/KConfigIni.h"
#include "shared/uCfg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using uKdDataSource::TkdAsynDataSource;
using uKdDataSource::TkdDataSource;

// Publishes how often it refreshed.
class CountingSource final : public TkdDataSource {
public:
    using TkdDataSource::TkdDataSource;
    // Runs the base refresh first, then publishes the count; the pre-increment makes the first
    // refresh publish "1", so refreshes equals the number of UpdateLabels calls so far.
    void UpdateLabels() override {
        TkdDataSource::UpdateLabels();
        SetLabel("Count", std::to_string(++refreshes));
    }
    int refreshes = 0;
};

// Members are built in declaration order, so the temp folder and runtime exist before any source.
// Sources made in a test body are freed before these members, so the owners bare and store outlive
// every source bound to them.
class DataSourceTest : public ::testing::Test {
protected:
    // The name, "clock" by default, is the prefix the tests use in expressions such as
    // "${clock.Hour}" and the config section read back by the configuration tests.
    std::unique_ptr<CountingSource> Make(kit::meta::Object* owner, std::string name = "clock") {
        auto source = std::make_unique<CountingSource>(rt.runtime(), owner);
        source->SetName(name);
        return source;
    }

    TempFolder temp;
    SourceRuntime rt{1000};
    BareOwner bare;
    StoreOwner store;
    // Shared by every BoundObject of a test: an entry reads "name:Property=expression" for a
    // notification, or "name forgets" when the source lets go of that object.
    Lines log;
};

// Lookups match the label name in any case, a missing label reads as empty, and ClearLabels with
// an empty prefix removes Hour too.
TEST_F(DataSourceTest, WithoutAHostStoreLabelsAreKeptByNameInAnyCase) {
    auto source = Make(&bare);
    source->SetLabel("Hour", "09");
    EXPECT_EQ(source->GetLabel("hour"), "09");
    EXPECT_EQ(source->GetLabel("HOUR"), "09");
    EXPECT_EQ(source->GetLabel("Minute"), "");
    source->ClearLabels("");
    EXPECT_EQ(source->GetLabel("Hour"), "");
}

TEST_F(DataSourceTest, WithTheHostStoreLabelsGoThereUnderTheSourceName) {
    // The trailing delimiter lets the expected cache path be built below by plain concatenation of
    // cachePath, the source name and ".~tmp".
    store.cachePath = (temp / "cache") + std::string(1, FileIO::PathDelimiter());
    {
        // The inner scope frees the source before the check, so the store's call log also holds
        // the "clear" made when the source is destroyed.
        auto source = Make(&store, "weather");
        source->SetLabel("Temperature", "21");
        EXPECT_EQ(store.labels.at("weather.Temperature"), "21");
        EXPECT_EQ(source->GetLabel("Temperature"), "21");
        source->SaveLabels("ignored", "");
        source->InitLabels("ignored", "given.txt");
    }
    const std::string file = store.cachePath + "weather.~tmp";
    EXPECT_EQ(store.calls, (Lines{"save weather. " + file, "init weather. given.txt", "clear weather."}))
        << "the prefix is the source's; a blank file name is the source's cache file; freeing clears";
}

// With enabled true, the flag takes effect only at InitFinished. The timer then fires at its first
// tick, and again after the default 1000 ms interval. With false, nothing runs at any point.
TEST_F(DataSourceTest, EnabledBeforeInitFinishedIsOnlyRecorded) {
    const struct {
        bool enabled;
        bool runs;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        auto source = Make(&bare);
        source->SetEnabled(c.enabled);
        EXPECT_FALSE(source->Started());
        // Two full intervals pass during initialisation, yet refreshes stays 0: SetEnabled before
        // InitFinished only records the flag and starts no timer.
        rt.advance(2000);
        EXPECT_EQ(source->refreshes, 0) << "nothing runs while initialising";
        source->InitFinished();
        EXPECT_EQ(source->GetEnabled(), c.runs);
        rt.advance(20);
        EXPECT_EQ(source->refreshes, c.runs ? 1 : 0) << "a started timer fires at its first tick";
        rt.advance(1000);
        EXPECT_EQ(source->refreshes, c.runs ? 2 : 0);
    }
}

TEST_F(DataSourceTest, CommandsAreRecognisedTrimmedInAnyCase) {
    auto source = Make(&bare);
    source->InitFinished();
    EXPECT_TRUE(source->Cmd(" disable "));
    EXPECT_FALSE(source->GetEnabled());
    // UpdateData refreshes at once, so refreshes is 1 without advancing the clock. The parameter
    // list it is given plays no part.
    EXPECT_TRUE(source->Cmd("UPDATEDATA", {{"ignored", "1"}}));
    EXPECT_EQ(source->refreshes, 1);
    EXPECT_TRUE(source->Cmd("Enable"));
    EXPECT_TRUE(source->GetEnabled());
    EXPECT_TRUE(source->Cmd("ShowSetting")) << "recognised even where no window can open";
    EXPECT_FALSE(source->Cmd("Explode"));
}

// Trace: a's Text is bound, then b's Text, a's Opacity, then a's "text" again. That last one
// matches the first after trimming and ignoring case. The log shows it took the new spelling and
// expression and moved to the end, leaving three entries.
TEST_F(DataSourceTest, BoundObjectsAreToldInBindingOrderWithOneEntryPerProperty) {
    BoundObject a("a", log), b("b", log);
    auto source = Make(&bare);
    source->AddBinding(&a, " Text ", "${clock.Hour}");
    source->AddBinding(&b, "Text", "${clock.Minute}");
    source->AddBinding(&a, "Opacity", "${clock.Percent}");
    source->AddBinding(&a, "text", "${clock.Hour}:${clock.Minute}");
    ASSERT_EQ(source->BindList().size(), 3u) << "binding a property again replaces its entry";
    source->ForceRefresh();
    EXPECT_EQ(log, (Lines{"b:Text=${clock.Minute}", "a:Opacity=${clock.Percent}",
                          "a:text=${clock.Hour}:${clock.Minute}"}));

    log.clear();
    // The cast picks the IKBindingIntf overload, and "OPACITY" matches "Opacity" in any case. The
    // blank property given for b then removes every binding b has.
    source->RemoveBinding(static_cast<UKIntf::IKBindingIntf*>(&a), "OPACITY");
    source->RemoveObjectBinding(&b, "  ");
    source->ForceRefresh();
    EXPECT_EQ(log, (Lines{"a:text=${clock.Hour}:${clock.Minute}"}));
    source->RemoveObjectBinding(&bare);
    EXPECT_EQ(source->BindList().size(), 1u) << "an object that binds nothing has nothing to remove";
}

// First pass: a is told, and its handler appends late; b is told, and its handler removes a, so c
// is not reached. The second pass, with the handlers cleared, walks b, c and then the appended
// late entry.
TEST_F(DataSourceTest, ARemovalDuringANotificationEndsThePass) {
    BoundObject a("a", log), b("b", log), c("c", log), late("late", log);
    auto source = Make(&bare);
    source->AddBinding(&a, "Text", "1");
    source->AddBinding(&b, "Text", "2");
    source->AddBinding(&c, "Text", "3");
    a.onUpdate = [&] { source->AddBinding(&late, "Text", "4"); };
    b.onUpdate = [&] { source->RemoveBinding(static_cast<UKIntf::IKBindingIntf*>(&a)); };
    source->ForceRefresh();
    EXPECT_EQ(log, (Lines{"a:Text=1", "b:Text=2"})) << "the binding added meanwhile waits; the removal ends it";
    log.clear();
    a.onUpdate = nullptr;
    b.onUpdate = nullptr;
    source->ForceRefresh();
    EXPECT_EQ(log, (Lines{"b:Text=2", "c:Text=3", "late:Text=4"}));
}

TEST_F(DataSourceTest, AnObjectThatFreesTheSourceMidPassEndsItSafely) {
    BoundObject a("a", log), b("b", log);
    auto source = Make(&bare);
    source->AddBinding(&a, "Text", "1");
    source->AddBinding(&b, "Text", "2");
    a.onUpdate = [&] { source.reset(); };
    // raw keeps the address for the call, because a's handler empties source. The destruction
    // inside that handler logs both forgets ahead of a's own entry, and b receives no update.
    CountingSource* raw = source.get();
    raw->ForceRefresh();
    EXPECT_EQ(log, (Lines{"a forgets", "b forgets", "a:Text=1"}));
}

// InitFinished started the timer before the source is freed. The 3000 ms advanced afterwards
// produce no update, so only the two forgets are logged, in binding order.
TEST_F(DataSourceTest, FreeingTellsEveryBoundObjectOnceInOrder) {
    BoundObject a("a", log), b("b", log);
    auto source = Make(&bare);
    source->AddBinding(&a, "Text", "1");
    source->AddBinding(&b, "Text", "2");
    b.onUpdate = [] {};
    source->InitFinished();
    source.reset();
    rt.advance(3000);
    EXPECT_EQ(log, (Lines{"a forgets", "b forgets"})) << "and its timer never fires again";
}

// --- The configuration store

class DataSourceConfigTest : public DataSourceTest {
protected:
    // Each test loads its own config file from the temp folder before any source is made, and
    // closes the store when the fixture ends.
    DataSourceConfigTest() { KConfigIni::Initconfig(file); }
    ~DataSourceConfigTest() override { KConfigIni::Closeconfig(); }
    // Writes the text in one step and reloads it, so sources made afterwards read the new
    // contents.
    void WriteConfig(const std::string& text) {
        ASSERT_TRUE(FileIO::WriteBytesAtomic(file, text));
        KConfigIni::Initconfig(file);
    }

    // Base members are built first, so temp exists when this path is formed, and the path is set
    // before the constructor body passes it to Initconfig.
    const std::string file = temp / "config.ini";
};

// Only values that differ from the defaults are written, one per CRLF line. A fresh source, with
// enabled on and interval 1000, therefore writes just the enabled line.
TEST_F(DataSourceConfigTest, SettingsAreWrittenWithoutDefaultsAndReadBackByName) {
    auto source = Make(&bare);
    source->InitFinished();
    source->SaveConfig();
    EXPECT_EQ(KConfigIni::getConfigSec("clock"), "enabled=1\r\n") << "the default interval is left out";

    source->SetInterval(5000);
    source->SetEnabled(false);
    source->SaveConfig();
    // Saveconfig writes the store to the file, and Initconfig reloads it, so again reads the
    // section back from the file.
    ASSERT_TRUE(KConfigIni::Saveconfig());
    KConfigIni::Initconfig(file);
    auto again = Make(&bare);
    again->InitFinished();
    EXPECT_EQ(again->Interval(), 5000);
    EXPECT_FALSE(again->GetEnabled()) << "a configured disable keeps the timer off";
    // 6000 ms covers more than one 5000 ms interval, yet nothing refreshes, because the saved
    // disable holds.
    rt.advance(6000);
    EXPECT_EQ(again->refreshes, 0);
}

// Keys are trimmed and matched in any case, values are trimmed, the malformed line is skipped and
// Name is not applied. The dotted key "Timer.Interval" reaches the interval of the cpu section.
TEST_F(DataSourceConfigTest, AnyPublishedPropertyIsSetByNameButNotTheName) {
    WriteConfig("[clock]\r\n SettingPageTitle = My clock \r\ninterval=250\r\nName=other\r\n\r\nnonsense\r\n"
                "[cpu]\r\nTimer.Interval=300\r\nautoCreateSettingPage=0\r\n");
    auto source = Make(&bare);
    source->InitFinished();
    EXPECT_EQ(source->SettingPageTitle(), "My clock");
    EXPECT_EQ(source->Interval(), 250);
    EXPECT_EQ(source->Name(), "clock");
    auto cpu = Make(&bare, "cpu");
    cpu->InitFinished();
    EXPECT_EQ(cpu->Interval(), 300);
    EXPECT_FALSE(cpu->autoCreateSettingPage());
}

TEST_F(DataSourceConfigTest, TextsWithOuterBlanksOrQuotesReadBackAsTheyWere) {
    // Each title is written by setcfg, saved and reloaded, then read by a fresh source. Outer
    // blanks, quotes and doubled quotes come back unchanged, whereas the unquoted value in the
    // previous test lost its blanks.
    for (const std::string title : {" My clock ", "\"quoted\"", "\"\"twice\"\"", "\" in quotes \""}) {
        SCOPED_TRACE(title);
        auto source = Make(&bare);
        source->setcfg("SettingPageTitle", std::string_view(title), "");
        ASSERT_TRUE(KConfigIni::Saveconfig());
        KConfigIni::Initconfig(file);
        auto again = Make(&bare);
        again->InitFinished();
        EXPECT_EQ(again->SettingPageTitle(), title);
    }
}

// A name of a single blank neither saves a section under "" or " ", nor reads one. In edit mode,
// InitFinished ignores the file's 250, keeping the default 1000, and SaveConfig leaves the section
// as written.
TEST_F(DataSourceConfigTest, ABlankNameOrEditModeReadsAndWritesNothing) {
    WriteConfig("[clock]\r\ninterval=250\r\n");
    auto blank = Make(&bare, " ");
    blank->InitFinished();
    blank->SetInterval(40);
    blank->SaveConfig();
    EXPECT_EQ(KConfigIni::getConfigSec(""), "");
    EXPECT_EQ(KConfigIni::getConfigSec(" "), "");

    auto editing = Make(&bare);
    editing->IsEditMode = true;
    editing->InitFinished();
    EXPECT_EQ(editing->Interval(), 1000);
    editing->SaveConfig();
    EXPECT_EQ(KConfigIni::getConfigSec("clock"), "interval=250\r\n");
}

// --- The label cache file

TEST(LabelCacheFileTest, LinesSplitAtTheFirstEqualsSign) {
    // Trace: "a=b=c" splits at its first '=' into "a" and "b=c". The line without '=' is dropped,
    // an empty key is kept, "x = y " keeps its blanks on both sides, and LF and CRLF both end a
    // line.
    const auto labels = LabelCacheFile::Parse("a=b=c\r\nno equals\r\n=empty key\nx = y \r\n");
    EXPECT_EQ(labels, (LabelCacheFile::Labels{{"a", "b=c"}, {"", "empty key"}, {"x ", " y "}}));
}

// The first three bytes are the UTF-8 byte order mark. The search shows the memo's literal
// backslash-n is not written as-is before a line end, and Parse still restores all three values
// exactly.
TEST(LabelCacheFileTest, TextsOutsideTheCodePageAndLineBreaksComeBack) {
    const LabelCacheFile::Labels labels{{"lunar", "腊月初八"}, {"memo", "one\r\ntwo\\n"}, {"path", "C:\\new\\"}};
    const std::string bytes = LabelCacheFile::Serialize(labels);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.find("two\\n\r\n"), std::string::npos) << "a value stays on its line";
    EXPECT_EQ(LabelCacheFile::Parse(bytes), labels);
    EXPECT_EQ(LabelCacheFile::Parse("path=C:\\new\r\n").at("path"), "C:\\new") << "an older cache is taken as it is";
}

TEST_F(DataSourceTest, TheOwnCacheFileRoundTripsUnderTheCacheFolder) {
    // CachePath is a global, so it is saved first and put back at the end. Every check here is
    // non-fatal, so the restore is reached.
    const std::string savedCache = uCfg::CachePath;
    uCfg::CachePath = temp.path();
    {
        auto source = Make(&bare);
        source->SetLabel("Hour", "09");
        source->SetLabel("Lunar", "腊月");
        source->SaveLabels("", "");
        EXPECT_TRUE(FileIO::FileExists(temp / "clock.~tmp"));
    }
    auto source = Make(&bare);
    source->SetLabel("Stale", "x");
    // Empty prefix and file name select the source's own cache file, whose contents replace every
    // label the source held, Stale included.
    source->InitLabels("", "");
    EXPECT_EQ(source->GetLabel("hour"), "09");
    EXPECT_EQ(source->GetLabel("lunar"), "腊月");
    EXPECT_EQ(source->GetLabel("stale"), "") << "the file replaces what the source held";

    auto other = Make(&bare, "nofile");
    other->SetLabel("Kept", "1");
    other->InitLabels("", "");
    EXPECT_EQ(other->GetLabel("Kept"), "1") << "a missing file leaves the labels";
    uCfg::CachePath = savedCache;
}

// For an empty or relative folder the source has no cache file name, and saving writes nothing
// into the working folder. A relative cachePath in the host's store gives no name either.
TEST_F(DataSourceTest, WithoutAnAbsoluteCacheFolderNoCacheFileIsUsed) {
    const std::string savedCache = uCfg::CachePath;
    for (const char* folder : {"", "relative"}) {
        uCfg::CachePath = folder;
        auto source = Make(&bare);
        EXPECT_EQ(source->CacheFileName(), "") << folder;
        source->SetLabel("Hour", "09");
        source->SaveLabels("", "");
        EXPECT_FALSE(FileIO::PathExists("clock.~tmp")) << "never in the current folder";
    }
    store.cachePath = "cache";
    EXPECT_EQ(Make(&store)->CacheFileName(), "");
    uCfg::CachePath = savedCache;
}

// --- The threaded variant

// A gate the test opens; the fetch waits at it on the worker thread.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    // The predicate form returns at once if release came first, and it checks again after each
    // wakeup.
    void wait() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
    // open is set under the lock so a waiter cannot miss it between its check and its sleep;
    // notify_all runs once the lock is dropped.
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

// Counts live instances through alive, up in the constructor and down in the destructor, so a test
// knows every fetch is freed once the count reads 0.
class SlowFetch final : public uKdDataSource::TAsynFetch {
public:
    SlowFetch(Gate& gate, int value, std::atomic<int>& alive) : m_gate(gate), value(value), m_alive(alive) {
        ++m_alive;
    }
    ~SlowFetch() override { --m_alive; }
    // Runs on the worker thread and blocks at the gate, then stores a result naming its own
    // sequence number.
    void DoGetData() override {
        m_gate.wait();
        result = "fetched " + std::to_string(value);
    }

private:
    Gate& m_gate;

public:
    const int value;
    std::string result;

private:
    std::atomic<int>& m_alive;
};

class SlowSource final : public TkdAsynDataSource {
public:
    SlowSource(scene::SceneRuntime& runtime, Gate& gate, std::atomic<int>& fetches)
        : TkdAsynDataSource(runtime, nullptr), m_gate(gate), m_fetches(fetches) {
        SetName("slow");
    }
    // Raised by each NewFetch call, so the fetches carry 1, 2 and so on in creation order.
    int started = 0;
    std::string data;

protected:
    // The count is passed along so each fetch's result shows which request produced it.
    std::unique_ptr<uKdDataSource::TAsynFetch> NewFetch() override {
        return std::make_unique<SlowFetch>(m_gate, ++started, m_fetches);
    }
    // The static_cast holds because NewFetch creates only SlowFetch objects.
    void ApplyData(uKdDataSource::TAsynFetch& fetch) override { data = static_cast<SlowFetch&>(fetch).result; }
    void UpdateLabels() override {
        TkdAsynDataSource::UpdateLabels();
        SetLabel("Data", data);
    }

private:
    Gate& m_gate;
    std::atomic<int>& m_fetches;
};

// Pumps the main thread until done() holds (the workers run in real time).
bool PumpUntil(kit::Dispatcher& dispatcher, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        // Main-thread work is run on each turn, because a fetch's result is handed over through
        // the dispatcher and is applied only when that work runs.
        dispatcher.processPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST_F(DataSourceTest, AThreadedRefreshPublishesOnTheMainThreadOneAtATime) {
    Gate gate;
    std::atomic<int> fetches{0};
    BoundObject a("a", log);
    SlowSource source(rt.runtime(), gate, fetches);
    source.AddBinding(&a, "Text", "${slow.Data}");
    // The two plain Refresh calls and the forced one all come while fetch 1 is blocked at the
    // gate. Afterwards only one more fetch runs, and the log holds one update per completed fetch.
    source.Refresh();
    source.Refresh();
    source.ForceRefresh();
    EXPECT_EQ(source.started, 1) << "one gathering at a time";
    EXPECT_TRUE(source.isRefreshing);
    gate.release();
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return source.started == 2 && !source.isRefreshing; }));
    EXPECT_EQ(source.GetLabel("Data"), "fetched 2") << "the forced refresh followed the first";
    EXPECT_EQ(log, (Lines{"a:Text=${slow.Data}", "a:Text=${slow.Data}"}));
    // Waiting until every fetch is freed keeps gate and fetches, which the fetches refer to, alive
    // until the worker is done with them.
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return fetches == 0; }));
}

TEST_F(DataSourceTest, AThreadedRefreshThatEndsAfterTheSourceIsGoneTouchesNothing) {
    Gate gate;
    std::atomic<int> fetches{0};
    BoundObject a("a", log);
    auto source = std::make_unique<SlowSource>(rt.runtime(), gate, fetches);
    source->AddBinding(&a, "Text", "${slow.Data}");
    source->Refresh();
    // The source is freed while its fetch is still blocked. The log then holds only the forget,
    // with no update after the release.
    source.reset();
    gate.release();
    ASSERT_TRUE(PumpUntil(rt.dispatcher, [&] { return fetches == 0; })) << "the fetch ends and is freed";
    EXPECT_EQ(log, (Lines{"a forgets"}));
}

// The worker is held until its source and its runtime (dispatcher included) are gone; when it
// ends it must hand nothing to the dispatcher that was.
TEST_F(DataSourceTest, AThreadedRefreshThatEndsAfterItsRuntimeIsGoneTouchesNothing) {
    Gate gate;
    std::atomic<int> fetches{0};
    auto runtime = std::make_unique<SourceRuntime>(1000);
    auto source = std::make_unique<SlowSource>(runtime->runtime(), gate, fetches);
    source->Refresh();
    source.reset();
    runtime.reset();
    gate.release();
    // No dispatcher remains to pump, so the loop only sleeps; the count reaching 0 shows the
    // worker freed the fetch by itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fetches != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(fetches, 0) << "the fetch ends and is freed on its own";
}

// LoadCache publishes labels from the data already held, creating no fetch and leaving
// isRefreshing false.
TEST_F(DataSourceTest, LoadCachePublishesWithoutGathering) {
    Gate gate;
    std::atomic<int> fetches{0};
    SlowSource source(rt.runtime(), gate, fetches);
    source.data = "cached";
    source.LoadCache();
    EXPECT_EQ(source.GetLabel("Data"), "cached");
    EXPECT_EQ(source.started, 0);
    EXPECT_FALSE(source.isRefreshing);
}

} // namespace
