// Packs and unpacks two generated theme folders (one of text, one of video and pictures) with our
// zip code (on 1 and on 8 workers) and with the system's zip, unzip, 7z (where present) and pigz,
// each run a program of its own measured from outside alike. The programs take turns over several
// rounds; the medians are printed: wall time, CPU time (user and system, all threads and processes
// of the run), the input's MiB per wall second and per processor second, and the peak resident size.
// Usage: zip_bench [rounds]. Our own runs are this program started again as "zip_bench pack
// <workers> <folder> <zip>" or "zip_bench unpack <zip> <folder>".
#include "shared/KZip.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// --- The folders

// Text of words drawn at random: compresses about as well as theme scripts and descriptions do,
// at deflate's ordinary pace (neither a repeated pattern nor noise).
std::string WordText(std::size_t size, std::uint32_t seed) {
    static const char* const kWords[] = {"theme",    "frame",     "layer",      "image",  "clock",   "width",
                                         "height",   "alpha",     "color",      "scene",  "weather", "audio",
                                         "spectrum", "text",      "font",       "shadow", "offset",  "rotate",
                                         "scale",    "visible",   "0",          "1",      "255",     "{",
                                         "}",        "\"name\":", "\"value\":", "\n"};
    std::mt19937 random(seed);
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size) {
        text += kWords[random() % std::size(kWords)];
        text += random() % 7 == 0 ? std::to_string(random() % 10000) : " ";
    }
    text.resize(size);
    return text;
}

// Bytes as a video or picture codec leaves them: nearly even over all values.
std::string CodedBytes(std::size_t size, std::mt19937& random) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint32_t r = random();
        std::memcpy(bytes.data() + i, &r, 4);
    }
    return bytes;
}

// A video file laid out as MP4: a small box of tables, then frames of coded bytes, each behind its
// length, in a media data box.
std::string VideoFile(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string video("\0\0\0\x18" "ftypisom\0\0\x02\0isomiso2", 24);
    video += WordText(6000, seed); // stands in for the movie box's tables
    video += std::string("\0\0\0\0mdat", 8);
    while (video.size() < size) {
        const std::size_t frame = 2000 + random() % 60000;
        const auto length = static_cast<std::uint32_t>(frame);
        video.append(reinterpret_cast<const char*>(&length), 4);
        video += CodedBytes(frame, random);
    }
    video.resize(size);
    return video;
}

// A picture laid out as JPEG: markers and tables, then entropy-coded bytes in which every 0xFF is
// followed by a stuffed 0x00, then the end marker.
std::string PictureFile(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string picture("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
    for (int table = 0; table < 2; ++table) {
        picture += std::string("\xFF\xDB\0\x43", 4) + static_cast<char>(table);
        for (int i = 0; i < 64; ++i)
            picture += static_cast<char>(2 + i / 3 + table * 3);
    }
    const std::string coded = CodedBytes(size, random);
    for (char c : coded) {
        if (picture.size() + 4 >= size)
            break;
        picture += c;
        if (c == '\xFF')
            picture += '\0';
    }
    return picture + "\xFF\xD9";
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Folder {
    std::string kind;
    std::string description;
    fs::path path;
    double mib = 0; // of content
};

double FolderMiB(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    return static_cast<double>(bytes) / (1 << 20);
}

void MakeTextFolder(const fs::path& folder) {
    for (int i = 0; i < 2000; ++i)
        WriteFile(folder / ("img" + std::to_string(i % 20)) / ("f" + std::to_string(i) + ".txt"),
                  WordText(static_cast<std::size_t>(200 + i * 37 % 8000), static_cast<std::uint32_t>(i)));
    for (int i = 0; i < 4; ++i)
        WriteFile(folder / ("script" + std::to_string(i) + ".txt"), WordText(std::size_t{24} << 20, 1000u + i));
}

void MakeMediaFolder(const fs::path& folder) {
    for (int i = 0; i < 3; ++i)
        WriteFile(folder / "video" / ("clip" + std::to_string(i) + ".mp4"),
                  VideoFile(std::size_t{32} << 20, 2000u + i));
    for (int i = 0; i < 60; ++i)
        WriteFile(folder / "img" / ("picture" + std::to_string(i) + ".jpg"),
                  PictureFile(static_cast<std::size_t>(60000 + i * 26267 % 1500000), 3000u + i));
    for (int i = 0; i < 40; ++i)
        WriteFile(folder / ("layer" + std::to_string(i) + ".json"),
                  WordText(static_cast<std::size_t>(300 + i * 97 % 4000), 4000u + i));
}

// Makes the folders in a child process: a child started later inherits the resident size of
// this process as the start of its peak, so this one stays small.
bool MakeFolders(const fs::path& text, const fs::path& media) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        MakeTextFolder(text);
        MakeMediaFolder(media);
        _exit(0);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --- Runs

struct Run {
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of every thread and process of the run
    double peakMiB = 0;    // of its largest process
    bool ok = false;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// A program started in folder, its input and output redirected where given.
struct Command {
    std::vector<std::string> argv;
    int input = -1;
    int output = -1;
};

pid_t Start(const Command& command, const fs::path& folder, const std::vector<int>& toClose) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    if (command.input >= 0)
        dup2(command.input, STDIN_FILENO);
    if (command.output >= 0)
        dup2(command.output, STDOUT_FILENO);
    for (int fd : toClose)
        close(fd);
    std::vector<char*> args;
    for (const std::string& a : command.argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (chdir(folder.c_str()) == 0)
        execvp(args[0], args.data());
    _exit(127);
}

// Runs the commands side by side, the output of each piped into the next (the last one's into
// outFile when given), and measures them from outside, as a whole.
Run Pipeline(const std::vector<std::vector<std::string>>& argvs, const fs::path& folder,
             const fs::path& outFile = {}) {
    std::vector<int> fds;
    std::vector<Command> commands;
    int input = -1;
    for (std::size_t i = 0; i < argvs.size(); ++i) {
        Command command{argvs[i], input, -1};
        if (i + 1 < argvs.size()) {
            int pipeFds[2];
            if (pipe(pipeFds) != 0)
                return {};
            command.output = pipeFds[1];
            input = pipeFds[0];
            fds.insert(fds.end(), {pipeFds[0], pipeFds[1]});
        } else if (!outFile.empty()) {
            command.output = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            fds.push_back(command.output);
        }
        commands.push_back(std::move(command));
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    for (const Command& command : commands)
        pids.push_back(Start(command, folder, fds));
    for (int fd : fds)
        close(fd);
    Run run;
    run.ok = true;
    for (pid_t pid : pids) {
        int status = 0;
        rusage usage{};
        const bool exited = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
        run.ok = run.ok && exited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.cpuSeconds += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        run.peakMiB = std::max(run.peakMiB, static_cast<double>(usage.ru_maxrss) / 1024); // KiB on Linux
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// One way of packing or unpacking, as the command that does it.
struct Contender {
    std::string name;
    std::vector<std::vector<std::string>> argvs; // a pipeline
    fs::path folder;                              // where it runs
    fs::path outFile;                             // for the last program's output, when given
    fs::path cleanUp;                             // removed before each run
    std::vector<Run> runs;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Run MedianRun(const std::vector<Run>& runs) {
    std::vector<double> seconds, cpu, peak;
    Run median;
    median.ok = true;
    for (const Run& r : runs) {
        seconds.push_back(r.seconds);
        cpu.push_back(r.cpuSeconds);
        peak.push_back(r.peakMiB);
        median.ok = median.ok && r.ok;
    }
    median.seconds = Median(seconds);
    median.cpuSeconds = Median(cpu);
    median.peakMiB = Median(peak);
    return median;
}

void PrintRun(const std::string& name, const Run& run, double mib) {
    std::printf("  %-28s %8.3f %8.1f %8.3f %10.1f %9.1f%s\n", name.c_str(), run.seconds, mib / run.seconds,
                run.cpuSeconds, mib / run.cpuSeconds, run.peakMiB, run.ok ? "" : "  FAILED");
}

// Every contender once a round, in turn, so that a change in the machine's load falls on all.
void RunRounds(std::vector<Contender>& contenders, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        for (Contender& c : contenders) {
            if (!c.cleanUp.empty())
                fs::remove_all(c.cleanUp);
            c.runs.push_back(Pipeline(c.argvs, c.folder, c.outFile));
        }
    }
}

std::uintmax_t SizeOr0(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

const Contender* Find(const std::vector<Contender>& contenders, const std::string& name) {
    for (const Contender& c : contenders) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// Packs and unpacks folder with every contender over the rounds and prints the medians. Answers
// whether every run succeeded.
bool Compare(const Folder& folder, const fs::path& work, const std::string& self, int rounds) {
    const fs::path out = work / folder.kind;
    fs::create_directories(out);
    const std::string workers = std::to_string(8);
    std::vector<Contender> pack{
        {"pack, ours on 1 worker", {{self, "pack", "1", folder.path, out / "ours1.zip"}}, out, {}, {}, {}},
        {"pack, ours on 8 workers", {{self, "pack", "8", folder.path, out / "ours8.zip"}}, out, {}, {}, {}},
        {"pack, zip -r", {{"zip", "-q", "-r", out / "zip.zip", "."}}, folder.path, {}, out / "zip.zip", {}},
        {"pack, tar | pigz -p 8", {{"tar", "-cf", "-", "."}, {"pigz", "-p", workers}}, folder.path,
         out / "pigz.tar.gz", {}, {}},
    };
    if (OnPath("7z"))
        pack.push_back({"pack, 7z a -tzip", {{"7z", "a", "-tzip", "-bd", "-bso0", out / "7z.zip", "."}},
                        folder.path, {}, out / "7z.zip", {}});
    RunRounds(pack, rounds);

    std::vector<Contender> unpack{
        {"unpack, ours", {{self, "unpack", out / "ours8.zip", out / "ours"}}, out, {}, out / "ours", {}},
        {"unpack, unzip", {{"unzip", "-q", out / "zip.zip", "-d", out / "unzip"}}, out, {}, out / "unzip", {}},
    };
    if (OnPath("7z"))
        unpack.push_back({"unpack, 7z x", {{"7z", "x", "-bd", "-bso0", "-o" + (out / "7z").string(), out / "zip.zip"}},
                          out, {}, out / "7z", {}});
    RunRounds(unpack, rounds);

    std::printf("\n%s folder: %s (%.0f MiB); medians of %d rounds\n", folder.kind.c_str(),
                folder.description.c_str(), folder.mib, rounds);
    std::printf("  %-28s %8s %8s %8s %10s %9s\n", "", "wall s", "MiB/s", "cpu s", "MiB/cpu s", "peak MiB");
    bool ok = true;
    for (const auto* list : {&pack, &unpack}) {
        for (const Contender& c : *list) {
            const Run median = MedianRun(c.runs);
            PrintRun(c.name, median, folder.mib);
            ok = ok && median.ok;
        }
    }
    std::printf("  package sizes: ours %ju, zip %ju, tar.gz %ju bytes\n", SizeOr0(out / "ours8.zip"),
                SizeOr0(out / "zip.zip"), SizeOr0(out / "pigz.tar.gz"));
    const Run ours = MedianRun(Find(pack, "pack, ours on 8 workers")->runs);
    const Run pigz = MedianRun(Find(pack, "pack, tar | pigz -p 8")->runs);
    std::printf("  packing on 8 threads, ours against pigz: peak %.2fx, wall %.2fx, cpu %.2fx\n",
                ours.peakMiB / pigz.peakMiB, ours.seconds / pigz.seconds, ours.cpuSeconds / pigz.cpuSeconds);
    return ok;
}

// --- Our own runs, as programs of their own

int Pack(unsigned workers, const std::string& folder, const std::string& zip) {
    const std::vector<std::string> list{folder};
    return KZip::ZipFiles(zip, &list, folder, KZip::Compression::Deflate, {workers, {}}) ? 0 : 1;
}

int UnPack(const std::string& zip, const std::string& folder) {
    const auto space = fs::space(fs::path(zip).parent_path()).available;
    return KZip::UnPackPackage(folder, zip, "", "", false, nullptr, space).failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "pack")
        return Pack(static_cast<unsigned>(std::stoul(args[1])), args[2], args[3]);
    if (args.size() == 3 && args[0] == "unpack")
        return UnPack(args[1], args[2]);
    if (args.size() == 1 && args[0] == "idle")
        return 0;
    const int rounds = args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str()));
    if (!OnPath("zip") || !OnPath("unzip") || !OnPath("pigz")) {
        std::fprintf(stderr, "zip_bench needs zip, unzip and pigz (tools/setup installs them)\n");
        return 2;
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const fs::path root = fs::temp_directory_path() / "lumivo-zip-bench";
    fs::remove_all(root);
    if (!MakeFolders(root / "text", root / "media"))
        return 1;
    const Folder text{"text", "2000 small files + 4 x 24 MiB of word text", root / "text",
                      FolderMiB(root / "text")};
    const Folder media{"media", "3 x 32 MiB of video, 60 pictures of 60 KB to 1.5 MB, 40 small texts",
                       root / "media", FolderMiB(root / "media")};
    const Run idle = Pipeline({{self, "idle"}}, root);
    std::printf("our runs and the peers' are programs measured alike (ours started idle peaks at %.1f MiB)\n",
                idle.peakMiB);
    bool ok = true;
    for (const Folder& folder : {text, media})
        ok = Compare(folder, root / "out", self, rounds) && ok;
    // On a machine shared with other work the wall times depend on the cores left free; the load
    // average says how many were taken.
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("\nload average %.1f on %u cores\n", load[0], std::thread::hardware_concurrency());
    fs::remove_all(root);
    return ok ? 0 : 1;
}
