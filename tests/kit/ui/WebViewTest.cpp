#include "kit/ui/WebView.h"

#include "tests/kit/ui/FormFixture.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/ui/HeadlessNativeViews.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::HeadlessWebView;
using kit::RectF;
using testing::ElementsAre;
using testing::IsEmpty;

class WebViewTest : public testing::Test, public uitest::FormFixture {
public:
    WebViewTest() {
        web->setBounds({10, 20, 310, 220});
        form.root().attach(*web);
        form.trackNative(*web);
        web->onPageStarted = [this](kit::WebView&, const std::string& url) {
            events.push_back("started " + url);
        };
        web->onPageFinished = [this](kit::WebView&, const std::string& url) {
            events.push_back("finished " + url);
        };
        web->onCommandStateChange = [this](kit::WebView& w) {
            events.push_back(std::string("history ") + (w.canGoBack() ? "back" : "-") + "/" +
                             (w.canGoForward() ? "forward" : "-"));
        };
    }

    std::unique_ptr<kit::WebView> web = std::make_unique<kit::WebView>();
    std::vector<std::string> events;
};

TEST_F(WebViewTest, WhatWasAskedBeforeAViewCameIsHandedToIt) {
    web->navigate("http://gallery.test/a");
    web->navigate("http://gallery.test/b");
    web->setZoomPercent(225);
    web->setCaching(false);
    web->goBack(); // no view, no history: nothing to remember

    HeadlessWebView& view = HeadlessWebView::attach(*web);
    EXPECT_THAT(view.navigated, ElementsAre("http://gallery.test/b")) << "only the last address";
    EXPECT_EQ(view.zoomPercent, 225);
    EXPECT_FALSE(view.caching);
    EXPECT_EQ(view.backCalls, 0);
    ASSERT_EQ(view.placements.size(), 1u);
    EXPECT_EQ(view.placements[0].bounds, (RectF{10, 20, 310, 220}));
    EXPECT_TRUE(view.placements[0].visible);
}

TEST_F(WebViewTest, AViewAttachedToAFreshControlIsAskedNothingButItsPlaceAndCaching) {
    HeadlessWebView& view = HeadlessWebView::attach(*web);
    EXPECT_THAT(view.navigated, IsEmpty());
    EXPECT_TRUE(view.caching);
    EXPECT_EQ(view.zoomPercent, 100);
    EXPECT_EQ(view.placements.size(), 1u);
}

TEST_F(WebViewTest, RequestsGoToTheAttachedView) {
    HeadlessWebView& view = HeadlessWebView::attach(*web);
    web->navigate("http://gallery.test/index");
    web->goBack();
    web->goForward();
    web->goForward();
    web->setZoomPercent(150);
    web->setCaching(false);
    web->setCaching(true);
    EXPECT_THAT(view.navigated, ElementsAre("http://gallery.test/index"));
    EXPECT_EQ(web->url(), "http://gallery.test/index");
    EXPECT_EQ(view.backCalls, 1);
    EXPECT_EQ(view.forwardCalls, 2);
    EXPECT_EQ(view.zoomPercent, 150);
    EXPECT_EQ(web->zoomPercent(), 150);
    EXPECT_TRUE(view.caching);
}

TEST_F(WebViewTest, PageReportsReachTheHandlersAndAStartedPageIsTheAddress) {
    HeadlessWebView& view = HeadlessWebView::attach(*web);
    web->navigate("http://gallery.test/index");
    view.startPage("http://gallery.test/redirected");
    EXPECT_EQ(web->url(), "http://gallery.test/redirected");
    view.finishPage("http://gallery.test/redirected");
    EXPECT_THAT(events, ElementsAre("started http://gallery.test/redirected",
                                    "finished http://gallery.test/redirected"));
}

TEST_F(WebViewTest, TheHistoryIsReportedOnlyWhenItChanges) {
    HeadlessWebView& view = HeadlessWebView::attach(*web);
    view.setHistory(false, false); // what the control assumed already
    view.setHistory(true, false);
    view.setHistory(true, false);
    view.setHistory(true, true);
    view.setHistory(false, true);
    EXPECT_THAT(events, ElementsAre("history back/-", "history back/forward", "history -/forward"));
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());

    HeadlessWebView& replaced = HeadlessWebView::attach(*web);
    EXPECT_FALSE(web->canGoForward()) << "a new view has no history";
    events.clear();
    replaced.setHistory(false, true);
    EXPECT_THAT(events, ElementsAre("history -/forward"));
}

TEST_F(WebViewTest, ADownloadIsCancelledOnlyWhenTheProgramTakesItOver) {
    HeadlessWebView& view = HeadlessWebView::attach(*web);
    EXPECT_FALSE(view.offerDownload("http://gallery.test/a.zip")) << "no handler: the browser downloads";

    std::vector<std::string> offered;
    web->onBeforeFileDownload = [&](kit::WebView&, const std::string& url, bool& cancel) {
        offered.push_back(url);
        cancel = url.ends_with(".zip");
    };
    EXPECT_TRUE(view.offerDownload("http://gallery.test/theme.zip"));
    EXPECT_FALSE(view.offerDownload("http://gallery.test/readme.pdf"));
    EXPECT_THAT(offered, ElementsAre("http://gallery.test/theme.zip", "http://gallery.test/readme.pdf"));
}

// The handler frees the control, and the view with it, while the view is reporting.
TEST_F(WebViewTest, AHandlerMayFreeTheControl) {
    HeadlessWebView& view = HeadlessWebView::attach(*web);
    web->onPageFinished = [this](kit::WebView&, const std::string&) { web.reset(); };
    view.finishPage("http://gallery.test/closed");
    EXPECT_EQ(web, nullptr);
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    form.paint(canvas); // the form no longer reaches it
}

} // namespace
