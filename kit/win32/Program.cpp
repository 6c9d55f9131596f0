#include "kit/win32/Program.h"

namespace kit::win32 {

std::unique_ptr<Program> Program::create(Ole ole) {
    std::unique_ptr<Program> program(new Program(ole));
    if (!program->m_dispatcher || !program->m_timers)
        return nullptr;
    program->m_services.emplace(
        FormServices{program->m_windows, program->m_clock, *program->m_dispatcher, systemInputSettings()});
    return program;
}

Program::Program(Ole ole)
    : m_ole(ole == Ole::On ? std::make_unique<OleSession>() : nullptr),
      m_dispatcher(MessageDispatcher::create(m_clock)), m_timers(SystemTimerService::create()) {}

} // namespace kit::win32
