// A headless form holding instance panels over a real project folder, with the renderer's
// commands, the shell's calls and the mask painter recorded.
#pragma once

#include "designer/props/FmAssetItem.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/Form.h"
#include "kit/ui/HeadlessWindow.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/designer/DesignerStubs.h"
#include "tests/shared/TempFolder.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PropsFixture {

// Keeps every command in the order it was sent, for tests that compare the whole sequence or only
// the last one.
struct RecordingSink : Tessary::PropCommandSink {
    std::vector<std::string> texts;
    void SendCmdToDesignCore(std::string text) override { texts.push_back(std::move(text)); }
};

// A non-modal painter as the shell opened it; the row's callbacks stay callable through it
// while it is open.
struct FakePainter : Tessary::MaskPainterWindow {
    // Shared between the shell's painters list and the window object, so tests can still call the
    // callbacks, and see open turn false, after the row has dropped its window.
    struct State {
        Tessary::PainterRequest request;
        std::function<void(const Tessary::PainterResult&)> onGenerated;
        std::function<void()> onClosed;
        bool open = true;
        int raised = 0;
    };
    explicit FakePainter(std::shared_ptr<State> state) : state(std::move(state)) {}
    // Destroying the window is what marks the painter as closed.
    ~FakePainter() override { state->open = false; }
    void bringToFront() override { ++state->raised; }
    std::shared_ptr<State> state;
};

struct FakeShell : Tessary::PropShell {
    std::vector<std::string> opened;
    std::deque<kit::MenuItem::Id> menuAnswers;   // 0 (nothing chosen) when empty
    std::vector<std::vector<std::string>> menus; // the captions shown
    std::vector<std::shared_ptr<FakePainter::State>> painters;
    std::deque<std::optional<Tessary::PainterResult>> modalAnswers;
    std::vector<Tessary::PainterRequest> modalRequests;

    void OpenWithShell(const std::string& path) override { opened.push_back(path); }
    // Each popup's captions are logged before the next queued answer is taken.
    kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF) override {
        std::vector<std::string> captions;
        for (const kit::MenuItem& item : menu.items())
            captions.push_back(item.caption);
        menus.push_back(std::move(captions));
        if (menuAnswers.empty())
            return 0;
        const kit::MenuItem::Id id = menuAnswers.front();
        menuAnswers.pop_front();
        return id;
    }
    std::unique_ptr<Tessary::MaskPainterWindow>
    ShowMaskPainter(const Tessary::PainterRequest& request,
                    std::function<void(const Tessary::PainterResult&)> onGenerated,
                    std::function<void()> onClosed) override {
        // The caller owns the returned window, while the shell keeps the state it shares with that
        // window.
        auto state = std::make_shared<FakePainter::State>();
        state->request = request;
        state->onGenerated = std::move(onGenerated);
        state->onClosed = std::move(onClosed);
        painters.push_back(state);
        return std::make_unique<FakePainter>(state);
    }
    std::optional<Tessary::PainterResult>
    ShowMaskPainterModal(const Tessary::PainterRequest& request) override {
        modalRequests.push_back(request);
        // An empty queue answers as a cancelled modal painter.
        if (modalAnswers.empty())
            return std::nullopt;
        auto answer = modalAnswers.front();
        modalAnswers.pop_front();
        return answer;
    }
};

using DesignerStubs::SizeCodec;

inline std::string Delim() {
    return std::string(1, FileIO::PathDelimiter());
}

class Props {
public:
    // The form is 2000 tall so that stacked panels fit, and Res/snow is created so that
    // AssetFolder exists; item.json is not created.
    Props() {
        form.setBounds({0, 0, 400, 2000});
        FileIO::CreateDirectoryTree(project + "Res" + Delim() + "snow");
    }

    // The instance of a theme tree, found again on every use as the designer finds it.
    Tessary::TFmAssetItem& Panel(const KJson::Json& instanceJson, std::string key = "particle1") {
        // Each call replaces this single member, and every panel's lookup points at it, so earlier
        // panels see the new instance too.
        instance = instanceJson;
        auto& panel = form.root().addPlaced<Tessary::TFmAssetItem>(
            {.name = "fm" + key, .align = kit::Align::Top}, services, project, key,
            [this] { return instanceGone ? nullptr : &instance; });
        panel.onHeightChanged = [this](Tessary::TFmAssetItem&) { ++heightChanges; };
        return panel;
    }
    // A missing control throws, failing the test with its name; static_cast does not check the
    // type, so the caller must name the control's actual class.
    template <class T> T& Find(kit::Control& within, std::string_view name) {
        kit::Control* found = within.findDescendant(name);
        if (!found)
            throw std::runtime_error("no control " + std::string(name));
        return *static_cast<T*>(found);
    }
    std::string AssetFolder() const { return project + "Res" + Delim() + "snow" + Delim(); }
    void WriteItemFile(const std::string& text) {
        FileIO::WriteBytesAtomic(AssetFolder() + "item.json", text);
    }
    KJson::Json ItemFile() const {
        const KJson::Document document = KJson::Document::load(AssetFolder() + "item.json");
        // An item.json that is missing or fails to load gives a null Json.
        return document.loaded() ? document.tree() : KJson::Json();
    }

    // Members are initialised in declaration order, and each later one uses earlier ones (project
    // uses temp, timers use clock, form uses formServices, services use sink, shell and codec), so
    // this order must stay.
    TempFolder temp;
    const std::string project = temp / "Themes/Blue" + Delim();
    // The manual clock starts at 1000, and timers advance only when a test calls advance.
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices formServices{windows, clock, dispatcher, {}};
    kit::Form form{formServices};
    kit::FakeDialogs dialogs;
    RecordingSink sink;
    FakeShell shell;
    SizeCodec codec;
    Tessary::BackgroundState background{true, ""};
    Tessary::PropServices services{
        sink, shell, dialogs, &codec, timers, dispatcher, [this] { return background; }};
    KJson::Json instance;
    bool instanceGone = false;
    int heightChanges = 0;
};

} // namespace PropsFixture
