// An outside program the designer starts and embeds (the renderer, the web renderer): known by
// its process id from the start, and by its window once the program has announced it. Ending it
// goes by the process id, so a program that never announced is still ended, and a window
// handle that outlived its program never names another program.
#pragma once

#include <cstdint>
#include <string>

namespace ChildProgram {

// The platform's process calls; the Windows side implements them, tests stand in for them.
class Processes {
public:
    virtual ~Processes() = default;
    virtual bool programExists(const std::string& program) = 0;
    // Starts program shown normally; its process id, 0 when it did not start.
    virtual std::uint32_t start(const std::string& program, const std::string& parameters) = 0;
    virtual void end(std::uint32_t processId) = 0;
    // The process that owns window; 0 when the window does not exist.
    virtual std::uint32_t processOfWindow(std::uintptr_t window) = 0;
};

enum class Started { Yes, NoProgram, Failed };

enum class Announced {
    Taken,        // the window is the program's: embed it
    NotAWindow,   // the announcement names no window
    NotStarted,  // no program of ours runs
    NotItsWindow // the window belongs to another process (one ended earlier, or none)
};

class Child {
public:
    explicit Child(Processes& processes) : m_processes(processes) {}
    // Ends the program it started.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Ends the running program first (by its id), forgets its window, then starts program.
    Started start(const std::string& program, const std::string& parameters);
    Announced announce(std::uintptr_t window);
    // Ends the program and forgets its window; nothing when none runs.
    void end();

    std::uint32_t processId() const { return m_processId; }
    // 0 until the running program has announced its window.
    std::uintptr_t window() const { return m_window; }

private:
    Processes& m_processes; // not owned
    std::uint32_t m_processId = 0;
    std::uintptr_t m_window = 0;
};

} // namespace ChildProgram
