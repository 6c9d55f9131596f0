#include "tests/engine/win/EngineFixture.h"

#include "tests/shared/win/FakeServices.h"
#include "shared/FileIO.h"
#include "engine/win/FrmLMVMain.h"
#include "tests/engine/win/ManagerInput.h"
#include "base/win/DibSurface.h"
#include "base/win/GdiplusSession.h"
#include "shared/win/KSystem.h"
#include "base/win/UniqueHandle.h"
#include "base/win/WideText.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <tlhelp32.h>

namespace EngineFixture {

namespace {

using namespace std::chrono_literals;

// Test programs run with the build folder as their current directory.
std::string Built(const wchar_t* relative) {
    wchar_t full[MAX_PATH] = {};
    // Resolved against the current directory, so "engine\\Lumivo.exe" names the file in the build
    // folder.
    GetFullPathNameW(relative, MAX_PATH, full, nullptr);
    return Win::fromWide(full);
}

void Copy(const std::string& from, const std::string& to) {
    // Creates the target's parent folder first, e.g. "...\\Res\\Images" for loading.png; CopyFileW
    // with FALSE overwrites an existing file.
    FileIO::CreateDirectoryTree(to.substr(0, to.find_last_of('\\')));
    CopyFileW(Win::toWide(from).c_str(), Win::toWide(to).c_str(), FALSE);
}

// Puts AutoRun=0 as the first key of [Root], e.g. "[Root]\r\nisFirstRun=0\r\n" finds its '\n' at 7
// and becomes "[Root]\r\nAutoRun=0\r\nisFirstRun=0\r\n"; empty text becomes
// "[Root]\r\nAutoRun=0\r\n".
std::string WithAutoRunOff(std::string_view iniText) {
    const std::string text(iniText);
    const auto root = text.find("[Root]");
    if (root == std::string::npos)
        return "[Root]\r\nAutoRun=0\r\n" + text;
    const auto lineEnd = text.find('\n', root);
    // When "[Root]" ends the text without a newline, the key goes at the end after an added
    // "\r\n".
    const auto at = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    return text.substr(0, at) + (lineEnd == std::string::npos ? "\r\n" : "") + "AutoRun=0\r\n" +
           text.substr(at);
}

constexpr std::uint64_t kFirstWorkshopId = 5000000001; // above 2^32, so a cut to 32 bits shows
constexpr std::uint32_t kNewestItemTime = 1709251200;

// The system's temporary folder, with its trailing delimiter.
std::string TempPath() {
    wchar_t temp[MAX_PATH + 1] = {};
    // The length returned leaves out the terminating null, so the view holds just the path.
    const DWORD length = GetTempPathW(static_cast<DWORD>(std::size(temp)), temp);
    return FileIO::WithTrailingDelimiter(Win::fromWide(std::wstring_view(temp, length)));
}

// An app id no other install of this run takes, so each test starts with an empty Workshop cache.
std::uint32_t NextSteamAppId() {
    static std::atomic<std::uint32_t> installs{0};
    // Spreads ids by process, 64 per process: pid 5000 gives 5000 % 4096 = 904, 904 * 64 = 57856,
    // so 757856 plus the install count mod 64; every result lies in 700000..962143.
    return 700000 + GetCurrentProcessId() % 4096 * 64 + installs++ % 64;
}

void WriteTheme(const std::string& folder, const std::string& name) {
    FileIO::CreateDirectoryTree(folder);
    const Json theme = {{"information", {{"name", name}, {"backgroundKind", "image"}}}};
    // The folder must end in a delimiter; the JSON is written with a UTF-8 byte order mark in
    // front.
    FileIO::WriteBytesAtomic(folder + "theme.json", "\xEF\xBB\xBF" + theme.dump(2));
}

// timeUpdated drops by 60 seconds per index, so index 0 is the newest and index 2 is 120 seconds
// older; fileSize is 1 MiB plus the index.
Json WorkshopItem(int index, const std::string& content) {
    return {{"id", EngineInstall::workshopId(index)},
            {"title", EngineInstall::workshopTitle(index)},
            {"tags", "LiveWallpaper,Nature"},
            {"ownerId", 76561190000000001u},
            {"timeUpdated", kNewestItemTime - static_cast<std::uint32_t>(index) * 60},
            {"description", "Workshop item " + std::to_string(index + 1)},
            {"fileSize", 1048576 + index},
            {"subscriptions", index},
            {"content", content}};
}

// The engine's web services go to the loopback stand-in the test program runs inside, or, without
// one, to a closed port: never to the built-in sites.
void WriteServiceHosts(const std::string& app) {
    // ProductService and Gallery both take the "service" site.
    const auto site = FakeServices::SiteOrClosed;
    FileIO::WriteBytesAtomic(app + "services.ini", "[Hosts]\r\nProductService=" + site("service") +
                                                       "\r\nGallery=" + site("service") +
                                                       "\r\nUpdateIntl=" + site("update_intl") +
                                                       "\r\nUpdateCn=" + site("update_cn") + "\r\n");
}

} // namespace

EngineInstall::EngineInstall() {
    const std::string app = appPath();
    Copy(Built(L"engine\\Lumivo.exe"), app + "Lumivo.exe");
    Copy(Built(L"host\\Varnet.exe"), app + "Varnet.exe");
    Copy(Built(L"host\\Res\\Images\\loading.png"), app + "Res\\Images\\loading.png");
    Copy(Built(L"fixtures\\quellon\\Quellon.exe"), app + "Quellon\\Quellon.exe");
    Copy(Built(L"fixtures\\fendrix\\Fendrix.exe"), app + "Res\\Lib\\Fendrix.exe");
    Copy(Built(L"fixtures\\tollmark\\Tollmark.exe"), app + "Res\\Tools\\Steam\\Tollmark.exe");
    Copy(Built(L"fixtures\\halvick\\Halvick.exe"), app + "Res\\Tools\\Steam\\Halvick.exe");
    // Lang stays empty; Themes must exist before addTheme writes "Default" below it.
    FileIO::CreateDirectoryTree(app + "Lang");
    FileIO::CreateDirectoryTree(themesPath());
    WriteServiceHosts(app);
    addTheme("Default");
    // An empty text still yields a settings.ini holding "[Root]\r\nAutoRun=0\r\n".
    writeSettings("");
}

std::string EngineInstall::addTheme(std::string_view nameOrFolder) {
    std::string folder(nameOrFolder);
    if (!FileIO::IsAbsolutePath(folder))
        folder = themesPath() + folder;
    folder = FileIO::WithTrailingDelimiter(folder);
    // The theme's name is the last folder part: "Sea" gives "<Themes>\\Sea\\" named "Sea", and
    // searching from size - 2 skips the trailing delimiter.
    WriteTheme(folder,
               folder.substr(0, folder.size() - 1).substr(folder.find_last_of('\\', folder.size() - 2) + 1));
    return folder;
}

EngineInstall::~EngineInstall() {
    // Without addSteam the id is 0 and no cache was made for this install.
    if (m_steamAppId == 0)
        return;
    FileIO::RemoveTree(workshopCache());
}

void EngineInstall::addSteam(int items, const Json& worldChanges) {
    const std::string app = appPath();
    Copy(Built(L"fixtures\\fakesteam\\libSteamWrapper.dll"), app + "libSteamWrapper.dll");
    // Must come before the RemoveTree below, since workshopCache builds its path from
    // m_steamAppId.
    m_steamAppId = NextSteamAppId();
    FileIO::RemoveTree(workshopCache()); // what an earlier run left
    Json list = Json::array();
    for (int i = 0; i < items; ++i) {
        // Content paths are relative to the program folder, e.g. "SteamContent\\5000000001" for
        // index 0.
        const std::string content = "SteamContent\\" + std::to_string(workshopId(i));
        WriteTheme(app + content + "\\", workshopTitle(i));
        list.push_back(WorkshopItem(i, content));
    }
    Json world = {{"steamRunning", true},
                  {"appId", m_steamAppId},
                  {"personaName", "Tester"},
                  {"installRoot", app + "SteamInstalled"},
                  {"items", list}};
    // A JSON merge patch: an object merges key by key, null deletes a key and an array such as
    // "items" replaces the list whole.
    world.merge_patch(worldChanges);
    FileIO::WriteBytesAtomic(app + "fake_steam_world.json", world.dump(2));
    // The id is written in decimal with no line end.
    FileIO::WriteBytesAtomic(app + "steam_appid.txt", std::to_string(m_steamAppId));
}

std::uint64_t EngineInstall::workshopId(int index) {
    return kFirstWorkshopId + static_cast<std::uint64_t>(index);
}

std::string EngineInstall::workshopTitle(int index) {
    // Titles count from one: index 0 is "Workshop Item 1".
    return "Workshop Item " + std::to_string(index + 1);
}

std::string EngineInstall::workshopCache() const {
    return TempPath() + "SteamWorkshopPreviewCache\\" + std::to_string(m_steamAppId) + "\\";
}

std::vector<Json> EngineInstall::waitForSteam(const Match& match, std::size_t count, int timeoutMs) const {
    // This folder is also the one placeDesigner's recorder logs to, so matchers such as SteamCall
    // filter on "fx".
    return RecorderFixture::WaitForEvents({appPath() + "fixture-log"}, match, count, timeoutMs);
}

void EngineInstall::writeSettings(std::string_view iniText) const {
    FileIO::WriteBytesAtomic(settingsPath(), WithAutoRunOff(iniText));
}

std::string EngineInstall::settingsText() const {
    // A missing or unreadable file reads as an empty string.
    return FileIO::ReadBytes(settingsPath()).value_or("");
}

std::string EngineInstall::waitForSettings(std::string_view text, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Reads once before the first check, so a timeout of zero still returns the current text; the
    // caller asserts on what comes back.
    std::string settings = settingsText();
    while (settings.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        settings = settingsText();
    }
    return settings;
}

std::string EngineInstall::placeDesigner() const {
    // The recorder's log lands in the program folder's fixture-log, which placeDesigner returns
    // for WaitForEvents.
    Copy(RecorderFixture::RecorderExe(), appPath() + "Tessary.exe");
    return appPath() + "fixture-log";
}

std::string EngineInstall::placeRealDesigner() const {
    Copy(Built(L"designer\\Tessary.exe"), appPath() + "Tessary.exe");
    return appPath() + "Tessary.exe";
}

void EngineInstall::setRendererSettings(const Json& sidecar) const {
    // The sidecar sits beside Quellon.exe under its name with ".fixture.json".
    FileIO::WriteBytesAtomic(appPath() + "Quellon\\Quellon.fixture.json", sidecar.dump());
}

void EngineInstall::setHelperSettings(const Json& sidecar) const {
    FileIO::WriteBytesAtomic(appPath() + "Res\\Tools\\Steam\\Tollmark.fixture.json", sidecar.dump());
}

std::vector<Json> EngineInstall::rendererEvents(const Match& match) const {
    // Passes a count and timeout of zero, unlike waitForRenderer's defaults of one and kWaitMs.
    return RecorderFixture::WaitForEvents({appPath() + "Quellon\\fixture-log"}, match, 0, 0);
}

void EngineInstall::clearRendererLogs() const {
    FileIO::RemoveTree(appPath() + "Quellon\\fixture-log");
}

std::vector<Json> EngineInstall::waitForRenderer(const Match& match, std::size_t count, int timeoutMs) const {
    return RecorderFixture::WaitForEvents({appPath() + "Quellon\\fixture-log"}, match, count, timeoutMs);
}

std::vector<Json> EngineInstall::waitForWatcher(const Match& match, std::size_t count, int timeoutMs) const {
    return RecorderFixture::WaitForEvents({appPath() + "Res\\Lib\\fixture-log"}, match, count, timeoutMs);
}

std::vector<Json> EngineInstall::waitForHelper(const Match& match, std::size_t count, int timeoutMs) const {
    return RecorderFixture::WaitForEvents({appPath() + "Res\\Tools\\Steam\\fixture-log"}, match, count,
                                          timeoutMs);
}

EngineProcess::EngineProcess(const EngineInstall& install, std::string_view arguments)
    : ChildProcess(install.appPath() + "Lumivo.exe", arguments) {}

EngineProcess::~EngineProcess() {
    // Tries an orderly exit first, waiting up to kWaitMs, and only kills the process with code 1
    // when that fails.
    if (running() && !exitByMenu())
        TerminateProcess(handle(), 1);
}

void EndStrays() {
    for (const char* image :
         {"Lumivo.exe", "Quellon.exe", "Varnet.exe", "Fendrix.exe", "Tessary.exe", "Tollmark.exe",
          "Halvick.exe"})
        Win::KSystem::KillAppByExeName(image, true);
}

HWND EngineProcess::waitMainWindow(int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A do-while scans at least once even with a zero timeout and stops early once the process has
    // ended.
    do {
        // Several engines may own windows of this class, so every one is checked for this
        // process's id.
        for (HWND w = FindWindowW(Lumivo::kMainWindowClass, nullptr); w;
             w = FindWindowExW(nullptr, w, Lumivo::kMainWindowClass, nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid())
                return w;
        }
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline && running());
    return nullptr;
}

void EngineProcess::sendCommand(std::string_view text) const {
    Win::KSystem::SendCopyDataMsgByHWND(waitMainWindow(), text);
}

// The send waits at most kWaitMs and its result is not looked at.
void EngineProcess::menu(UINT command) const {
    // Sent, not posted: a posted click would be taken after a command sent later.
    SendMessageTimeoutW(waitMainWindow(), WM_COMMAND, command, 0, SMTO_NORMAL, kWaitMs, nullptr);
}

bool EngineProcess::chooseFromTrayMenu(int position) const {
    // Posted with WM_RBUTTONUP as the notification, so this call returns while the menu is open
    // and WaitMenuWindow can look for it.
    PostMessageW(waitMainWindow(), Lumivo::kTrayMessage, Lumivo::kTrayIconId, WM_RBUTTONUP);
    const HWND menu = WaitMenuWindow(pid());
    return menu && PickMenuItem(menu, position);
}

bool EngineProcess::exitByMenu(int timeoutMs) const {
    // The exit command is sent first, then the process is given timeoutMs to end.
    menu(Lumivo::miExit);
    return waitExit(timeoutMs);
}

std::vector<DWORD> ProcessesNamed(std::wstring_view imageName) {
    std::vector<DWORD> ids;
    // When the snapshot cannot be taken, the result is an empty list.
    const Win::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        if (lstrcmpiW(entry.szExeFile, std::wstring(imageName).c_str()) == 0)
            ids.push_back(entry.th32ProcessID);
    return ids;
}

void KeepPicture(HWND window, const std::string& file) {
    // GDI+ must be running for the PNG encoding in savePng.
    const Win::GdiplusSession gdiplus;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    Win::DibSurface shot(client.right, client.bottom);
    // The capture comes from the screen, so anything covering the window shows too; when the
    // capture fails nothing is written.
    if (!shot.captureScreen(origin.x, origin.y))
        return;
    // "test-output" is relative to the current directory, i.e. the build folder.
    std::filesystem::create_directories("test-output");
    shot.savePng("test-output/" + file);
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before the deadline, so a condition that holds at once returns true
    // even with a zero timeout.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

bool WaitUntilNoneRuns(std::wstring_view imageName, int timeoutMs) {
    return WaitUntil([imageName] { return ProcessesNamed(imageName).empty(); }, timeoutMs);
}

Match SteamCall(std::string_view function) {
    // The name is copied into the closure because the Match may outlive the view; value() with ""
    // makes events missing a key fail to match.
    return [function = std::string(function)](const Json& e) {
        return e.value("fx", "") == "libSteamWrapper" && e.value("ev", "") == "call" &&
               e.value("fn", "") == function;
    };
}

Match RendererEvent(std::string_view ev) {
    return RecorderFixture::Event(ev);
}

Match RendererEventOf(std::string_view ev, DWORD pid) {
    return RecorderFixture::Event(ev, pid);
}

} // namespace EngineFixture
