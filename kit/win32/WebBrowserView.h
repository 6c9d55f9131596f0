// A WebView's view on Windows: the system's browser control (IWebBrowser2) held in place in a
// window of our own over the form, its events turned into the control's reports.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "kit/ui/Form.h"
#include "kit/ui/WebView.h"
#include "kit/win32/ContainerWindow.h"

#include <memory>

struct IDispatch;
struct IOleObject;
struct IWebBrowser2;

namespace kit::win32 {

// Main thread only, under an OleSession. The container follows the control's placement (cut by a
// window region when partly scrolled out, hidden when wholly out) and the browser fills it. When
// the system cannot make the browser (logged), the view is an empty window that does nothing.
// Pages never show the browser's script-error dialogs. The browser reports only the top frame's
// page start (its navigation about to begin) and finish (its document complete); a download
// reports the address last navigated to, in any frame.
class WebBrowserView final : public kit::WebBrowserView {
public:
    // Makes view's view on form's window, and has the form place it from now on.
    static WebBrowserView& attach(Form& form, WebView& view);

    WebBrowserView(Form& form, WebView& view);
    ~WebBrowserView() override;
    WebBrowserView(const WebBrowserView&) = delete;
    WebBrowserView& operator=(const WebBrowserView&) = delete;

    HWND handle() const { return m_container ? m_container->handle() : nullptr; }
    // The browser's own window inside the container; null without a browser (or before it made one).
    HWND browserWindow() const;
    bool hasBrowser() const { return m_browser != nullptr; }
    // The browser, which is also the page's top frame; null without one. Borrowed.
    IWebBrowser2* browser() const { return m_browser; }
    // The browser's event interface (DWebBrowserEvents2) through which it reports to this view;
    // null without a browser. Borrowed.
    IDispatch* browserEvents() const;

    // NativeView.
    void place(const NativePlacement& placement) override;
    // WebBrowserView.
    void navigate(const std::string& url) override;
    void goBack() override;
    void goForward() override;
    void setZoomPercent(int percent) override;
    void setCaching(bool on) override;

private:
    class Site;
    friend class Site;

    void createBrowser();
    void closeBrowser();
    void fitBrowser();
    bool applyZoom();
    // The browser's events, from the site.
    void beforeNavigate(IDispatch* frame, const std::string& url);
    void documentComplete(IDispatch* frame, const std::string& url);
    void commandStateChange(long command, bool enabled);
    bool fileDownload();
    LRESULT handleMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam);

    WebView& m_control;                           // not owned; owns this view
    std::unique_ptr<ContainerWindow> m_container; // null when it could not be made
    Site* m_site = nullptr;                       // one reference held
    IOleObject* m_object = nullptr;               // one reference held
    IWebBrowser2* m_browser = nullptr;            // one reference held
    unsigned long m_adviseCookie = 0;             // the events' connection; 0: none
    std::string m_lastNavigated;
    bool m_caching = true;
    int m_zoomPercent = 100;
    bool m_zoomPending = false; // asked before a document could take it
    bool m_canGoBack = false;
    bool m_canGoForward = false;
};

} // namespace kit::win32
