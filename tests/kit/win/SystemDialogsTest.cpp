// The system's dialogs behind kit::Dialogs, shown for real and answered from a helper thread that
// finds each dialog by its title and presses one of its buttons.
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/kit/win/RoutingWindow.h"
#include "tests/shared/TempFolder.h"
#include "kit/win32/SystemDialogs.h"
#include "base/win/WideText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

using kit::MessageButtons;
using kit::MessageIcon;
using kit::ModalResult;

constexpr int kDialogWaitMs = 8000;

// Runs on a helper thread: waits for the top-level dialog with this title (at most
// kDialogWaitMs), lets `inspect` look at it, then presses `button`. A dialog the press did not
// close is cancelled, then closed, so that a failing test still ends.
class Answerer {
public:
    Answerer(std::wstring title, int button, std::function<void(HWND)> inspect = {})
        : m_thread([this, title = std::move(title), button, inspect = std::move(inspect)] {
              const HWND dialog = waitFor(title);
              if (!dialog)
                  return;
              m_found = true;
              Sleep(100); // let it finish its start, as a user would
              if (inspect)
                  inspect(dialog);
              press(dialog, button);
              m_closedByPress = waitGone(dialog);
              if (!m_closedByPress) {
                  press(dialog, IDCANCEL);
                  if (!waitGone(dialog))
                      PostMessageW(dialog, WM_CLOSE, 0, 0);
              }
          }) {}
    ~Answerer() { finish(); }
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

    // Known once the helper is done: each waits for it (a dialog closes before the helper sees it go).
    bool found() {
        finish();
        return m_found;
    }
    bool closedByPress() {
        finish();
        return m_closedByPress;
    }

private:
    static HWND waitFor(const std::wstring& title) {
        for (int waited = 0; waited < kDialogWaitMs; waited += 20) {
            HWND dialog = FindWindowW(L"#32770", title.c_str());
            if (dialog && IsWindowVisible(dialog))
                return dialog;
            Sleep(20);
        }
        return nullptr;
    }
    static bool waitGone(HWND dialog) {
        for (int waited = 0; waited < 3000; waited += 20) {
            if (!IsWindow(dialog) || !IsWindowVisible(dialog))
                return true;
            Sleep(20);
        }
        return false;
    }
    static void press(HWND dialog, int button) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    }

    void finish() {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<bool> m_found = false;
    std::atomic<bool> m_closedByPress = false;
    std::thread m_thread;
};

struct BoxSeen {
    std::string buttons; // "O" OK, "C" Cancel, "Y" Yes, "N" No, in that order of testing
    int defaultId = 0;
};

BoxSeen Inspect(HWND box) {
    BoxSeen seen;
    for (auto [id, letter] : {std::pair{IDOK, 'O'}, {IDCANCEL, 'C'}, {IDYES, 'Y'}, {IDNO, 'N'}})
        if (HWND button = GetDlgItem(box, id); button && IsWindowVisible(button))
            seen.buttons += letter;
    // The default button by its style: Wine answers DM_GETDEFID with IDOK whatever the box's default.
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
        if (HWND button = GetDlgItem(box, id); button && (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            seen.defaultId = id;
    return seen;
}

} // namespace

// The seven kinds of the system's message helper: icon, buttons and the default button, each
// answered with a button other than the default.
TEST(SystemDialogs, MessageBoxesShowTheirButtonsAndDefaultAndAnswerTheButtonPressed) {
    const struct {
        MessageIcon icon;
        MessageButtons buttons;
        ModalResult defaultButton;
        std::string shown;
        int defaultId;
        int press;
    } cases[] = {
        {MessageIcon::Information, MessageButtons::OK, ModalResult::None, "O", IDOK, IDOK},
        {MessageIcon::Error, MessageButtons::OK, ModalResult::None, "O", IDOK, IDOK},
        {MessageIcon::Question, MessageButtons::OKCancel, ModalResult::None, "OC", IDOK, IDCANCEL},
        {MessageIcon::Question, MessageButtons::YesNoCancel, ModalResult::Cancel, "CYN", IDCANCEL, IDYES},
        {MessageIcon::Question, MessageButtons::OKCancel, ModalResult::Cancel, "OC", IDCANCEL, IDOK},
        {MessageIcon::Warning, MessageButtons::YesNo, ModalResult::No, "YN", IDNO, IDYES},
        {MessageIcon::Question, MessageButtons::YesNo, ModalResult::Retry, "YN", IDYES, IDNO}, // not a button: the first
    };
    kit::win32::SystemDialogs dialogs;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::string caption = "kit box " + std::to_string(n++);
        BoxSeen seen;
        ModalResult answer = ModalResult::None;
        {
            Answerer answerer(Win::toWide(caption), c.press, [&](HWND box) { seen = Inspect(box); });
            kit::MessageRequest request;
            request.text = "Answer me";
            request.caption = caption;
            request.icon = c.icon;
            request.buttons = c.buttons;
            request.defaultButton = c.defaultButton;
            request.topmost = true; // Wine's box shows no sign of it; Windows keeps it in front
            answer = dialogs.message(request);
            ASSERT_TRUE(answerer.found());
            EXPECT_TRUE(answerer.closedByPress());
        }
        EXPECT_EQ(seen.buttons, c.shown);
        EXPECT_EQ(seen.defaultId, c.defaultId);
        EXPECT_EQ(static_cast<int>(answer), c.press);
    }
}

TEST(SystemDialogs, AMessageBoxBelongsToItsOwner) {
    RoutingWindow owner;
    ASSERT_TRUE(owner.get());
    kit::win32::SystemDialogs dialogs;
    HWND seenOwner = nullptr;
    ModalResult answer = ModalResult::None;
    {
        Answerer answerer(L"kit owned box", IDOK, [&](HWND box) { seenOwner = GetWindow(box, GW_OWNER); });
        kit::MessageRequest request;
        request.text = "Owned";
        request.caption = "kit owned box";
        request.owner = reinterpret_cast<kit::NativeHandle>(owner.get());
        answer = dialogs.message(request);
    }
    EXPECT_EQ(seenOwner, owner.get());
    EXPECT_EQ(answer, ModalResult::OK);
}

class FileDialogTest : public testing::Test {
protected:
    TempFolder folder;
    kit::win32::SystemDialogs dialogs;

    void write(const std::string& name) const { std::ofstream(folder / name) << "x"; }

    // Presses button in the dialog titled title that show brings up.
    static void pressIn(const wchar_t* title, int button, const std::function<void()>& show) {
        Answerer answerer(title, button);
        show();
        ASSERT_TRUE(answerer.found());
        EXPECT_TRUE(answerer.closedByPress());
    }
};

TEST_F(FileDialogTest, OpenStartsInTheInitialFolderWithTheProposedNameAndCancelAnswersNothing) {
    write("picture.png");
    kit::FileRequest request;
    request.title = "kit open test";
    request.filters = kit::FileFilter::parse("Pictures|*.png;*.jpg|All files|*.*");
    request.initialFolder = folder.path();
    request.fileName = "picture.png";
    std::optional<std::string> chosen;
    ASSERT_NO_FATAL_FAILURE(pressIn(L"kit open test", IDOK, [&] { chosen = dialogs.openFile(request); }));
    EXPECT_EQ(chosen, folder / "picture.png");

    ASSERT_NO_FATAL_FAILURE(pressIn(L"kit open test", IDCANCEL, [&] { chosen = dialogs.openFile(request); }));
    EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionToANameWithoutOne) {
    kit::FileRequest request;
    request.title = "kit save test";
    request.filters = kit::FileFilter::parse("Themes|*.json");
    request.initialFolder = folder.path();
    request.fileName = "scene";
    request.defaultExtension = "json";
    std::optional<std::string> chosen;
    ASSERT_NO_FATAL_FAILURE(pressIn(L"kit save test", IDOK, [&] { chosen = dialogs.saveFile(request); }));
    EXPECT_EQ(chosen, folder / "scene.json");
}

TEST_F(FileDialogTest, FolderDialogAnswersTheFolderItShows) {
    CreateDirectoryW(Win::toWide(folder / "themes").c_str(), nullptr);
    kit::FolderRequest request;
    request.title = "kit folder test";
    request.initialFolder = folder / "themes";
    std::optional<std::string> chosen;
    ASSERT_NO_FATAL_FAILURE(pressIn(L"kit folder test", IDOK, [&] { chosen = dialogs.pickFolder(request); }));
    EXPECT_EQ(chosen, folder / "themes");
}
