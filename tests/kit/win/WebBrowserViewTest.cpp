// The system's browser control on a form. Under Wine here (no browser engine: tools/wine-run
// disables mshtml) the control is made and navigates, the request reaches the server and the page
// starts, but no document is ever made: the navigation ends in an error event, which finishes the
// page all the same, no download is ever offered, and zoom fails. The tests hold what both systems
// do and only record the rest.
#include "kit/win32/WebBrowserView.h"

#include "NativeForm.h"
#include "kit/ui/WebView.h"
#include "kit/win32/DropTarget.h"
#include "win/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using kit::win32::WebBrowserView;
using nativetest::eventually;

kit::Rect screenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {r.left, r.top, r.right, r.bottom};
}

LoopbackReply reply(std::string contentType, std::string body, std::string disposition = {}) {
    LoopbackReply r;
    r.body = std::move(body);
    r.headers = {{"Content-Type", std::move(contentType)}};
    if (!disposition.empty())
        r.headers.emplace_back("Content-Disposition", std::move(disposition));
    return r;
}

class WebBrowserViewTest : public testing::Test {
public:
    WebBrowserViewTest() {
        server.reply("/gallery",
                     reply("text/html", "<html><body><a href=\"/theme.zip\">rain</a></body></html>"));
        server.reply("/theme.zip",
                     reply("application/zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'),
                           "attachment; filename=theme.zip"));
        web->setBounds({20, 30, 220, 180});
        form.form.root().attach(*web);
        web->onPageStarted = [this](kit::WebView&, const std::string& url) { started.push_back(url); };
        web->onPageFinished = [this](kit::WebView&, const std::string& url) { finished.push_back(url); };
        // A download the test did not take over would ask the user on Windows.
        web->onBeforeFileDownload = [this](kit::WebView&, const std::string& url, bool& cancel) {
            offered.push_back(url);
            cancel = true;
        };
    }

    std::size_t requestsFor(const std::string& target) const {
        std::size_t count = 0;
        for (const RecordedRequest& r : server.requests())
            count += r.target == target;
        return count;
    }

    kit::win32::OleSession ole;
    LoopbackHttpServer server;
    nativetest::NativeForm form;
    std::unique_ptr<kit::WebView> web = std::make_unique<kit::WebView>();
    std::vector<std::string> started, finished, offered;
};

TEST_F(WebBrowserViewTest, TheBrowserIsHeldAtTheControlsBoundsAndFollowsIt) {
    ASSERT_TRUE(ole.isReady());
    WebBrowserView& view = WebBrowserView::attach(form.form, *web);
    ASSERT_TRUE(view.hasBrowser());
    const HWND container = view.handle();
    const HWND browser = view.browserWindow();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(GetAncestor(container, GA_PARENT), form.window());
    EXPECT_TRUE(IsChild(container, browser));
    EXPECT_EQ(form.childRect(container), (kit::Rect{20, 30, 220, 180}));
    EXPECT_EQ(screenRect(browser), screenRect(container)) << "the browser fills the container";

    web->setBounds({50, 40, 350, 140});
    form.place();
    EXPECT_EQ(form.childRect(container), (kit::Rect{50, 40, 350, 140}));
    EXPECT_EQ(screenRect(browser), screenRect(container));
    web->setVisible(false);
    form.place();
    EXPECT_FALSE(IsWindowVisible(container));

    web.reset();
    EXPECT_FALSE(IsWindow(container));
    EXPECT_FALSE(IsWindow(browser));
    EXPECT_TRUE(IsWindow(form.window()));
}

// What was asked before the view came is carried out once it is there: the page is requested and
// starts. Without caching the same address is fetched again.
TEST_F(WebBrowserViewTest, ANavigationReachesTheServerAndStartsThePage) {
    const std::string address = server.url("/gallery");
    web->navigate(address);
    web->setZoomPercent(150); // no document yet: kept for the first one, never an error
    WebBrowserView::attach(form.form, *web);
    ASSERT_TRUE(eventually([&] { return requestsFor("/gallery") == 1; }));
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), address);
    EXPECT_EQ(web->url(), address);
    ASSERT_TRUE(eventually([&] { return !finished.empty(); })) << "a page loaded or failed, either way done";

    web->setCaching(false);
    web->navigate(address);
    EXPECT_TRUE(eventually([&] { return requestsFor("/gallery") == 2; }));
    web->goBack(); // no history: nothing happens
    web->goForward();
    for (const std::string& url : finished)
        EXPECT_EQ(url, address) << "finished is for the page asked for";
}

// Windows offers the download, and the program's cancel keeps the browser from asking the user;
// Wine here never offers one. Neither hangs or shows anything.
TEST_F(WebBrowserViewTest, ADownloadTheProgramTakesOverIsOfferedWithItsAddress) {
    WebBrowserView::attach(form.form, *web);
    const std::string address = server.url("/theme.zip");
    web->navigate(address);
    ASSERT_TRUE(eventually([&] { return requestsFor("/theme.zip") == 1; }));
    nativetest::eventually([&] { return !offered.empty(); }, 500);
    for (const std::string& url : offered)
        EXPECT_EQ(url, address);
}

// A handler that closes what shows the page frees the browser inside the browser's own event.
TEST_F(WebBrowserViewTest, AHandlerMayFreeTheControlWhileTheBrowserReports) {
    WebBrowserView::attach(form.form, *web);
    HWND container = static_cast<WebBrowserView*>(web->view())->handle();
    web->onPageStarted = [this](kit::WebView&, const std::string&) { web.reset(); };
    web->navigate(server.url("/gallery"));
    EXPECT_TRUE(eventually([&] { return web == nullptr; }));
    EXPECT_FALSE(IsWindow(container));
    nativetest::eventually([] { return false; }, 300); // whatever the browser still had queued
}

// The form's window may go before the control: the browser lets go of it then, and the view is
// freed later without touching it.
TEST_F(WebBrowserViewTest, TheFormsWindowMayGoFirst) {
    WebBrowserView& view = WebBrowserView::attach(form.form, *web);
    const HWND container = view.handle();
    DestroyWindow(form.window());
    EXPECT_FALSE(IsWindow(container));
    EXPECT_EQ(view.handle(), nullptr);
    web->navigate(server.url("/gallery")); // nothing to navigate with any more
    web.reset();
}

// Without COM on the thread the browser cannot be made: the view stays an empty window that
// follows the control, and every request does nothing.
TEST(WebBrowserViewWithoutComTest, TheViewIsAnEmptyWindow) {
    std::thread([] {
        nativetest::NativeForm form;
        kit::WebView web;
        web.setBounds({20, 30, 220, 180});
        form.form.root().attach(web);
        WebBrowserView& view = WebBrowserView::attach(form.form, web);
        EXPECT_FALSE(view.hasBrowser());
        EXPECT_EQ(view.browserWindow(), nullptr);
        EXPECT_EQ(form.childRect(view.handle()), (kit::Rect{20, 30, 220, 180}));
        web.navigate("http://127.0.0.1:9/");
        web.goBack();
        web.setZoomPercent(200);
        web.setCaching(false);
    }).join();
}

} // namespace
