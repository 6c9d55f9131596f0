// The batch upload window as the engine opens it from the Installed list (Ctrl+Alt+Shift+F9 every
// theme, Ctrl+Alt+F9 the selected one), uploading to the loopback gallery: per checked row in
// list order the package, the preview and the thumbnail, then the item's description. Closing the
// window during a run stops it after the request in flight; the engine's exit ends a run cleanly.
#include "tests/desktop/DeskShellFixture.h"
#include "tests/shared/win/FakeServices.h"
#include "tests/engine/win/EngineFixture.h"
#include "shared/FileIO.h"
#include "tests/engine/win/ManagerInput.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace EngineFixture;

constexpr wchar_t kUploadClass[] = L"FMTFrmBatchUploadQuorvel";
constexpr wchar_t kUploadCaption[] = L"Batch Upload to Quorvel";
constexpr char kUploadPaths[] = "/download/reg/";
constexpr char kAddFile[] = "/download/reg/add_file.php";
constexpr char kAddItem[] = "/download/reg/add_item.php";

// The upload window's layout in dips from its client area's top left: the cards (200 square,
// flowing from the list's top left) and the middle of "Start Upload", measured from the right.
constexpr int kUploadListLeft = 4;
constexpr int kUploadListTop = 58;
constexpr int kUploadCard = 200;
constexpr POINT kStartButtonFromRight = {68, 26};

constexpr std::string_view kPreview = "preview picture";
constexpr std::string_view kThumb = "thumb";

// A theme with both pictures, its date `hours` back; themes list newest first.
std::string AddTheme(EngineInstall& install, const std::string& name, int hours, const std::string& author = "") {
    const std::string folder = install.addTheme(name);
    const Json theme = {{"information", {{"name", name}, {"author", author}, {"description", name + " at dusk"}}}};
    FileIO::WriteBytesAtomic(folder + "theme.json", theme.dump());
    FileIO::WriteBytesAtomic(folder + "preview.jpg", kPreview);
    FileIO::WriteBytesAtomic(folder + "preview_thumb.jpg", kThumb);
    Age(folder, hours);
    return folder;
}

// Keys pressed together and released in reverse, as the keyboard sends them: the window reads the
// modifiers from the keyboard's state, which posted messages leave alone.
void PressChord(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD key, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD key : keys)
        add(key, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        add(*key, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool WaitForeground(HWND window) {
    for (int i = 0; i < 100 && GetForegroundWindow() != window; ++i) {
        SetForegroundWindow(window);
        std::this_thread::sleep_for(50ms);
    }
    return GetForegroundWindow() == window;
}

// The engine's upload window, visible or not as asked.
HWND WaitUploadWindow(DWORD pid, bool visible, int timeoutMs = kWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        for (HWND w = FindWindowW(kUploadClass, kUploadCaption); w;
             w = FindWindowExW(nullptr, w, kUploadClass, kUploadCaption)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && (IsWindowVisible(w) != FALSE) == visible)
                return w;
        }
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

void ClickUploadCard(HWND upload, int index) {
    Click(upload, ClientPoint(upload, kUploadListLeft + index * kUploadCard + kUploadCard / 2,
                              kUploadListTop + kUploadCard / 2));
}

void ClickStartUpload(HWND upload) {
    RECT client{};
    GetClientRect(upload, &client);
    const UINT dpi = GetDpiForWindow(upload);
    const int widthDips = static_cast<int>(client.right * 96 / (dpi ? dpi : 96));
    Click(upload, ClientPoint(upload, widthDips - kStartButtonFromRight.x, kStartButtonFromRight.y));
}

// The gallery's upload requests.
std::vector<Json> Uploads() {
    return FakeServices::Requests(kUploadPaths);
}

std::vector<Json> WaitUploads(std::size_t count) {
    return FakeServices::WaitRequests(kUploadPaths, count, kWaitMs);
}

// "name=value" of a field, "name:file(size)" of a file part, in the request's order.
std::vector<std::string> Parts(const Json& request) {
    std::vector<std::string> parts;
    for (const Json& part : request.value("form", Json::array())) {
        const std::string name = part.value("name", "");
        parts.push_back(part.contains("filename") ? name + ":" + part.value("filename", "") + "(" +
                                                        std::to_string(part.value("size", 0)) + ")"
                                                  : name + "=" + part.value("value", ""));
    }
    return parts;
}

std::string Today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16] = {};
    std::snprintf(text, sizeof text, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return text;
}

class GalleryUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FakeServices::Reset()) << "the test program runs without the web services stand-in";
        shell = DeskShellFixture::start({"--layout=classic", "--worker-z=front"});
        ASSERT_TRUE(shell);
    }
    void TearDown() override {
        engine.reset();
        EndStrays();
    }

    // Starts the engine on its first run, which opens the manager, and selects the list's card
    // at `index` by a click, once the scan has listed it; the manager in the foreground.
    HWND openManagerOn(int index) {
        engine = std::make_unique<EngineProcess>(install);
        const HWND manager = WaitManagerWindow(engine->pid(), true);
        if (!manager)
            return nullptr;
        std::this_thread::sleep_for(1500ms); // the scan and the drawer opening by itself
        Click(manager, CardPoint(manager, index));
        std::this_thread::sleep_for(300ms);
        return WaitForeground(manager) ? manager : nullptr;
    }

    // The upload window from the Installed list (in the foreground): every row, or only the
    // selected one.
    HWND openUpload(bool everyRow) {
        if (everyRow)
            PressChord({VK_CONTROL, VK_MENU, VK_SHIFT, VK_F9});
        else
            PressChord({VK_CONTROL, VK_MENU, VK_F9});
        return WaitUploadWindow(engine->pid(), true);
    }

    std::unique_ptr<DeskShellFixture> shell;
    EngineInstall install;
    std::unique_ptr<EngineProcess> engine;
};

TEST_F(GalleryUploadTest, EveryCheckedThemeIsUploadedInListOrderAsThreeFilesAndItsDescription) {
    AddTheme(install, "Alpha", 0, " Ann ");
    AddTheme(install, "Beta", 1);
    AddTheme(install, "Sunset by Fox", 2);
    Age(install.themesPath() + "Default\\", 3);
    const HWND manager = openManagerOn(0);
    ASSERT_TRUE(manager);
    const HWND upload = openUpload(true);
    ASSERT_TRUE(upload) << "Ctrl+Alt+Shift+F9 showed no upload window";
    EXPECT_TRUE(WaitForeground(upload));

    ClickUploadCard(upload, 1);
    PressKey(upload, VK_SPACE); // Beta unchecked
    ClickStartUpload(upload);

    const auto uploads = WaitUploads(8);
    ASSERT_EQ(uploads.size(), 8u);
    const std::string subdir = Today();
    struct Expected {
        std::string title;
        std::string file; // the title made a file name
        std::string uploader;
    };
    for (std::size_t row = 0; row < 2; ++row) {
        const Expected item =
            row == 0 ? Expected{"Alpha", "Alpha", "Ann"} : Expected{"Sunset by Fox", "Sunset_by_Fox", "Fox"};
        SCOPED_TRACE(item.title);
        const std::string files[] = {item.file + ".zip", item.file + ".jpg", item.file + "_thumb.jpg"};
        for (int f = 0; f < 3; ++f) {
            const Json& request = uploads[row * 4 + f];
            EXPECT_EQ(request.value("method", ""), "POST");
            EXPECT_EQ(request.value("path", ""), kAddFile);
            const auto parts = Parts(request);
            ASSERT_EQ(parts.size(), 3u);
            EXPECT_EQ(parts[0], "app=lumivo");
            EXPECT_EQ(parts[1], "subdir=" + subdir);
            EXPECT_TRUE(parts[2].starts_with("file:" + files[f] + "(")) << parts[2];
        }
        EXPECT_EQ(Parts(uploads[row * 4 + 1])[2], "file:" + files[1] + "(" + std::to_string(kPreview.size()) + ")");
        EXPECT_EQ(Parts(uploads[row * 4 + 2])[2], "file:" + files[2] + "(" + std::to_string(kThumb.size()) + ")");
        const Json& item4 = uploads[row * 4 + 3];
        EXPECT_EQ(item4.value("path", ""), kAddItem);
        const auto fields = Parts(item4);
        ASSERT_EQ(fields.size(), 11u);
        const std::string stored = "upload/" + subdir + "/";
        EXPECT_EQ(fields[0], "title=" + item.title);
        EXPECT_EQ(fields[1], "tid=11");
        EXPECT_EQ(fields[2], "file_path=" + stored + files[0]);
        EXPECT_EQ(fields[3], "preview_path=" + stored + files[1]);
        EXPECT_EQ(fields[4], "preview_thumb_path=" + stored + files[2]);
        EXPECT_EQ(fields[5], "filename=" + item.file);
        EXPECT_TRUE(fields[6].starts_with("filesize=")) << fields[6];
        EXPECT_TRUE(fields[7].starts_with("keywords=")) << fields[7];
        EXPECT_EQ(fields[8], "rating=4");
        EXPECT_EQ(fields[9], "uploader=" + item.uploader);
        EXPECT_EQ(fields[10], "description=" + item.title + " at dusk");
    }
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(Uploads().size(), 8u) << "the unchecked row was uploaded after all";
}

// A closed window hides and its run stops after the request in flight; Ctrl+Alt+F9 shows it
// again with the selected row alone, and the engine's exit ends a run waiting on the gallery.
TEST_F(GalleryUploadTest, ClosingHidesTheWindowWhileItsRunGoesOnAndExitEndsARun) {
    AddTheme(install, "Alpha", 0);
    AddTheme(install, "Beta", 1);
    Age(install.themesPath() + "Default\\", 2);
    // The package of the first row takes long enough to close the window meanwhile.
    ASSERT_TRUE(FakeServices::AddRule("service", kAddFile, {{{"delay", 2500}}}));
    const HWND manager = openManagerOn(1);
    ASSERT_TRUE(manager);
    HWND upload = openUpload(true);
    ASSERT_TRUE(upload);
    ClickStartUpload(upload);
    std::this_thread::sleep_for(1s);
    PostMessageW(upload, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUploadWindow(engine->pid(), false)) << "closing did not hide the window";
    // Alpha and Beta whole; Default has no preview to upload.
    auto uploads = WaitUploads(8);
    ASSERT_EQ(uploads.size(), 8u) << "the run did not go on while the window was hidden";
    EXPECT_EQ(Parts(uploads[7]).front(), "title=Beta");
    ASSERT_TRUE(engine->running());
    std::this_thread::sleep_for(1s); // the last reply reaches the window, whose run then ends

    // The selected row (Beta) alone, and a run that can start again.
    ASSERT_TRUE(WaitForeground(manager));
    upload = openUpload(false);
    ASSERT_TRUE(upload) << "Ctrl+Alt+F9 did not show the window again";
    ClickStartUpload(upload);
    uploads = WaitUploads(12);
    ASSERT_EQ(uploads.size(), 12u);
    for (int i = 8; i < 11; ++i)
        EXPECT_TRUE(Parts(uploads[i]).back().starts_with("file:Beta")) << Parts(uploads[i]).back();
    EXPECT_EQ(Parts(uploads[11]).front(), "title=Beta");

    // A run waiting on the gallery when the engine exits; the button is "Start Upload" again once
    // the last reply has been taken.
    ASSERT_TRUE(FakeServices::AddRule("service", kAddFile, {{{"delay", 2500}}}));
    std::this_thread::sleep_for(500ms);
    ClickStartUpload(upload);
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(engine->exitByMenu()) << "the engine did not end with a run in progress";
    DWORD status = 1;
    GetExitCodeProcess(engine->handle(), &status);
    EXPECT_EQ(status, 0u);
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(Uploads().size(), 13u) << "requests after the engine's exit";
}

} // namespace
