/*
 * Runs one update check at a time. The version and change-log requests go to a worker through the
 * host, the replies come back through the dispatcher to CheckUpdateFinished, and decide picks one
 * of three pages whose tab headers are hidden. Impl holds the control pointers, the animation
 * driver of the busy indicator and the checking flag, which CheckUpdate reads to avoid starting a
 * second worker. A silent check closes the window on every outcome except a new version, which
 * shows it. Destruction ends the liveness token before dropping the form, so late replies and
 * close notices are discarded.
 */
#include "engine/FrmCheckUpdateFmx.h"

#include "base/KDebug.h"
#include "shared/KLang.h"
#include "shared/kStrings.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/BusyIndicator.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Memo.h"
#include "kit/widgets/TabControl.h"
#include "kit/widgets/Text.h"

#include <utility>

namespace Lumivo {

namespace {

using kit::Align;

constexpr int kFormWidth = 480;
constexpr int kFormHeight = 320;
constexpr float kBarHeight = 44;
constexpr kit::SizeF kButtonSize = {120, 30};
constexpr float kBusySize = 48;
constexpr kit::Insets kMargins = {8, 8, 8, 8};

// What the worker hands back: reply stays empty for no answer, and log stays empty when the change
// log was not received.
struct Replies {
    std::optional<std::string> reply; // absent: no answer
    std::string log;
};

// The worker's part of a check: the version file, then the change log when there is a reply. A
// reply longer than its file can be is no answer, whichever file it was.
Replies FetchReplies(CheckUpdateHost& host, const std::string& site) {
    using Status = CheckUpdateHost::TextReply::Status;
    // Worked cases: a version Received as "2.1" with the log Failed gives reply "2.1" and an empty
    // log. A version Received as " " trims to empty and gives no reply. A good version with the
    // log TooLong also gives no reply. FileUrl takes the host's current local time for each
    // address.
    Replies replies;
    const auto version = host.DownToString(UpdateCheck::FileUrl(site, UpdateCheck::kVersionFile, host.LocalNow()),
                                           UpdateCheck::kMaxVersionBytes);
    if (version.status != Status::Received || kStrings::Trim(version.text).empty())
        return replies;
    const auto log = host.DownToString(UpdateCheck::FileUrl(site, UpdateCheck::kLogFile, host.LocalNow()),
                                       UpdateCheck::kMaxLogBytes);
    if (log.status == Status::TooLong)
        return replies;
    replies.reply = version.text;
    if (log.status == Status::Received)
        replies.log = log.text;
    return replies;
}

} // namespace

// Built after m_form, which is declared first in the owner, so the form reference and its clock
// for the animation driver are already valid.
struct TFrmCheckUpdateFmx::Impl {
    Impl(TFrmCheckUpdateFmx& self, kit::Form& form, kit::TimerService& timers, CheckUpdateHost& host,
         std::string site)
        : self(self), form(form), animations(timers, form.services().clock), host(host), site(std::move(site)) {}

    // Makes a fixed-size button with the form's margins. The click function is moved into the
    // handler, which ignores its control argument.
    kit::Button& button(kit::Control& parent, std::string_view name, Align align, std::function<void()> click) {
        auto& b = parent.addPlaced<kit::Button>(
            {.name = name, .align = align, .size = kButtonSize, .margins = kMargins});
        b.onClick = [click = std::move(click)](kit::Control&) { click(); };
        return b;
    }

    void buildControls();
    void buildCheckingPage();
    void buildLogPage();
    void buildNoNewVersionPage();
    void startCheck();
    void decide(const std::optional<std::string>& reply, const std::string& log);
    void showNoNewVersion(const std::string& text);
    // Opens a page with the shell and closes: the buttons of the log and no-new-version pages.
    void openAndClose(const std::function<void()>& open);

    TFrmCheckUpdateFmx& self;
    kit::Form& form;
    kit::AnimationDriver animations;
    CheckUpdateHost& host;
    std::string site;
    bool checking = false;
    kit::TabControl* tc = nullptr;
    kit::TabItem* tbiChecking = nullptr;
    kit::TabItem* tbiLog = nullptr;
    kit::TabItem* tbiNoNewVer = nullptr;
    kit::Text* lbChecking = nullptr;
    kit::Label* lbWhatsNew = nullptr;
    kit::Memo* mmLog = nullptr;
    kit::Button* btViewHome = nullptr;
    kit::Button* btUpdateNow = nullptr;
    kit::Text* lbNoNewVer = nullptr;
    kit::Button* btViewWebsite = nullptr;
    kit::Button* btClose = nullptr;
};

void TFrmCheckUpdateFmx::Impl::buildControls() {
    form.setBounds({0, 0, kFormWidth, kFormHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    // With headers hidden, pages change only through setActiveTab; the checking page stays active
    // until a check ends.
    tc = &form.root().addPlaced<kit::TabControl>({.name = "tc", .align = Align::Client});
    tc->setTabPosition(kit::TabPosition::None);
    buildCheckingPage();
    buildLogPage();
    buildNoNewVersionPage();
    tc->setActiveTab(*tbiChecking);
}

void TFrmCheckUpdateFmx::Impl::buildCheckingPage() {
    tbiChecking = &tc->addTab("tbiChecking");
    auto& middle = tbiChecking->addPlaced<kit::Layout>(
        {.name = "lyChecking", .align = Align::Center, .size = {kFormWidth - 40, 110}, .margins = kMargins});
    middle.addPlaced<kit::BusyIndicator>(
        {.name = "aniChecking", .align = Align::Top, .size = {0, kBusySize}, .margins = kMargins},
        animations);
    lbChecking =
        &middle.addPlaced<kit::Text>({.name = "lbChecking", .align = Align::Client, .margins = kMargins});
}

void TFrmCheckUpdateFmx::Impl::buildLogPage() {
    tbiLog = &tc->addTab("tbiLog");
    lbWhatsNew = &tbiLog->addPlaced<kit::Label>(
        {.name = "lbWhatsNew", .align = Align::Top, .size = {0, 24}, .margins = kMargins});
    auto& bar = tbiLog->addPlaced<kit::Layout>(
        {.name = "lyLogButtons", .align = Align::Bottom, .size = {0, kBarHeight}});
    btViewHome = &button(bar, "btViewHome", Align::Left, [this] { openAndClose([this] { host.OpenHomePage(); }); });
    btUpdateNow = &button(bar, "btUpdateNow", Align::Right,
                          [this] { openAndClose([this] { host.OpenURL(self.updateURL); }); });
    mmLog = &tbiLog->addPlaced<kit::Memo>({.name = "mmLog", .align = Align::Client, .margins = kMargins});
    mmLog->setReadOnly(true);
    mmLog->setWordWrap(true);
}

void TFrmCheckUpdateFmx::Impl::buildNoNewVersionPage() {
    tbiNoNewVer = &tc->addTab("tbiNoNewVer");
    auto& bar = tbiNoNewVer->addPlaced<kit::Layout>(
        {.name = "lyNoNewVerButtons", .align = Align::Bottom, .size = {0, kBarHeight}});
    btViewWebsite =
        &button(bar, "btViewWebsite", Align::Left, [this] { openAndClose([this] { host.OpenHomePage(); }); });
    // Close only closes; the other buttons open a page first through openAndClose.
    btClose = &button(bar, "btClose", Align::Right, [this] { form.close(); });
    lbNoNewVer = &tbiNoNewVer->addPlaced<kit::Text>(
        {.name = "lbNoNewVer", .align = Align::Client, .margins = kMargins});
    lbNoNewVer->setWordWrap(true);
}

void TFrmCheckUpdateFmx::Impl::openAndClose(const std::function<void()>& open) {
    open();
    // Closing comes after opening because the close query posts onClosed, and that handler may
    // free this object.
    form.close();
}

void TFrmCheckUpdateFmx::Impl::startCheck() {
    // Set before the worker starts; CheckUpdateFinished clears it on the main thread.
    checking = true;
    tc->setActiveTab(*tbiChecking);
    // The worker touches none of the form: the host and the dispatcher outlive it, and the reply
    // comes back only while the window is there.
    host.RunInBackground([&host = host, &dispatcher = form.services().dispatcher, site = site,
                          alive = self.m_alive.token(), &self = self] {
        Replies replies = FetchReplies(host, site);
        // Posted against m_alive: if the window was destroyed meanwhile, the reply is dropped and
        // self is never touched.
        dispatcher.post(alive, [&self, replies = std::move(replies)] {
            self.CheckUpdateFinished(replies.reply, replies.log);
        });
    });
}

void TFrmCheckUpdateFmx::Impl::decide(const std::optional<std::string>& reply, const std::string& log) {
    using KLang::lang;
    // An absent reply reaches Decide as an empty string, so a missing answer and an empty one are
    // judged alike.
    const UpdateCheck::Decision decision = UpdateCheck::Decide(reply.value_or(""), host.RunningVersion(), site);
    switch (decision.outcome) {
    case UpdateCheck::Outcome::NewVersion:
        lbWhatsNew->setText(lang("What's New"));
        mmLog->setText(UpdateCheck::ShownLog(log));
        self.updateURL = decision.downloadPage;
        btUpdateNow->setText(lang("Update Now!"));
        tc->setActiveTab(*tbiLog);
        // Shown even for a silent check: a new version is the one outcome that brings the window
        // up.
        self.Show();
        return;
    case UpdateCheck::Outcome::NoNewVersion:
        showNoNewVersion(lang("Already the Latest Version"));
        return;
    case UpdateCheck::Outcome::Failed:
        showNoNewVersion(lang("Check Update Failed, Please View the WebSite for More Information"));
        return;
    }
}

void TFrmCheckUpdateFmx::Impl::showNoNewVersion(const std::string& text) {
    lbNoNewVer->setText(text);
    tc->setActiveTab(*tbiNoNewVer);
    // A silent check ends here without showing anything.
    if (self.isSilence)
        form.close();
}

TFrmCheckUpdateFmx::TFrmCheckUpdateFmx(kit::FormServices& services, kit::TimerService& timers,
                                       CheckUpdateHost& host, std::string site)
    : m_form(std::make_unique<kit::Form>(services, kit::formWindowClass("TFrmCheckUpdateFmx"))),
      m_impl(std::make_unique<Impl>(*this, *m_form, timers, host, std::move(site))) {
    m_impl->buildControls();
    RefreshLang();
    // Posted rather than called, so onClosed runs after the close has finished and only while
    // m_alive lasts. The handler may then free this object.
    m_form->onCloseQuery = [this](kit::Form& form, kit::CloseQueryEvent&) {
        form.services().dispatcher.post(m_alive.token(), [this] {
            if (onClosed)
                onClosed();
        });
    };
}

TFrmCheckUpdateFmx::~TFrmCheckUpdateFmx() {
    // Ended first so that no posted reply or close notice runs during destruction.
    m_alive.end();
    // Without this reset, members would die in reverse order: m_impl, which holds the animation
    // driver, before m_form.
    m_form.reset(); // the busy indicator before the animation driver it turns on
}

void TFrmCheckUpdateFmx::CheckUpdate(bool silent) {
    isSilence = silent;
    // A check that is already running keeps going and picks up the new silence only when it ends.
    if (!m_impl->checking)
        m_impl->startCheck();
}

void TFrmCheckUpdateFmx::CheckUpdateFinished(const std::optional<std::string>& reply, const std::string& log) {
    // Cleared before deciding, so even if decide throws, the next CheckUpdate can start a worker.
    m_impl->checking = false;
    try {
        m_impl->decide(reply, log);
    } catch (...) {
        KDebug::klog("update check failed");
    }
}

void TFrmCheckUpdateFmx::RefreshLang() {
    using KLang::lang;
    Impl& d = *m_impl;
    m_form->setCaption(lang("Check Update"));
    // Needs the controls to exist; the constructor calls it right after buildControls.
    d.lbChecking->setText(lang("Checking Update") + "...");
    d.lbWhatsNew->setText(lang("What's New"));
    d.btViewHome->setText(lang("View WebSite"));
    d.btViewWebsite->setText(lang("View WebSite"));
    d.btUpdateNow->setText(lang("Update Now!"));
    d.btClose->setText(lang("Close"));
}

void TFrmCheckUpdateFmx::Show() {
    m_form->show();
    // The host is told only after the form is shown.
    m_impl->host.WindowShown();
}

bool TFrmCheckUpdateFmx::isChecking() const {
    return m_impl->checking;
}

TFrmCheckUpdateFmx::Page TFrmCheckUpdateFmx::page() const {
    const kit::TabItem* active = m_impl->tc->activeTab();
    if (active == m_impl->tbiLog)
        return Page::Log;
    // Any other active tab, including none, reports Checking.
    return active == m_impl->tbiNoNewVer ? Page::NoNewVersion : Page::Checking;
}

kit::Control& TFrmCheckUpdateFmx::control(std::string_view name) const {
    // For tests: searches the whole control tree under the form's root.
    return *m_impl->form.root().findDescendant(name);
}

} // namespace Lumivo
