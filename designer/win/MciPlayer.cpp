#include "designer/win/MciPlayer.h"

#include "base/win/WideText.h"
#include "designer/HostGeometry.h"

#include <mmsystem.h>

#include <cstdio>

namespace DesignerWin {

namespace {

// One preview at a time: the designer's preview window is modal.
constexpr std::wstring_view kAlias = L"lumivopreview";

bool Mci(const std::wstring& command, std::wstring* reply = nullptr) {
    wchar_t text[128] = {};
    const MCIERROR error = mciSendStringW(command.c_str(), text, static_cast<UINT>(std::size(text)), nullptr);
    if (reply)
        *reply = text;
    return error == 0;
}

std::wstring On(std::wstring_view verb, std::wstring_view rest = {}) {
    std::wstring command(verb);
    command += L' ';
    command += kAlias;
    if (!rest.empty()) {
        command += L' ';
        command += rest;
    }
    return command;
}

} // namespace

bool MciPlayer::open(const std::string& url) {
    stop();
    const std::wstring openCommand = L"open \"" + Win::toWide(url) + L"\" type mpegvideo alias " +
                                     std::wstring(kAlias) + L" parent " +
                                     std::to_wstring(reinterpret_cast<std::uintptr_t>(m_window)) + L" style child";
    if (!Mci(openCommand))
        return false;
    m_open = true;
    Mci(On(L"setaudio", L"off"));
    // Stretched to fit with its aspect kept: the same area the still is taken from.
    RECT client{};
    GetClientRect(m_window, &client);
    const VideoPreview::VideoSize size = videoSize();
    const kit::Rect area =
        HostGeometry::VideoStillArea({0, 0, client.right, client.bottom}, size.width, size.height);
    Mci(On(L"put", L"destination at " + std::to_wstring(area.left) + L" " + std::to_wstring(area.top) + L" " +
                       std::to_wstring(area.width()) + L" " + std::to_wstring(area.height())));
    play();
    return true;
}

bool MciPlayer::playing() const {
    std::wstring mode;
    return m_open && Mci(On(L"status", L"mode"), &mode) && mode == L"playing";
}

void MciPlayer::play() {
    if (m_open)
        Mci(On(L"play", L"repeat"));
}

void MciPlayer::pause() {
    if (m_open)
        Mci(On(L"pause"));
}

void MciPlayer::stop() {
    if (!m_open)
        return;
    Mci(On(L"stop"));
    Mci(On(L"close"));
    m_open = false;
}

VideoPreview::VideoSize MciPlayer::videoSize() const {
    std::wstring reply;
    int left = 0, top = 0, width = 0, height = 0;
    if (!m_open || !Mci(On(L"where", L"source"), &reply) ||
        swscanf(reply.c_str(), L"%d %d %d %d", &left, &top, &width, &height) != 4)
        return {};
    return {width, height};
}

} // namespace DesignerWin
