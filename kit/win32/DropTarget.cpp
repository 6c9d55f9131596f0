#include "kit/win32/DropTarget.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"

#include <ole2.h>
#include <shellapi.h>

#include <atomic>
#include <string>
#include <vector>

namespace kit::win32 {

OleSession::OleSession() {
    const HRESULT hr = OleInitialize(nullptr);
    m_ready = SUCCEEDED(hr);
    if (!m_ready)
        KDebug::klog("OleInitialize failed: " + std::to_string(hr));
}

OleSession::~OleSession() {
    if (m_ready)
        OleUninitialize();
}

namespace {

// The dragged files; empty when the data holds none.
std::vector<std::string> filePaths(IDataObject* data) {
    std::vector<std::string> paths;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (!data || FAILED(data->GetData(&format, &medium)))
        return paths;
    if (auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal))) {
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
            paths.push_back(Win::fromWide(path));
        }
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return paths;
}

ShiftState dragShift(DWORD keys) {
    ShiftState s;
    const std::pair<DWORD, ShiftKey> map[] = {{MK_SHIFT, ShiftKey::Shift}, {MK_CONTROL, ShiftKey::Ctrl},
                                              {MK_ALT, ShiftKey::Alt},     {MK_LBUTTON, ShiftKey::Left},
                                              {MK_RBUTTON, ShiftKey::Right}, {MK_MBUTTON, ShiftKey::Middle}};
    for (const auto& [bit, key] : map)
        if (keys & bit)
            s.insert(key);
    return s;
}

DWORD toEffect(DragOperation op) {
    switch (op) {
    case DragOperation::Copy:
        return DROPEFFECT_COPY;
    case DragOperation::Move:
        return DROPEFFECT_MOVE;
    case DragOperation::Link:
        return DROPEFFECT_LINK;
    case DragOperation::None:
        break;
    }
    return DROPEFFECT_NONE;
}

} // namespace

// The COM object OLE calls on the main thread. It outlives the registration while OLE still
// holds it; once revoked it answers "none" to everything.
class DropTarget::ComTarget final : public IDropTarget {
public:
    ComTarget(Form& form, HWND window) : m_form(&form), m_alive(form.token()), m_window(window) {}

    void detach() { m_form = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *out = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
        m_paths = filePaths(data);
        return answer(&InputRouter::dragOver, m_paths, keys, pt, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override {
        return answer(&InputRouter::dragOver, m_paths, keys, pt, effect);
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        m_paths.clear();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
        m_paths.clear();
        return answer(&InputRouter::dragDrop, filePaths(data), keys, pt, effect);
    }

private:
    using RouterCall = DragOperation (InputRouter::*)(const std::vector<std::string>&, PointF, ShiftState);

    // The controls' answer, when the source allows it; a handler may free the form meanwhile.
    HRESULT answer(RouterCall call, const std::vector<std::string>& paths, DWORD keys, POINTL pt, DWORD* effect) {
        if (!effect)
            return E_INVALIDARG;
        const DWORD allowed = *effect;
        *effect = DROPEFFECT_NONE;
        if (!m_form || !m_alive.isAlive() || paths.empty())
            return S_OK;
        POINT client{pt.x, pt.y};
        ScreenToClient(m_window, &client);
        const float scale = m_form->scale();
        const PointF p{static_cast<float>(client.x) / scale, static_cast<float>(client.y) / scale};
        const DWORD wanted = toEffect((m_form->input().*call)(paths, p, dragShift(keys)));
        *effect = (wanted & allowed) ? wanted : DROPEFFECT_NONE;
        return S_OK;
    }

    ~ComTarget() = default;

    std::atomic<ULONG> m_refs{1};
    Form* m_form; // not owned; null once revoked
    AliveToken m_alive;
    HWND m_window; // not owned
    std::vector<std::string> m_paths; // of the drag in progress
};

std::unique_ptr<DropTarget> DropTarget::registerOn(Form& form) {
    const auto window = reinterpret_cast<HWND>(form.window().handle());
    if (!window)
        return nullptr;
    auto* target = new ComTarget(form, window);
    const HRESULT hr = RegisterDragDrop(window, target);
    if (FAILED(hr)) {
        KDebug::klog("RegisterDragDrop failed (is OLE initialised on this thread?): " + std::to_string(hr));
        target->Release();
        return nullptr;
    }
    return std::unique_ptr<DropTarget>(new DropTarget(window, target));
}

DropTarget::~DropTarget() {
    RevokeDragDrop(m_window);
    m_target->detach();
    m_target->Release();
}

} // namespace kit::win32
