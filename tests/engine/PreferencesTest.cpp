// The preferences and about windows on headless forms, with a host that records what they ask of
// the engine, the settings store and the system; languages come from files in a test folder.
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "engine/FrmAboutFmx.h"
#include "engine/FrmPreferences.h"
#include "shared/KLang.h"
#include "shared/uCfg.h"
#include "shared/uKdSimpleImage.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Memo.h"
#include "kit/widgets/Switch.h"
#include "kit/widgets/TabControl.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Lumivo::TFrmAboutFmx;
using Lumivo::TFrmPreferences;

// Serves both windows; each request becomes one text line in calls, so tests compare exact
// sequences, and AppVersion gives "2.4.1", which the about window shows as "Ver 2.4.1".
class RecordingHost final : public Lumivo::PreferencesHost, public Lumivo::AboutHost {
public:
    Lines calls;

    void WriteRootBool(std::string_view key, bool value) override {
        calls.push_back("write " + std::string(key) + "=" + (value ? "1" : "0"));
    }
    // The default is recorded with the value, so a test sees the def each write passes.
    void WriteRootInt(std::string_view key, int value, int def) override {
        calls.push_back("write " + std::string(key) + "=" + std::to_string(value) + " def " + std::to_string(def));
    }
    void WriteRootText(std::string_view key, std::string_view value, std::string_view def) override {
        calls.push_back("write " + std::string(key) + "=" + std::string(value) + " def " + std::string(def));
    }
    void SaveSettings() override { calls.push_back("save"); }
    void SetAutoRun(bool enable) override { calls.push_back(std::string("autorun ") + (enable ? "on" : "off")); }
    void ApplyTaskbarStyle(int style) override { calls.push_back("taskbar " + std::to_string(style)); }
    void ResetTaskbarLook() override { calls.push_back("reset taskbar"); }
    void SetPauseWhenFullscreen(bool on) override { calls.push_back(std::string("watcher ") + (on ? "on" : "off")); }
    void RefreshAllLang() override { calls.push_back("refresh languages"); }
    std::string AppVersion() override { return "2.4.1"; }
    void OpenURL(const std::string& address) override { calls.push_back("open " + address); }
};

// Depth-first search in child order: a child's descendants are searched before its later siblings,
// and the first match wins.
kit::Control* FindNamed(kit::Control& parent, std::string_view name) {
    for (kit::Control* child : parent.children()) {
        if (child->name() == name)
            return child;
        if (kit::Control* found = FindNamed(*child, name))
            return found;
    }
    return nullptr;
}

// The control of that name and class on the form; the test stops when there is none.
template <class T> T& Named(kit::Control& root, std::string_view name) {
    // A control of another class gives null here, so it is reported like a missing one; the
    // exception fails the test.
    T* found = dynamic_cast<T*>(FindNamed(root, name));
    if (!found)
        throw std::out_of_range("no control " + std::string(name));
    return *found;
}

// The options of the "Root" section and the language, as the engine read them at start.
struct Options {
    bool isAutoRun;
    bool isPauseWhenFullscreeApp;
    bool isDblClickDesktopShowHideIcons;
    bool isDblClickDeskAddRandSpt;
    int TranslucentTaskbarStyle;
    bool G_IsDebugMode;
    bool ThemeGlobleMute;
    int ThemeGlobleVolume;
    std::string LangName;

    // Snapshot of the globals, compared with == to show that Cancel or the close box changed
    // nothing.
    static Options Current() {
        return {uCfg::isAutoRun, uCfg::isPauseWhenFullscreeApp, uCfg::isDblClickDesktopShowHideIcons,
                uCfg::isDblClickDeskAddRandSpt, uCfg::TranslucentTaskbarStyle, uCfg::G_IsDebugMode,
                uCfg::ThemeGlobleMute, uCfg::ThemeGlobleVolume, KLang::LangName};
    }
    void makeCurrent() const {
        uCfg::isAutoRun = isAutoRun;
        uCfg::isPauseWhenFullscreeApp = isPauseWhenFullscreeApp;
        uCfg::isDblClickDesktopShowHideIcons = isDblClickDesktopShowHideIcons;
        uCfg::isDblClickDeskAddRandSpt = isDblClickDeskAddRandSpt;
        uCfg::TranslucentTaskbarStyle = TranslucentTaskbarStyle;
        uCfg::G_IsDebugMode = G_IsDebugMode;
        uCfg::ThemeGlobleMute = ThemeGlobleMute;
        uCfg::ThemeGlobleVolume = ThemeGlobleVolume;
        KLang::LangName = LangName;
        // Loads the language file named after LangName, so "fr" reads LangPath + "fr.txt" and the
        // texts change with it.
        KLang::InitLangIni(KLang::LangPath + LangName + ".txt");
    }
    friend bool operator==(const Options&, const Options&) = default;
};

// The style list is translated as one key, the comma-joined English names; French translates only
// its name and Preferences, so other texts stay English in it.
constexpr const char* kGerman = "[Lang]\r\nLangName=Deutsch\r\nPreferences=Einstellungen\r\nCommon=Allgemein\r\n"
                                "Language=Sprache\r\nApply=Anwenden\r\nCancel=Abbrechen\r\n"
                                "Disable,Translucent,Aero Blur=Aus,Durchscheinend,Verwischt\r\n"
                                "About=Info\r\nCREDITS=DANK\r\nTranslator=Übersetzer\r\n";
constexpr const char* kFrench = "[Lang]\r\nLangName=Français\r\nPreferences=Préférences\r\n";

class PreferencesTest : public ::testing::Test {
protected:
    // The languages folder is the temp folder, holding the German and French files.
    PreferencesTest() {
        KLang::LangPath = temp.path() + Delim();
        FileIO::WriteBytesAtomic(KLang::LangPath + "de.txt", kGerman);
        FileIO::WriteBytesAtomic(KLang::LangPath + "fr.txt", kFrench);
        // At start: everything the engine's defaults say, but the language French.
        Options{true, false, false, true, 2, false, true, 60, "fr"}.makeCurrent();
    }
    // Options and language are globals shared by all tests, so the values captured before the test
    // are put back.
    ~PreferencesTest() override {
        saved.makeCurrent();
        KLang::LangPath = savedLangPath;
        KLang::InitLangIni(savedLangFile);
    }

    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }

    // Each call makes a new window, replacing the last; onClosed adds "closed" to the same call
    // list, so closing shows in order after the writes.
    TFrmPreferences& Open() {
        prefs = std::make_unique<TFrmPreferences>(services, host);
        prefs->onClosed = [this](TFrmPreferences&) { host.calls.push_back("closed"); };
        prefs->form().show();
        return *prefs;
    }
    template <class T> T& Control(std::string_view name) { return Named<T>(prefs->form().root(), name); }
    // Pending work is run after the button, so whatever it posted, such as closing, has happened
    // before the calls are read.
    void Press(std::string_view button) {
        Control<kit::Button>(button).activate();
        dispatcher.processPending();
    }
    Lines Calls() { return std::exchange(host.calls, {}); }

    // Declared before the other members and set in member initialisation, so they capture the
    // globals before the constructor body changes them.
    const Options saved = Options::Current();
    const std::string savedLangPath = KLang::LangPath;
    const std::string savedLangFile = KLang::LangIniFilePath;
    TempFolder temp;
    // A manual clock starting at 1000 drives the timers and dispatcher, so posted work runs only
    // when processPending is called.
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    RecordingHost host;
    std::unique_ptr<TFrmPreferences> prefs;
};

TEST_F(PreferencesTest, ShowsTheOfferedRowsFilledFromTheOptionsInUse) {
    Open();
    EXPECT_EQ(prefs->form().caption(), "Préférences");
    EXPECT_EQ(prefs->form().kind(), kit::FormKind::Tool);
    // Only the one tab is shown.
    EXPECT_EQ(Control<kit::TabControl>("tcMain").tabCount(), 1);
    const struct {
        const char* control;
        bool shown;
    } rows[] = {{"cbbLang", true},         {"chkAutoStart", true},
                {"cbbMonitor", false},     {"swStopWhenFullscreeApp", true},
                {"swDblClickDesktopShowHideIcons", false}, {"swDblAdd", false},
                {"combTransTb", true},     {"swDebugMode", false}};
    // Each control sits in its own row, so the row's visibility is its parent's.
    for (const auto& row : rows)
        EXPECT_EQ(Control<kit::Control>(row.control).parent()->isVisible(), row.shown) << row.control;

    auto& languages = Control<kit::ComboBox>("cbbLang");
    // The languages are listed by the LangName in each file.
    EXPECT_EQ(languages.items(), (Lines{"Deutsch", "Français"}));
    EXPECT_EQ(languages.selectedText(), "Français");
    EXPECT_TRUE(Control<kit::Switch>("chkAutoStart").isChecked());
    EXPECT_FALSE(Control<kit::Switch>("swStopWhenFullscreeApp").isChecked());
    EXPECT_EQ(Control<kit::ComboBox>("combTransTb").items(), (Lines{"Disable", "Translucent", "Aero Blur"}));
    // Index 2 from TranslucentTaskbarStyle 2 set in the constructor.
    EXPECT_EQ(Control<kit::ComboBox>("combTransTb").itemIndex(), 2);
    EXPECT_EQ(prefs->oldLangName(), "fr");
    EXPECT_TRUE(Calls().empty()) << "filling the controls changes nothing";
}

TEST_F(PreferencesTest, ApplyWithoutChangesStillWritesEveryKeyOnceAndSavesOnce) {
    Open();
    Press("btApply");
    // Autorun and taskbar are applied first, then each key is written once, saved once, and the
    // fullscreen watcher set last; the window stays open.
    EXPECT_EQ(Calls(), (Lines{"autorun on", "taskbar 2", "write AutoRun=1", "write LangName=fr def ",
                              "write isPauseWhenFullscreeApp=0", "write ThemeGlobleMute=1",
                              "write ThemeGlobleVolume=60 def 1234568", "write isDblClickDesktopShowHideIcons=0",
                              "write isDblClickDeskAddRandSpt=1", "write TranslucentTaskbarStyle=2 def 1234568",
                              "write IsDebugMode=0", "save", "watcher off"}));
    EXPECT_TRUE(prefs->form().isVisible());
}

TEST_F(PreferencesTest, OkAppliesTheChangedControlsAndCloses) {
    Open();
    Control<kit::Switch>("chkAutoStart").setChecked(false);
    Control<kit::Switch>("swStopWhenFullscreeApp").setChecked(true);
    Control<kit::ComboBox>("combTransTb").setItemIndex(1);
    EXPECT_TRUE(Calls().empty()) << "nothing acts before Apply";
    // OK applies as Apply does and then closes, so "closed" follows "watcher on".
    Press("btOK");
    const Lines calls = Calls();
    EXPECT_EQ(calls.front(), "autorun off");
    EXPECT_EQ(calls.at(1), "taskbar 1");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "write isPauseWhenFullscreeApp=1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "write TranslucentTaskbarStyle=1 def 1234568"), calls.end());
    EXPECT_EQ(calls.at(calls.size() - 2), "watcher on");
    EXPECT_EQ(calls.back(), "closed");
    // The globals take the new values.
    EXPECT_FALSE(uCfg::isAutoRun);
    EXPECT_TRUE(uCfg::isPauseWhenFullscreeApp);
    EXPECT_EQ(uCfg::TranslucentTaskbarStyle, 1);
    EXPECT_FALSE(prefs->form().isVisible());
}

// Only a change to "Disable" gives the task bar its own look back.
TEST_F(PreferencesTest, TheTaskbarIsResetOnlyWhenTheStyleBecomesDisable) {
    const struct {
        int from, to;
        bool reset;
    } cases[] = {{2, 0, true}, {1, 0, true}, {0, 0, false}, {0, 2, false}, {1, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        uCfg::TranslucentTaskbarStyle = c.from;
        Open();
        Control<kit::ComboBox>("combTransTb").setItemIndex(c.to);
        Press("btApply");
        const Lines calls = Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "reset taskbar"), c.reset ? 1 : 0);
        // The taskbar call comes second, right after autorun.
        EXPECT_EQ(calls.at(1), "taskbar " + std::to_string(c.to));
    }
}

TEST_F(PreferencesTest, AStyleWithoutAChoiceIsKeptByApply) {
    // 7 matches no entry, so the combo shows no choice (-1).
    uCfg::TranslucentTaskbarStyle = 7;
    Open();
    EXPECT_EQ(Control<kit::ComboBox>("combTransTb").itemIndex(), -1);
    Press("btApply");
    // Apply keeps the old style rather than writing the empty choice.
    EXPECT_EQ(uCfg::TranslucentTaskbarStyle, 7);
}

TEST_F(PreferencesTest, CancelAndTheCloseBoxKeepTheOptionsAsTheyWere) {
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        const Options before = Options::Current();
        Open();
        Control<kit::Switch>("chkAutoStart").setChecked(false);
        Control<kit::Switch>("swStopWhenFullscreeApp").setChecked(true);
        Control<kit::ComboBox>("combTransTb").setItemIndex(0);
        if (closeBox) {
            // The close box closes through the dispatcher, like Cancel.
            prefs->form().close();
            dispatcher.processPending();
        } else {
            Press("btCancel");
        }
        // Only "closed": no write, no autorun, no taskbar call.
        EXPECT_EQ(Calls(), Lines{"closed"});
        EXPECT_FALSE(prefs->form().isVisible());
        EXPECT_EQ(Options::Current(), before);
    }
}

// The language acts at once and is stored by Apply only: cancelled, the next start keeps the old.
TEST_F(PreferencesTest, ChoosingALanguageTranslatesAtOnceKeepsTheStyleAndIsStoredOnlyByApply) {
    Open();
    auto& styles = Control<kit::ComboBox>("combTransTb");
    styles.setItemIndex(1);
    Control<kit::ComboBox>("cbbLang").setItemIndex(0); // Deutsch
    // Choosing a language refreshes all languages at once.
    EXPECT_EQ(Calls(), Lines{"refresh languages"});
    EXPECT_EQ(KLang::LangName, "de");
    EXPECT_EQ(prefs->form().caption(), "Einstellungen");
    EXPECT_EQ(Control<kit::TabControl>("tcMain").tab(0).text(), "Allgemein");
    EXPECT_EQ(Control<kit::Label>("cbbLangLabel").text(), "Sprache");
    EXPECT_EQ(Control<kit::Label>("chkAutoStartLabel").text(), "Auto Run When Computer Starts")
        << "a text without a translation stays English";
    EXPECT_EQ(Control<kit::Button>("btApply").text(), "Anwenden");
    EXPECT_EQ(styles.items(), (Lines{"Aus", "Durchscheinend", "Verwischt"}));
    // The style list is translated again and keeps index 1.
    EXPECT_EQ(styles.itemIndex(), 1);

    Press("btApply");
    const Lines calls = Calls();
    // LangName is written with an empty default.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "write LangName=de def "), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "write TranslucentTaskbarStyle=1 def 1234568"), calls.end());
}

TEST_F(PreferencesTest, WithoutLanguageFilesTheLanguageChoiceIsEmpty) {
    // temp / name is the same folder as LangPath, so both language files are gone.
    std::filesystem::remove(temp / "de.txt");
    std::filesystem::remove(temp / "fr.txt");
    Open();
    EXPECT_TRUE(Control<kit::ComboBox>("cbbLang").items().empty());
    // Without a language file the English texts stay.
    EXPECT_EQ(prefs->form().caption(), "Preferences");
}

// Reuses the preferences setup: French as the language, the same host and temp folder.
class AboutTest : public PreferencesTest {
protected:
    TFrmAboutFmx& OpenAbout() {
        about = std::make_unique<TFrmAboutFmx>(services, host);
        about->form().show();
        return *about;
    }
    template <class T> T& AboutControl(std::string_view name) { return Named<T>(about->form().root(), name); }
    std::unique_ptr<TFrmAboutFmx> about;
};

TEST_F(AboutTest, ShowsNameVersionHomePageAndCreditsAndOpensTheHomePageWhenClicked) {
    OpenAbout();
    EXPECT_EQ(about->form().caption(), "About");
    EXPECT_EQ(about->form().kind(), kit::FormKind::Tool);
    EXPECT_EQ(AboutControl<kit::Label>("lbName").text(), "Lumivo");
    EXPECT_EQ(AboutControl<kit::Label>("lbName").settings().font.family, "Segoe UI Light");
    EXPECT_EQ(AboutControl<kit::Label>("lbVer").text(), "Ver 2.4.1");
    EXPECT_EQ(AboutControl<kit::Label>("lbURL").text(), uCfg::GetHomePageURL());
    EXPECT_EQ(AboutControl<kit::Label>("lbURL").cursor(), kit::Cursor::HandPoint);
    const Lines credits = AboutControl<kit::Memo>("mm").textLines();
    ASSERT_EQ(credits.size(), 3u);
    EXPECT_EQ(credits[0], "CREDITS");
    EXPECT_EQ(credits[1], "Translator :");
    // The third credits line starts with four spaces of indent.
    EXPECT_EQ(credits[2].substr(0, 5), "    L");
    EXPECT_TRUE(AboutControl<kit::Memo>("mm").isReadOnly());

    const kit::RectF url = AboutControl<kit::Label>("lbURL").absoluteRect();
    kit::HeadlessWindow::of(about->form()).click({url.left + url.width() / 2, url.top + url.height() / 2});
    EXPECT_EQ(Calls(), Lines{"open " + uCfg::GetHomePageURL()});
}

TEST_F(AboutTest, TranslatesWithTheLanguageAndShowsTheLogoOnlyWhenItExists) {
    const std::string savedImages = uCfg::ResImagePath;
    // Images come from the temp folder for this test, put back below.
    uCfg::ResImagePath = temp.path() + Delim();
    OpenAbout();
    // No logo file gives an empty source.
    EXPECT_EQ(AboutControl<uKdSimpleImage::TKdSimpleImage>("imgLogo").src(), "");
    FileIO::WriteBytesAtomic(uCfg::ResImagePath + "logo.png", "png");
    // The window is made anew so it looks for the logo again.
    about.reset();
    OpenAbout();
    EXPECT_EQ(AboutControl<uKdSimpleImage::TKdSimpleImage>("imgLogo").src(), uCfg::ResImagePath + "logo.png");
    uCfg::ResImagePath = savedImages;

    // Switches the language file directly and refreshes the window's texts.
    KLang::InitLangIni(KLang::LangPath + "de.txt");
    about->RefreshLang();
    EXPECT_EQ(about->form().caption(), "Info");
    EXPECT_EQ(AboutControl<kit::Memo>("mm").textLines().at(1), "Übersetzer :");
}

} // namespace
