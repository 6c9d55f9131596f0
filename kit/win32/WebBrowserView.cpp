#include "kit/win32/WebBrowserView.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/win32/ChildWindowPlacement.h"

#include <exdisp.h>
#include <exdispid.h>
#include <ole2.h>
#include <olectl.h>
#include <string>

namespace kit::win32 {

namespace {

constexpr wchar_t kContainerClass[] = L"LumivoKitWebBrowser";

std::string hresultText(HRESULT hr) {
    char text[16];
    wsprintfA(text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

// An event's arguments come last to first; a missing or mistyped one reads as empty.
const VARIANT* argument(const DISPPARAMS* params, UINT fromLast) {
    if (!params || fromLast >= params->cArgs)
        return nullptr;
    const VARIANT* v = &params->rgvarg[fromLast];
    while (v && V_VT(v) == (VT_BYREF | VT_VARIANT))
        v = V_VARIANTREF(v);
    return v;
}

std::string stringArgument(const DISPPARAMS* params, UINT fromLast) {
    const VARIANT* v = argument(params, fromLast);
    if (!v)
        return {};
    const BSTR text = V_VT(v) == VT_BSTR                ? V_BSTR(v)
                      : V_VT(v) == (VT_BYREF | VT_BSTR) ? *V_BSTRREF(v)
                                                        : nullptr;
    return text ? Win::fromWide(std::wstring_view(text, SysStringLen(text))) : std::string();
}

IDispatch* dispatchArgument(const DISPPARAMS* params, UINT fromLast) {
    const VARIANT* v = argument(params, fromLast);
    return v && V_VT(v) == VT_DISPATCH ? V_DISPATCH(v) : nullptr;
}

long longArgument(const DISPPARAMS* params, UINT fromLast) {
    const VARIANT* v = argument(params, fromLast);
    return v && V_VT(v) == VT_I4 ? V_I4(v) : 0;
}

bool boolArgument(const DISPPARAMS* params, UINT fromLast) {
    const VARIANT* v = argument(params, fromLast);
    return v && V_VT(v) == VT_BOOL && V_BOOL(v) != VARIANT_FALSE;
}

// The browser's Cancel output; the argument is a pointer to its flag.
void setCancel(const DISPPARAMS* params, UINT fromLast) {
    if (!params || fromLast >= params->cArgs)
        return;
    VARIANT* v = &params->rgvarg[fromLast];
    if (V_VT(v) == (VT_BYREF | VT_BOOL) && V_BOOLREF(v))
        *V_BOOLREF(v) = VARIANT_TRUE;
}

// Two COM objects are the same when their IUnknowns are.
bool sameObject(IUnknown* a, IUnknown* b) {
    if (!a || !b)
        return false;
    IUnknown* ua = nullptr;
    IUnknown* ub = nullptr;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ua));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ub));
    const bool same = ua && ua == ub;
    if (ua)
        ua->Release();
    if (ub)
        ub->Release();
    return same;
}

} // namespace

// The container's side of the browser: the client site, the in-place site and frame it asks
// for, and the sink of its events. The browser may hold it past the view: once the view lets it
// go (m_view null) it answers without calling anyone.
class WebBrowserView::Site final : public IOleClientSite,
                                   public IOleInPlaceSite,
                                   public IOleInPlaceFrame,
                                   public IDispatch {
public:
    explicit Site(WebBrowserView& view) : m_view(&view) {}
    void detach() { m_view = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *out = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            *out = static_cast<IOleInPlaceFrame*>(this);
        else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2)
            *out = static_cast<IDispatch*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, for both the in-place site and the frame: the container.
    STDMETHODIMP GetWindow(HWND* out) override {
        *out = m_view ? m_view->handle() : nullptr;
        return *out ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return m_view ? S_OK : S_FALSE; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                  RECT* clip, OLEINPLACEFRAMEINFO* info) override {
        *frame = this;
        AddRef();
        *document = nullptr;
        HWND container = m_view ? m_view->handle() : nullptr;
        RECT client{};
        if (container)
            GetClientRect(container, &client);
        *position = *clip = client;
        info->fMDIApp = FALSE;
        info->hwndFrame = container;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    // The browser keeps to the container's client area, whatever it asks.
    STDMETHODIMP OnPosRectChange(LPCRECT) override {
        if (m_view)
            m_view->fitBrowser();
        return S_OK;
    }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, tool bars or status line to share.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: DWebBrowserEvents2, named by number only.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        if (id < 0) // the browser asks its site's IDispatch for ambient properties: its defaults hold
            return DISP_E_MEMBERNOTFOUND;
        AddRef(); // a handler may free the view, and with it the browser's last hold on us
        try {
            if (m_view)
                dispatchEvent(id, params);
        } catch (...) {
            KDebug::klog("WebBrowserView: an event handler threw");
        }
        Release();
        return S_OK;
    }

private:
    void dispatchEvent(DISPID id, DISPPARAMS* params) {
        switch (id) {
        case DISPID_BEFORENAVIGATE2: // (frame, url, flags, target, post data, headers, cancel)
            m_view->beforeNavigate(dispatchArgument(params, 6), stringArgument(params, 5));
            break;
        case DISPID_DOCUMENTCOMPLETE: // (frame, url)
            m_view->documentComplete(dispatchArgument(params, 1), stringArgument(params, 0));
            break;
        case DISPID_NAVIGATEERROR: // (frame, url, target frame, status, cancel)
            // The load is over: a browser without an engine for the page (Wine without one)
            // reports nothing after it, and the program must not wait for the page forever.
            m_view->documentComplete(dispatchArgument(params, 4), stringArgument(params, 3));
            break;
        case DISPID_COMMANDSTATECHANGE: // (command, enable)
            m_view->commandStateChange(longArgument(params, 1), boolArgument(params, 0));
            break;
        case DISPID_FILEDOWNLOAD: // (active document, cancel)
            if (!boolArgument(params, 1) && m_view->fileDownload())
                setCancel(params, 0);
            break;
        default:
            break;
        }
    }

    WebBrowserView* m_view; // not owned; null once the view is gone
    ULONG m_references = 1;
};

// ---- making and freeing

WebBrowserView& WebBrowserView::attach(Form& form, WebView& view) {
    auto made = std::make_unique<WebBrowserView>(form, view);
    WebBrowserView& result = *made;
    view.setView(std::move(made));
    form.trackNative(view);
    return result;
}

// Made in the body: the container's first messages reach a view whose members are all there.
WebBrowserView::WebBrowserView(Form& form, WebView& view) : m_control(view) {
    m_container = ContainerWindow::create(kContainerClass, reinterpret_cast<HWND>(form.window().handle()),
                                          [this](HWND container, UINT message, WPARAM wParam, LPARAM lParam) {
                                              return handleMessage(container, message, wParam, lParam);
                                          });
    if (m_container)
        createBrowser();
}

WebBrowserView::~WebBrowserView() {
    closeBrowser();
}

// In place in the container, its events connected, silent about script errors.
void WebBrowserView::createBrowser() {
    m_site = new Site(*this);
    HRESULT hr = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(&m_object));
    if (FAILED(hr)) {
        KDebug::klog("CoCreateInstance (web browser): " + hresultText(hr));
        return;
    }
    hr = m_object->SetClientSite(m_site);
    RECT client{};
    GetClientRect(handle(), &client);
    if (SUCCEEDED(hr))
        hr = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site, 0, handle(), &client);
    if (SUCCEEDED(hr))
        hr = m_object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser));
    if (FAILED(hr)) {
        KDebug::klog("web browser activation: " + hresultText(hr));
        closeBrowser();
        return;
    }
    m_browser->put_Silent(VARIANT_TRUE);
    IConnectionPointContainer* points = nullptr;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(
            m_browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points))) &&
        SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)) &&
        FAILED(hr = point->Advise(static_cast<IDispatch*>(m_site), &m_adviseCookie)))
        KDebug::klog("web browser events: " + hresultText(hr));
    if (point)
        point->Release();
    if (points)
        points->Release();
}

// Leaves nothing for the browser to call back into.
void WebBrowserView::closeBrowser() {
    if (m_browser && m_adviseCookie) {
        IConnectionPointContainer* points = nullptr;
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(m_browser->QueryInterface(IID_IConnectionPointContainer,
                                                reinterpret_cast<void**>(&points))) &&
            SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)))
            point->Unadvise(m_adviseCookie);
        if (point)
            point->Release();
        if (points)
            points->Release();
        m_adviseCookie = 0;
    }
    if (m_browser) {
        m_browser->Stop();
        m_browser->Release();
        m_browser = nullptr;
    }
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
        m_object->Release();
        m_object = nullptr;
    }
    if (m_site) {
        m_site->detach();
        m_site->Release();
        m_site = nullptr;
    }
}

HWND WebBrowserView::browserWindow() const {
    HWND window = nullptr;
    IOleInPlaceObject* inPlace = nullptr;
    if (m_object &&
        SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
        inPlace->GetWindow(&window);
        inPlace->Release();
    }
    return window;
}

IDispatch* WebBrowserView::browserEvents() const {
    return m_browser ? static_cast<IDispatch*>(m_site) : nullptr;
}

void WebBrowserView::fitBrowser() {
    IOleInPlaceObject* inPlace = nullptr;
    if (!m_object ||
        FAILED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))))
        return;
    RECT client{};
    GetClientRect(handle(), &client);
    inPlace->SetObjectRects(&client, &client);
    inPlace->Release();
}

// ---- the control's requests

void WebBrowserView::place(const NativePlacement& p) {
    HWND container = handle();
    if (!container)
        return;
    if (!p.visible) {
        ShowWindow(container, SW_HIDE);
        return;
    }
    placeChildWindow(container, p);
}

void WebBrowserView::navigate(const std::string& url) {
    if (!m_browser)
        return;
    BSTR address = SysAllocString(Win::toWide(url).c_str());
    VARIANT flags;
    VariantInit(&flags);
    if (!m_caching) {
        V_VT(&flags) = VT_I4;
        V_I4(&flags) = navNoReadFromCache | navNoWriteToCache;
    }
    const HRESULT hr = m_browser->Navigate(address, &flags, nullptr, nullptr, nullptr);
    SysFreeString(address);
    if (FAILED(hr))
        KDebug::klog("web browser Navigate: " + hresultText(hr));
}

// No history that way fails harmlessly.
void WebBrowserView::goBack() {
    if (m_browser)
        m_browser->GoBack();
}

void WebBrowserView::goForward() {
    if (m_browser)
        m_browser->GoForward();
}

// Without a document yet the zoom waits for the next one.
void WebBrowserView::setZoomPercent(int percent) {
    m_zoomPercent = percent;
    m_zoomPending = !applyZoom();
}

bool WebBrowserView::applyZoom() {
    if (!m_browser)
        return false;
    VARIANT zoom;
    VariantInit(&zoom);
    V_VT(&zoom) = VT_I4;
    V_I4(&zoom) = m_zoomPercent;
    return SUCCEEDED(m_browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &zoom, nullptr));
}

void WebBrowserView::setCaching(bool on) {
    m_caching = on;
}

// ---- the browser's events

void WebBrowserView::beforeNavigate(IDispatch* frame, const std::string& url) {
    m_lastNavigated = url;
    if (sameObject(frame, m_browser))
        m_control.viewPageStarted(url);
}

void WebBrowserView::documentComplete(IDispatch* frame, const std::string& url) {
    if (!sameObject(frame, m_browser))
        return;
    if (m_zoomPending)
        m_zoomPending = !applyZoom();
    m_control.viewPageFinished(url);
}

void WebBrowserView::commandStateChange(long command, bool enabled) {
    if (command == CSC_NAVIGATEBACK)
        m_canGoBack = enabled;
    else if (command == CSC_NAVIGATEFORWARD)
        m_canGoForward = enabled;
    else
        return;
    m_control.viewCommandState(m_canGoBack, m_canGoForward);
}

bool WebBrowserView::fileDownload() {
    return m_control.viewBeforeFileDownload(m_lastNavigated);
}

// ---- messages

LRESULT WebBrowserView::handleMessage(HWND container, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        fitBrowser();
        break;
    case WM_DESTROY: // the form's window goes first: the browser must let go of ours now
        closeBrowser();
        break;
    default:
        break;
    }
    return DefWindowProcW(container, message, wParam, lParam);
}

} // namespace kit::win32
