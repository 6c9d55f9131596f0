#include "kit/ui/WebView.h"

namespace kit {

// The view goes first: a browser may still report while it is torn down.
WebView::~WebView() {
    m_view.reset();
}

void WebView::navigate(const std::string& url) {
    m_url = url;
    if (m_view)
        m_view->navigate(url);
}

void WebView::goBack() {
    if (m_view)
        m_view->goBack();
}

void WebView::goForward() {
    if (m_view)
        m_view->goForward();
}

void WebView::setZoomPercent(int percent) {
    m_zoomPercent = percent;
    if (m_view)
        m_view->setZoomPercent(percent);
}

void WebView::setCaching(bool on) {
    m_caching = on;
    if (m_view)
        m_view->setCaching(on);
}

// A new view starts where the control stands: placed, its switches set, the last address opened.
void WebView::setView(std::unique_ptr<WebBrowserView> view) {
    m_view = std::move(view);
    viewReplaced();
    m_canGoBack = m_canGoForward = false;
    if (!m_view)
        return;
    updatePlacement();
    m_view->setCaching(m_caching);
    if (m_zoomPercent != 100)
        m_view->setZoomPercent(m_zoomPercent);
    if (!m_url.empty())
        m_view->navigate(m_url);
}

void WebView::viewPageStarted(const std::string& url) {
    m_url = url;
    if (onPageStarted)
        onPageStarted(*this, url);
}

void WebView::viewPageFinished(const std::string& url) {
    if (onPageFinished)
        onPageFinished(*this, url);
}

void WebView::viewCommandState(bool canGoBack, bool canGoForward) {
    if (canGoBack == m_canGoBack && canGoForward == m_canGoForward)
        return;
    m_canGoBack = canGoBack;
    m_canGoForward = canGoForward;
    if (onCommandStateChange)
        onCommandStateChange(*this);
}

bool WebView::viewBeforeFileDownload(const std::string& url) {
    bool cancel = false;
    if (onBeforeFileDownload)
        onBeforeFileDownload(*this, url, cancel);
    return cancel;
}

} // namespace kit
