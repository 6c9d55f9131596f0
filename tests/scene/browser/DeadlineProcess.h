// A program run to its end or to a deadline, so that nothing it started outlives the run: it runs
// in a process group of its own, and this process adopts what it leaves (POSIX; test tooling).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace browsertest {

struct ProcessRun {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;   // -1 when it did not exit by itself
    std::string output;  // its standard output
    std::string failure; // why it did not start, for people
};

// Runs argv[0] (searched on the PATH) with the environment's HOME and XDG folders moved to
// `home`, its standard error to `errorFile`. At the deadline the group is killed; when the
// program ends first, whatever it left running is killed then, in its group or not. Makes this
// process the subreaper of its descendants, and ends every child it has when the run is over.
ProcessRun RunWithDeadline(const std::vector<std::string>& argv, const std::string& home,
                           const std::string& errorFile, std::chrono::milliseconds deadline);

} // namespace browsertest
