// A web page shown by the platform's browser control at the control's bounds: navigation, the
// history with its can-go flags, zoom, the page's start and finish, and the downloads the page
// starts, which the program may take over.
#pragma once

#include "kit/ui/NativeControl.h"

#include <functional>
#include <memory>
#include <string>

namespace kit {

// The platform's side, owned by the control. Every call comes on the main thread; a call the
// browser cannot carry out (no history that way, no document yet) does nothing.
class WebBrowserView : public NativeView {
public:
    virtual void navigate(const std::string& url) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void setZoomPercent(int percent) = 0;
    // Off: every page is fetched again rather than taken from the browser's cache.
    virtual void setCaching(bool on) = 0;
};

// Main thread only. What is asked before a view is attached is handed to it when it comes: the
// last address, the zoom and the caching switch.
class WebView : public NativeControl {
public:
    ~WebView() override;

    void navigate(const std::string& url);
    void goBack();
    void goForward();
    // As the view last reported them: false until it did.
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_zoomPercent; }
    void setCaching(bool on);
    bool caching() const { return m_caching; }
    // The address last asked for or reported by a page start.
    const std::string& url() const { return m_url; }

    // The sender is this control. A handler may free the control.
    std::function<void(WebView&, const std::string& url)> onPageStarted;
    std::function<void(WebView&, const std::string& url)> onPageFinished;
    // canGoBack or canGoForward changed.
    std::function<void(WebView&)> onCommandStateChange;
    // A file download the page starts; cancel (false on entry) keeps the browser from
    // downloading it itself.
    std::function<void(WebView&, const std::string& url, bool& cancel)> onBeforeFileDownload;

    WebBrowserView* view() const { return m_view.get(); }
    void setView(std::unique_ptr<WebBrowserView> view);

    // The view's reports, on the main thread.
    void viewPageStarted(const std::string& url);
    void viewPageFinished(const std::string& url);
    void viewCommandState(bool canGoBack, bool canGoForward);
    // True when the program took the download over and the browser must not.
    bool viewBeforeFileDownload(const std::string& url);

protected:
    NativeView* nativeView() const override { return m_view.get(); }

private:
    std::unique_ptr<WebBrowserView> m_view;
    std::string m_url;
    int m_zoomPercent = 100;
    bool m_caching = true;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
};

} // namespace kit
