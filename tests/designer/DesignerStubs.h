// The designer's renderer channel and program actions for tests that only need its main window
// made: every command is dropped and every action does nothing.
#pragma once

#include "designer/FrmTessary.h"

#include <string>

namespace DesignerStubs {

struct NoRenderer : Tessary::DesignCoreChannel {
    DesignCore::Sent send(std::string) override { return DesignCore::Sent::Dropped; }
};

struct NoActions : Tessary::DesignerActions {
    void SendCmdToMainApp(const std::string&, bool) override {}
    void ShowDesktop() override {}
    void StartDesigner(const std::string&) override {}
    void RestartRenderer() override {}
    void PlaceRendererHost() override {}
    void OpenFolder(const std::string&) override {}
    void OpenFile(const std::string&) override {}
    void PreviewBackground(Tessary::BackgroundPreview, const std::string&) override {}
};

} // namespace DesignerStubs
