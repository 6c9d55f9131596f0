// The designer's renderer: its process, its window once announced by "CoreHandle", and the
// commands to it. Commands leave in the order they were made through one sending thread, so the
// UI never waits and a later edit never overtakes an earlier one; while no renderer window is
// known (before the first "CoreHandle", and after a restart until the new renderer reports)
// they are dropped.
#pragma once

#include "designer/ChildProgram.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace DesignCore {

// Hands a send to the one sending thread and returns at once; the thread sends the texts one at a
// time, in the order posted (Win::SerialWorker and WM_COPYDATA on Windows).
class CommandPoster {
public:
    virtual ~CommandPoster() = default;
    virtual void post(std::uintptr_t window, std::string text) = 0;
};

enum class Sent { Queued, Dropped };

class Renderer {
public:
    Renderer(ChildProgram::Processes& processes, CommandPoster& poster) : m_child(processes), m_poster(poster) {}

    // Starts the renderer, or restarts it: the running one is ended by its id first and its
    // window forgotten, so commands are dropped until the new one reports.
    ChildProgram::Started restart(const std::string& program, const std::string& parameters);
    // The parameter of "CoreHandle" ("<index>:<window>"; the index has no effect). Taken: the
    // caller embeds window() in the host and then sends "updateScreenSize".
    ChildProgram::Announced coreHandle(std::string_view param);
    Sent send(std::string text);
    // Ends the renderer (the host's end).
    void end() { m_child.end(); }

    std::uintptr_t window() const { return m_child.window(); }
    std::uint32_t processId() const { return m_child.processId(); }

private:
    ChildProgram::Child m_child;
    CommandPoster& m_poster; // not owned
};

} // namespace DesignCore
