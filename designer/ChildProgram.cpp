/*
 * Keeps at most one child program and the window it announced: start ends any earlier child first,
 * announce accepts a window only from the started process, and end, also run on destruction,
 * forgets both. A process id of 0 means no child.
 */
#include "designer/ChildProgram.h"

namespace ChildProgram {

Child::~Child() {
    end();
}

Started Child::start(const std::string& program, const std::string& parameters) {
    end();
    if (!m_processes.programExists(program))
        return Started::NoProgram;
    m_processId = m_processes.start(program, parameters);
    return m_processId != 0 ? Started::Yes : Started::Failed;
}

Announced Child::announce(std::uintptr_t window) {
    if (m_processId == 0)
        return Announced::NotStarted;
    if (m_processes.processOfWindow(window) != m_processId)
        return Announced::NotItsWindow;
    m_window = window;
    return Announced::Taken;
}

void Child::end() {
    m_window = 0;
    if (m_processId == 0)
        return;
    const std::uint32_t processId = m_processId;
    m_processId = 0;
    m_processes.end(processId);
}

} // namespace ChildProgram
