// The web preview: the web renderer started on a page to show it in the preview panel, known by
// its process from the start and by its window once it says "BgCoreHandle"; the panel's capture
// becomes the page's still picture, where the background panel looks for it.
#pragma once

#include "designer/ChildProgram.h"
#include "shared/RendererArgs.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace WebPreview {

// The web renderer's program in the designer's program folder.
std::string RendererProgram(std::string_view programFolder);

class Session {
public:
    explicit Session(ChildProgram::Processes& processes) : m_child(processes) {}

    // Starts the web renderer on start.pageFile (ending one started before).
    ChildProgram::Started start(const std::string& program, const RendererArgs::WebPreviewStart& start);
    // The parameter of "BgCoreHandle". Taken: the caller embeds window() in the panel.
    ChildProgram::Announced hello(std::string_view param);
    // Ends the web renderer by its process; nothing when none runs.
    void end() { m_child.end(); }

    std::uintptr_t window() const { return m_child.window(); }
    std::uint32_t processId() const { return m_child.processId(); }
    // Where "Done" stores the capture: the page file's still picture.
    const std::string& stillFile() const { return m_stillFile; }

private:
    ChildProgram::Child m_child;
    std::string m_stillFile;
};

} // namespace WebPreview
