// Stand-ins for what the designer's main window drives outside itself: a renderer whose window is
// announced and whose commands are recorded, one that drops every command, a picture codec, and
// program actions that do nothing.
#pragma once

#include "designer/DesignCore.h"
#include "designer/FrmTessary.h"
#include "kit/gfx/ImageCodec.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace DesignerStubs {

constexpr std::uintptr_t kRendererWindow = 65794;

// Every program exists and starts as process 100, which owns kRendererWindow.
struct FakeProcesses : ChildProgram::Processes {
    bool programExists(const std::string&) override { return true; }
    std::uint32_t start(const std::string&, const std::string&) override { return 100; }
    void end(std::uint32_t) override {}
    std::uint32_t processOfWindow(std::uintptr_t window) override {
        return window == kRendererWindow ? 100 : 0;
    }
};

// The sending thread's queue as the texts handed to it, in order.
struct RecordingPoster : DesignCore::CommandPoster {
    std::vector<std::string> texts;
    void post(std::uintptr_t, std::string text) override { texts.push_back(std::move(text)); }
};

// The window's channel straight to a renderer (not owned).
struct RendererChannel : Tessary::DesignCoreChannel {
    explicit RendererChannel(DesignCore::Renderer& renderer) : renderer(renderer) {}
    DesignCore::Sent send(std::string text) override { return renderer.send(std::move(text)); }
    std::uintptr_t DesignCoreHandle() const override { return renderer.window(); }
    DesignCore::Renderer& renderer;
};

// Pictures whose bytes are their size ("640x360"); anything else reads as no picture. The files
// are a few bytes, so no start of one is refused: the decode decides.
struct SizeCodec : kit::ImageCodec {
    kit::DecodedImage decode(std::span<const std::uint8_t> bytes) const override {
        const std::string text(bytes.begin(), bytes.end());
        const std::size_t x = text.find('x');
        if (x == std::string::npos || x == 0 || x + 1 == text.size())
            return {std::nullopt, "not a picture"};
        return {kit::Bitmap(std::stoi(text.substr(0, x)), std::stoi(text.substr(x + 1))), {}};
    }
    kit::EncodedImage encode(const kit::Bitmap&, kit::ImageFormat, int) const override { return {}; }
    std::optional<std::string> refusedStart(std::span<const std::uint8_t>) const override { return std::nullopt; }
};

struct NoRenderer : Tessary::DesignCoreChannel {
    DesignCore::Sent send(std::string) override { return DesignCore::Sent::Dropped; }
    std::uintptr_t DesignCoreHandle() const override { return 0; }
};

struct NoActions : Tessary::DesignerActions {
    void SendCmdToMainApp(const std::string&, bool) override {}
    void ShowDesktop() override {}
    void StartDesigner(const std::string&) override {}
    void RestartRenderer() override {}
    void AdjustDeisgnFm() override {}
    void OpenFolder(const std::string&) override {}
    void OpenFile(const std::string&) override {}
    void DoVideoPreview(const std::string&) override {}
    void DoWebPreview(const std::string&) override {}
};

} // namespace DesignerStubs
