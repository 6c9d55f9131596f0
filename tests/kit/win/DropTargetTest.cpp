#include "tests/kit/win/NativeForm.h"
#include "kit/win32/DropTarget.h"

#include <ole2.h>
#include <shlobj.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// What the shell hands over when files are dragged: one CF_HDROP block of wide paths.
class FileListData final : public IDataObject {
public:
    explicit FileListData(std::vector<std::wstring> paths) : m_paths(std::move(paths)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; } // lives on the test's stack
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        std::wstring list;
        for (const auto& p : m_paths)
            list += p + L'\0';
        list += L'\0';
        const SIZE_T bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GHND, bytes);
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
        const bool files = !m_paths.empty() && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL);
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

// A user's drag played by the source itself: the drag loop asks it whether to go on about every
// 50 ms; it moves the cursor to the target, lets the loop see it there, then drops. Bounded: a
// loop that never gets there cancels.
class ScriptedDrop final : public IDropSource {
public:
    explicit ScriptedDrop(POINT target) : m_target(target) {}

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
        ++asked;
        if (asked == 1)
            SetCursorPos(m_target.x, m_target.y);
        if (asked >= 4)
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

    int asked = 0;

private:
    POINT m_target;
};

class DropTargetTest : public testing::Test {
public:
    DropTargetTest() {
        target.setBounds({50, 50, 250, 200});
        form.form.root().attach(target);
        target.onDragOver = [this](kit::Control&, kit::DragEvent& e) {
            ++overs;
            e.operation = answer;
        };
        target.onDragDrop = [this](kit::Control&, kit::DragEvent& e) {
            dropped = e.paths;
            droppedAt = e.point;
        };
    }

    // Drags data from outside the form to the form's point p (dips, scale 1); the effect.
    DWORD drag(IDataObject& data, POINT p) {
        RECT client{};
        GetClientRect(form.window(), &client);
        MapWindowPoints(form.window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        SetCursorPos(client.left - 40, client.top - 40);
        ScriptedDrop source({client.left + p.x, client.top + p.y});
        DWORD effect = DROPEFFECT_NONE;
        const HRESULT hr = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
        EXPECT_TRUE(hr == DRAGDROP_S_DROP || hr == DRAGDROP_S_CANCEL) << std::hex << hr;
        return effect;
    }

    kit::win32::OleSession ole;
    nativetest::NativeForm form;
    kit::Control target;
    kit::DragOperation answer = kit::DragOperation::Copy;
    int overs = 0;
    std::vector<std::string> dropped;
    kit::PointF droppedAt;
};

TEST_F(DropTargetTest, DroppedFilesReachTheControlUnderTheCursor) {
    ASSERT_TRUE(ole.isReady());
    const auto registration = kit::win32::DropTarget::registerOn(form.form);
    ASSERT_NE(registration, nullptr);
    FileListData files({L"C:\\themes\\rain.zip", L"C:\\themes\\\u96ea.zip"});

    EXPECT_EQ(drag(files, {150, 130}), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_GT(overs, 0);
    EXPECT_THAT(dropped, ElementsAre("C:\\themes\\rain.zip", "C:\\themes\\\xe9\x9b\xaa.zip"));
    EXPECT_EQ(droppedAt, (kit::PointF{100, 80}));
}

TEST_F(DropTargetTest, NothingIsDroppedWhereNobodyTakesItOrWhenItIsNoFiles) {
    const auto registration = kit::win32::DropTarget::registerOn(form.form);
    ASSERT_NE(registration, nullptr);
    FileListData files({L"C:\\a.txt"});
    EXPECT_EQ(drag(files, {20, 20}), static_cast<DWORD>(DROPEFFECT_NONE)) << "outside the target";
    answer = kit::DragOperation::Move; // the source allows copy and link only
    EXPECT_EQ(drag(files, {150, 130}), static_cast<DWORD>(DROPEFFECT_NONE));
    answer = kit::DragOperation::Copy;
    const int asked = overs;
    FileListData noFiles({});
    EXPECT_EQ(drag(noFiles, {150, 130}), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(overs, asked) << "no files: the controls are not asked";
    EXPECT_TRUE(dropped.empty());
}

} // namespace
