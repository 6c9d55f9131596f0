#include "tests/scene/browser/DeadlineProcess.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace browsertest {

namespace {

using Clock = std::chrono::steady_clock;

// The environment with the folders a program keeps its profile, caches and settings in moved.
std::vector<std::string> EnvironmentWithHome(const std::string& home) {
    const std::vector<std::string> moved = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"};
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (std::find(moved.begin(), moved.end(), name) == moved.end())
            out.push_back(text);
    }
    for (const std::string& name : moved)
        out.push_back(name + "=" + home);
    return out;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(int outputFd, const char* errorFile, char** argv, char** env) {
    setpgid(0, 0);
    // Should the test itself be killed (its entry's timeout), the program goes with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int input = open("/dev/null", O_RDONLY);
    const int error = open(errorFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || error < 0 || dup2(input, 0) < 0 || dup2(outputFd, 1) < 0 || dup2(error, 2) < 0)
        _exit(126);
    execvpe(argv[0], argv, env);
    _exit(127);
}

// The processes whose parent is this one: the run's program, and what it left once it ended (this
// process is their subreaper), whatever group or session they moved to.
std::vector<pid_t> Children() {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets, so read after the last ")".
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == getpid())
            out.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return out;
}

// Ends and reaps every child left; each is killed, so the wait for it is short.
void EndChildren(Clock::time_point end) {
    for (std::vector<pid_t> left = Children(); !left.empty() && Clock::now() < end; left = Children()) {
        for (const pid_t child : left) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
}

} // namespace

ProcessRun RunWithDeadline(const std::vector<std::string>& argv, const std::string& home,
                           const std::string& errorFile, std::chrono::milliseconds deadline) {
    ProcessRun run;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = EnvironmentWithHome(home);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    // What the program leaves behind comes to this process, not to init, so it can be ended: a
    // browser's crash reporter moves to a session of its own, out of the group's reach.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int fds[2];
    if (args.empty() || pipe2(fds, O_CLOEXEC) != 0) {
        run.failure = "no program, or no pipe: " + std::string(std::strerror(errno));
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0)
        StartChild(fds[1], errorFile.c_str(), argPointers.data(), envPointers.data());
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        run.failure = "fork: " + std::string(std::strerror(errno));
        return run;
    }
    setpgid(pid, pid); // whichever side runs first makes the group
    run.started = true;

    const Clock::time_point end = Clock::now() + deadline;
    bool exited = false;
    bool drained = false;
    int status = 0;
    while (!(exited && drained) && Clock::now() < end) {
        if (!exited && waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        if (drained) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        // Once the program has ended, what it wrote is in the pipe: read it without waiting (a
        // helper it left may still hold the pipe open).
        pollfd readable{fds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, exited ? 0 : 50);
        char buffer[65536];
        if (ready > 0) {
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got > 0)
                run.output.append(buffer, static_cast<std::size_t>(got));
            else
                drained = true;
        } else if (ready == 0 && exited) {
            drained = true;
        }
    }
    // The whole group: the program's helpers, or everything when the deadline came first.
    kill(-pid, SIGKILL);
    if (!exited) {
        run.timedOut = true;
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    close(fds[0]);
    EndChildren(Clock::now() + std::chrono::seconds(5));
    return run;
}

} // namespace browsertest
