// The system's browser control on a form. Under Wine here (no browser engine: tools/wine-run
// disables mshtml) the control is made and navigates, the request reaches the server and the page
// starts, but no document is ever made: the navigation ends in an error event, which finishes the
// page all the same, no download is ever offered, and zoom fails. The tests hold what both systems
// do and only record the rest; the events the browser would send are also sent to the view directly,
// as the browser sends them.
#include "kit/win32/WebBrowserView.h"

#include "tests/kit/win/NativeForm.h"
#include "kit/ui/WebView.h"
#include "kit/win32/DropTarget.h"
#include "tests/shared/win/LoopbackHttpServer.h"

#include <exdisp.h>
#include <exdispid.h>
#include <gtest/gtest.h>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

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

// Windows offers the download (the decoding of the offer is checked below), and the program's
// cancel keeps the browser from asking the user; Wine here never offers one. Neither hangs.
TEST_F(WebBrowserViewTest, NavigatingToADownloadNeitherHangsNorAsksTheUser) {
    WebBrowserView::attach(form.form, *web);
    const std::string address = server.url("/theme.zip");
    web->navigate(address);
    ASSERT_TRUE(eventually([&] { return requestsFor("/theme.zip") == 1; }));
    nativetest::eventually([&] { return !offered.empty(); }, 500);
    for (const std::string& url : offered)
        EXPECT_EQ(url, address);
}

// One event's arguments as the browser passes them: added first to last and handed over last to
// first, the ones the browser passes by reference (VARIANT*, VARIANT_BOOL*) by reference.
class BrowserEvent {
public:
    BrowserEvent() = default;
    BrowserEvent(const BrowserEvent&) = delete;
    BrowserEvent& operator=(const BrowserEvent&) = delete;
    ~BrowserEvent() {
        for (VARIANT& v : m_held)
            VariantClear(&v);
    }

    BrowserEvent& object(IDispatch* object) { // borrowed for the call
        VARIANT v = make(VT_DISPATCH);
        V_DISPATCH(&v) = object;
        return add(v);
    }
    BrowserEvent& number(long n) {
        VARIANT v = make(VT_I4);
        V_I4(&v) = n;
        return add(v);
    }
    BrowserEvent& flag(bool on) {
        VARIANT v = make(VT_BOOL);
        V_BOOL(&v) = on ? VARIANT_TRUE : VARIANT_FALSE;
        return add(v);
    }
    BrowserEvent& textRef(const wchar_t* text) {
        VARIANT& held = m_held.emplace_back(make(VT_BSTR));
        V_BSTR(&held) = SysAllocString(text);
        return addRef(held);
    }
    BrowserEvent& numberRef(long n) {
        VARIANT& held = m_held.emplace_back(make(VT_I4));
        V_I4(&held) = n;
        return addRef(held);
    }
    BrowserEvent& emptyRef() { return addRef(m_held.emplace_back(make(VT_EMPTY))); }
    BrowserEvent& cancel() {
        VARIANT v = make(VT_BYREF | VT_BOOL);
        V_BOOLREF(&v) = &m_cancel;
        return add(v);
    }

    bool isCancelled() const { return m_cancel != VARIANT_FALSE; }
    HRESULT sendTo(IDispatch* events, DISPID id) {
        std::vector<VARIANT> lastFirst(m_args.rbegin(), m_args.rend());
        DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
        return events->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr,
                              nullptr);
    }

private:
    static VARIANT make(VARTYPE type) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = type;
        return v;
    }
    BrowserEvent& add(const VARIANT& v) {
        m_args.push_back(v);
        return *this;
    }
    BrowserEvent& addRef(VARIANT& held) {
        VARIANT v = make(VT_BYREF | VT_VARIANT);
        V_VARIANTREF(&v) = &held;
        return add(v);
    }

    std::deque<VARIANT> m_held; // what the by-reference arguments point at
    std::vector<VARIANT> m_args;
    VARIANT_BOOL m_cancel = VARIANT_FALSE;
};

// The view's event decoding, fed as the browser feeds it. A frame inside the page is any object
// other than the browser (the view's own event sink serves).
class WebBrowserViewEventsTest : public WebBrowserViewTest {
public:
    void SetUp() override {
        ASSERT_TRUE(view.hasBrowser());
        events = view.browserEvents();
        ASSERT_NE(events, nullptr);
        top = view.browser();
    }

    bool beforeNavigate(IDispatch* frame, const wchar_t* url) {
        BrowserEvent e;
        e.object(frame).textRef(url).numberRef(0).textRef(L"").emptyRef().textRef(L"").cancel();
        EXPECT_EQ(e.sendTo(events, DISPID_BEFORENAVIGATE2), S_OK);
        return e.isCancelled();
    }
    void documentComplete(IDispatch* frame, const wchar_t* url) {
        BrowserEvent e;
        e.object(frame).textRef(url);
        EXPECT_EQ(e.sendTo(events, DISPID_DOCUMENTCOMPLETE), S_OK);
    }
    bool navigateError(IDispatch* frame, const wchar_t* url) {
        BrowserEvent e;
        e.object(frame).textRef(url).textRef(L"").numberRef(404).cancel();
        EXPECT_EQ(e.sendTo(events, DISPID_NAVIGATEERROR), S_OK);
        return e.isCancelled();
    }
    void commandStateChange(long command, bool enabled) {
        BrowserEvent e;
        e.number(command).flag(enabled);
        EXPECT_EQ(e.sendTo(events, DISPID_COMMANDSTATECHANGE), S_OK);
    }

    WebBrowserView& view = WebBrowserView::attach(form.form, *web);
    IDispatch* events = nullptr;
    IDispatch* top = nullptr;
    IDispatch* const inner = view.browserEvents();
};

TEST_F(WebBrowserViewEventsTest, OnlyTheTopFramesNavigationStartsAndFinishesThePage) {
    EXPECT_FALSE(beforeNavigate(inner, L"http://gallery.test/ad.html"));
    EXPECT_FALSE(beforeNavigate(top, L"http://gallery.test/themes"));
    EXPECT_EQ(started, std::vector<std::string>{"http://gallery.test/themes"});

    documentComplete(inner, L"http://gallery.test/ad.html");
    navigateError(inner, L"http://gallery.test/ad.html");
    EXPECT_TRUE(finished.empty());
    documentComplete(top, L"http://gallery.test/themes");
    EXPECT_FALSE(navigateError(top, L"http://gallery.test/missing")); // the browser's own page stays
    EXPECT_EQ(finished, (std::vector<std::string>{"http://gallery.test/themes", "http://gallery.test/missing"}));
}

// The browser offers the address last navigated to, in any frame. Cancel comes back set exactly
// when the program takes the download over; a document the browser shows itself is no download.
TEST_F(WebBrowserViewEventsTest, AnOfferedDownloadCarriesItsAddressAndIsCancelledWhenTheProgramTakesIt) {
    struct Case {
        bool activeDocument;
        bool programTakes;
        bool offered;
        bool cancelled;
    };
    const Case cases[] = {
        {false, true, true, true},
        {false, false, true, false},
        {true, true, false, false},
    };
    beforeNavigate(top, L"http://gallery.test/themes");
    beforeNavigate(inner, L"http://gallery.test/get.php?id=7");
    for (const Case& c : cases) {
        offered.clear();
        web->onBeforeFileDownload = [&](kit::WebView&, const std::string& url, bool& cancel) {
            offered.push_back(url);
            cancel = c.programTakes;
        };
        BrowserEvent e;
        e.flag(c.activeDocument).cancel();
        EXPECT_EQ(e.sendTo(events, DISPID_FILEDOWNLOAD), S_OK);
        EXPECT_EQ(offered, c.offered ? std::vector<std::string>{"http://gallery.test/get.php?id=7"}
                                     : std::vector<std::string>{})
            << "active document " << c.activeDocument << ", taken " << c.programTakes;
        EXPECT_EQ(e.isCancelled(), c.cancelled)
            << "active document " << c.activeDocument << ", taken " << c.programTakes;
    }
}

TEST_F(WebBrowserViewEventsTest, HistoryCommandStatesReachTheControl) {
    int reports = 0;
    web->onCommandStateChange = [&reports](kit::WebView&) { ++reports; };
    commandStateChange(CSC_NAVIGATEBACK, true);
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());
    commandStateChange(CSC_NAVIGATEFORWARD, true);
    EXPECT_TRUE(web->canGoForward());
    commandStateChange(CSC_UPDATECOMMANDS, false); // not about history
    commandStateChange(CSC_NAVIGATEBACK, false);
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());
    EXPECT_EQ(reports, 3);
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
