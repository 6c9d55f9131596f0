/*
 * Routes renderer starts and announcements to the child program and queues commands to its
 * announced window through the poster.
 */
#include "designer/DesignCore.h"

#include "shared/RendererArgs.h"

namespace DesignCore {

ChildProgram::Started Renderer::restart(const std::string& program, const std::string& parameters) {
    return m_child.start(program, parameters);
}

ChildProgram::Announced Renderer::coreHandle(std::string_view param) {
    const auto window = RendererArgs::AnnouncedWindow(param);
    if (!window)
        return ChildProgram::Announced::NotAWindow;
    return m_child.announce(*window);
}

Sent Renderer::send(std::string text) {
    const std::uintptr_t window = m_child.window();
    // Zero until the renderer announces, and zero again once a restart or end forgets the window.
    if (window == 0)
        return Sent::Dropped;
    m_poster.post(window, std::move(text));
    return Sent::Queued;
}

} // namespace DesignCore
