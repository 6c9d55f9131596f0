// A headless test bed for the designer's main window: manual time, settings.ini in a temporary
// folder, and a renderer already started whose window is announced, recording what is posted to it.
#pragma once

#include "designer/DesignCore.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/FakeDialogs.h"
#include "kit/ui/HeadlessWindow.h"
#include "shared/FileIO.h"
#include "shared/KSettingIni.h"
#include "shared/uCfg.h"
#include "tests/designer/DesignerStubs.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        KSettingIni::Initsetting(temp / "settings.ini");
        designCore.restart("Quellon.exe", "");
        ASSERT_EQ(designCore.coreHandle("0:" + std::to_string(DesignerStubs::kRendererWindow)),
                  ChildProgram::Announced::Taken);
    }
    void TearDown() override {
        KSettingIni::Initsetting(temp / "unused.ini");
        uCfg::isAppExiting = false; // set by a closed main window
    }

    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }

    TempFolder temp;
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    kit::FakeDialogs dialogs;
    DesignerStubs::FakeProcesses processes;
    DesignerStubs::RecordingPoster poster;
    DesignCore::Renderer designCore{processes, poster};
    DesignerStubs::RendererChannel channel{designCore};
    DesignerStubs::SizeCodec codec;
};
