// A Workshop submission window on a headless form, with a host that hands out temporary files in
// the test's folder and records the programs started and the folders opened.
#pragma once

#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/uCfg.h"
#include "tests/shared/TempFolder.h"
#include "workshop/SubmitForm.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A SubmitHost that starts nothing and opens nothing: it only records each request, so a test can
// read back which program was started, with which parameters, and which temporary files were
// handed out.
class RecordingSubmitHost final : public Lumivo::SubmitHost {
public:
    explicit RecordingSubmitHost(std::string folder) : m_folder(std::move(folder)) {}

    struct Start {
        std::string program;
        std::string parameters;
    };
    // Each start request, in the order the form made it.
    std::vector<Start> starts;
    std::vector<std::string> tempFiles;
    std::vector<std::string> openedFolders;

    std::string NewTempFileName() override {
        // The file number is the count handed out before, so the first call gives
        // "<folder>submit0.tmp", the next "submit1.tmp", and names never repeat within one host.
        // The folder is concatenated as it is, so it must end with a delimiter.
        tempFiles.push_back(m_folder + "submit" + std::to_string(tempFiles.size()) + ".tmp");
        // The file is created empty before its name is returned, so the form writes into a file
        // that already exists.
        FileIO::WriteBytesAtomic(tempFiles.back(), "");
        return tempFiles.back();
    }
    void StartProgram(const std::string& program, const std::string& parameters) override {
        starts.push_back({program, parameters});
    }
    void OpenFolder(const std::string& folder) override { openedFolders.push_back(folder); }

private:
    std::string m_folder;
};

// Window: TFrmSubmitWS or TFrmSubmitAsset, as `form`, owned by the window 4242.
template <class Window>
class SubmitFixture : public ::testing::Test {
protected:
    // The resource folder every test runs with; StartedFile expects the helper program below it.
    static constexpr char kResPath[] = "C:\\Lumivo\\Res\\";
    // The Windows virtual-key code for F8.
    static constexpr int kKeyF8 = 0x77;

    // uCfg::ResPath is global, so it is saved here and restored in the destructor; otherwise the
    // next test would see this fixture's path.
    SubmitFixture() : savedResPath(uCfg::ResPath) {
        uCfg::ResPath = kResPath;
        form.HostHD = 4242;
    }
    ~SubmitFixture() override { uCfg::ResPath = savedResPath; }

    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }
    void ShowOn(const std::string& folder) {
        form.folderPath = folder;
        form.Show();
    }
    // A depth-first search that returns the first control of that name, visiting a parent before
    // its children, or nullptr if no control has it.
    static kit::Control* Find(kit::Control& parent, std::string_view name) {
        for (kit::Control* child : parent.children()) {
            if (child->name() == name)
                return child;
            if (kit::Control* found = Find(*child, name))
                return found;
        }
        return nullptr;
    }
    // A click at the middle of the control of that name.
    void ClickButton(std::string_view name) {
        kit::Control* button = Find(form.form().root(), name);
        // An ASSERT in a void helper returns only from ClickButton, so the test goes on without
        // the click.
        ASSERT_NE(button, nullptr) << name;
        kit::HeadlessWindow::of(form.form())
            .click(button->localToAbsolute({button->width() / 2, button->height() / 2}));
    }
    std::string OwnHandle() { return std::to_string(form.form().window().handle()); }
    // The description file the one start was given, as its bytes.
    std::string StartedFile() {
        // Expects exactly one start and one temporary file. If either is missing it returns an
        // empty string, so Parsed then reports a missing byte-order mark as well.
        EXPECT_EQ(host.starts.size(), 1u);
        EXPECT_EQ(host.tempFiles.size(), 1u);
        if (host.starts.empty() || host.tempFiles.empty())
            return {};
        EXPECT_EQ(host.starts[0].program, std::string(kResPath) + "Tools\\Steam\\Halvick.exe");
        // The helper gets this form's own window handle, a space, and the quoted path of the
        // description file.
        EXPECT_EQ(host.starts[0].parameters, OwnHandle() + " \"" + host.tempFiles[0] + "\"");
        return FileIO::ReadBytes(host.tempFiles[0]).value_or("");
    }
    static KJson::Json Parsed(const std::string& bytes) {
        // A leading 3-byte UTF-8 byte-order mark is skipped before parsing; text that fails to
        // parse gives a default-constructed Json.
        EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
        return KJson::Parse(std::string_view(bytes).substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0))
            .tree.value_or(KJson::Json());
    }

    // Members are built in declaration order, and each one below takes earlier ones by reference:
    // timers use the clock, the dispatcher uses the timers, services use all three, and the form
    // uses services, host and dialogs.
    const std::string savedResPath;
    TempFolder temp;
    // The manual clock starts at 1000 and advances only when a test moves it.
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::FakeDialogs dialogs;
    RecordingSubmitHost host{temp.path() + Delim()};
    Window form{services, host, dialogs};
};
