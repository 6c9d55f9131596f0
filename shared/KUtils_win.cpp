#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/KLang.h"
#include "shared/KUtils.h"
#include "shared/uCfg.h"
#include "base/win/WideText.h"

#include <optional>

namespace KUtils {

namespace {

class SystemMsgBox : public MsgBoxPresenter {
public:
    int show(const MsgBoxRequest& request) override {
        return MessageBoxW(reinterpret_cast<HWND>(request.owner), Win::toWide(request.text).c_str(),
                           Win::toWide(request.caption).c_str(), request.style);
    }
};

SystemMsgBox g_systemMsgBox;
MsgBoxPresenter* g_presenter = &g_systemMsgBox;

std::optional<UINT> KindStyle(int kind) {
    switch (kind) {
    case 0:
        return MB_ICONINFORMATION | MB_OK;
    case 1:
        return MB_ICONERROR | MB_OK;
    case 2:
        return MB_ICONQUESTION | MB_OKCANCEL;
    case 3:
        return MB_ICONQUESTION | MB_YESNOCANCEL | MB_DEFBUTTON3;
    case 4:
        return MB_ICONQUESTION | MB_OKCANCEL | MB_DEFBUTTON2;
    case 5:
        return MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2;
    case 6:
        return MB_ICONQUESTION | MB_YESNO;
    default:
        return std::nullopt;
    }
}

// Dispatches what is queued; false once WM_QUIT came (it is posted again for the main loop).
bool PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

} // namespace

void SetMsgBoxPresenter(MsgBoxPresenter* presenter) {
    g_presenter = presenter ? presenter : &g_systemMsgBox;
}

int ShowMsg(std::string_view text, int kind, std::uintptr_t owner) {
    const auto style = KindStyle(kind);
    if (!style)
        return 0;
    const std::string caption = KLang::lang(uCfg::AppTitle, "Lang");
    // Always on top; without an owner the box blocks every window of the thread.
    const UINT modality = owner ? MB_APPLMODAL : MB_TASKMODAL;
    return g_presenter->show({text, caption, owner, *style | MB_TOPMOST | modality});
}

// Sleeps in the message wait instead of spinning, so a long wait costs no processor time.
void hotsleep(unsigned ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        if (!PumpMessages())
            return;
    }
    PumpMessages();
}

} // namespace KUtils
