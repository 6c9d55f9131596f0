// Files dragged as the shell drags them: an OLE drag of a CF_HDROP list from this process, which the
// system drops on whatever window is under the cursor, in this process or another.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace shelldrag {

// The dragged files: one CF_HDROP block of wide paths; an empty list offers no format at all. Lives
// on the dragging thread's stack for the whole drag, so its references are not counted.
class DraggedFiles final : public IDataObject {
public:
    explicit DraggedFiles(std::vector<std::wstring> paths) : m_paths(std::move(paths)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        std::wstring list;
        for (const std::wstring& path : m_paths)
            list += path + L'\0';
        list += L'\0';
        HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
        if (!block)
            return E_OUTOFMEMORY;
        auto* files = static_cast<DROPFILES*>(GlobalLock(block));
        files->pFiles = sizeof(DROPFILES);
        files->fWide = TRUE;
        std::memcpy(files + 1, list.data(), list.size() * sizeof(wchar_t));
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        const bool files = !m_paths.empty() && format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL);
        return files ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        return SHCreateStdEnumFmtEtc(m_paths.empty() ? 0 : 1, &format, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<std::wstring> m_paths;
};

// The user's hand: the drag loop asks about every 50 ms whether to go on. The cursor goes to the
// target at the first question, the loop sees it there for a few more, then the files are
// dropped.
class DropAt final : public IDropSource {
public:
    explicit DropAt(POINT target) : m_target(target) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *out = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        if (++m_asked == 1)
            SetCursorPos(m_target.x, m_target.y);
        return m_asked >= 6 ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    POINT m_target;
    int m_asked = 0;
};

struct DragResult {
    HRESULT hr = E_PENDING;
    DWORD effect = DROPEFFECT_NONE;
};

// Drags the files to the screen point on a thread of its own (a drag runs a modal loop and may
// call into another process) and waits for the drop, at most timeoutMs; onTimeout must make the
// drag end (stop the process it waits on), after which the thread is joined.
template <class OnTimeout>
DragResult dragFilesTo(const std::vector<std::wstring>& paths, POINT target, DWORD timeoutMs, OnTimeout onTimeout) {
    DragResult result;
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread dragging([&] {
        if (SUCCEEDED(OleInitialize(nullptr))) {
            DraggedFiles data(paths);
            DropAt source(target);
            result.hr = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &result.effect);
            OleUninitialize();
        }
        SetEvent(done);
    });
    if (WaitForSingleObject(done, timeoutMs) != WAIT_OBJECT_0)
        onTimeout();
    dragging.join();
    CloseHandle(done);
    return result;
}

} // namespace shelldrag
