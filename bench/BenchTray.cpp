// The smallest tray program, the yardstick the engine bench measures the engine against: a hidden
// window, a tray icon, and the libraries named on its command line (the engine's imports) loaded.
// It also relays commands the way the engine hands one to a renderer, so the bench can time a
// relay with no work in between: a WM_COPYDATA text "relay:<window>|<command>" returns at once, and the
// command goes to that window from a sender thread of the engine's kind.
//
//   BenchTray.exe [library.dll ...]
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "shared/kStrings.h"
#include "shared/win/CopyData.h"
#include "shared/win/KSystem.h"
#include "shared/win/Program.h"
#include "shared/win/SerialWorker.h"
#include "base/win/WideText.h"

#include <shellapi.h>

#include <charconv>
#include <cstdint>
#include <deque>
#include <string>

namespace {

constexpr wchar_t kClassName[] = L"LumivoBenchTray";
constexpr UINT kTrayMessage = WM_APP + 1;
constexpr UINT kRelayMessage = WM_APP + 2;

struct Relay {
    HWND target = nullptr;
    std::string command;
};

class Tray {
public:
    bool create(HINSTANCE instance) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Tray::windowProc;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        RegisterClassW(&wc);
        m_window = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Bench tray", WS_POPUP, 0, 0, 0, 0, nullptr,
                                   nullptr, instance, this);
        if (!m_window)
            return false;
        m_icon.cbSize = sizeof m_icon;
        m_icon.hWnd = m_window;
        m_icon.uID = 1;
        m_icon.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
        m_icon.uCallbackMessage = kTrayMessage;
        m_icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        lstrcpynW(m_icon.szTip, L"Bench tray", ARRAYSIZE(m_icon.szTip));
        Shell_NotifyIconW(NIM_ADD, &m_icon);
        return true;
    }

    ~Tray() {
        if (m_window)
            Shell_NotifyIconW(NIM_DELETE, &m_icon);
    }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<Tray*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_COPYDATA)
            return self->receive(lParam);
        if (self && message == kRelayMessage)
            self->relayNext();
        if (message == WM_CLOSE)
            PostQuitMessage(0);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // As the engine takes a command: queued, and the sender returns at once.
    LRESULT receive(LPARAM lParam) {
        const auto text = Win::CopyData::ReadCopyData(lParam);
        if (!text || !kStrings::eq(text->word, "relay"))
            return FALSE;
        const std::string& param = text->param;
        const auto bar = param.find('|');
        if (bar == std::string::npos)
            return FALSE;
        std::uintptr_t target = 0;
        std::from_chars(param.data(), param.data() + bar, target);
        m_relays.push_back({reinterpret_cast<HWND>(target), param.substr(bar + 1)});
        PostMessageW(m_window, kRelayMessage, 0, 0);
        return TRUE;
    }

    void relayNext() {
        if (m_relays.empty())
            return;
        Relay relay = std::move(m_relays.front());
        m_relays.pop_front();
        m_sender.post([relay = std::move(relay)] { Win::KSystem::SendCopyDataMsgByHWND(relay.target, relay.command); });
    }

    HWND m_window = nullptr;
    NOTIFYICONDATAW m_icon{};
    std::deque<Relay> m_relays;
    Win::SerialWorker m_sender{Win::SerialWorker::kKeepThread}; // as the engine's renderer senders
};

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    for (const std::string& library : Win::Program::Arguments())
        LoadLibraryW(Win::toWide(library).c_str());
    Tray tray;
    if (!tray.create(instance))
        return 1;
    return Win::Program::RunMessageLoop();
}
