// Packs and unpacks one generated theme folder with our zip code (on 1 and on 8 workers) and with
// the system's zip and unzip programs, each in a child process of its own, and prints the times,
// the speed-up of 8 workers over 1 and every run's peak memory (the child's peak resident size).
#include "shared/KZip.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kSmallFiles = 2000;
constexpr int kLargeFiles = 4;
constexpr std::size_t kLargeSize = std::size_t{40} << 20;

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

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void MakeTheme(const fs::path& folder) {
    for (int i = 0; i < kSmallFiles; ++i)
        WriteFile(folder / ("img" + std::to_string(i % 20)) / ("f" + std::to_string(i) + ".txt"),
                  WordText(static_cast<std::size_t>(200 + i * 37 % 8000), static_cast<std::uint32_t>(i)));
    for (int i = 0; i < kLargeFiles; ++i)
        WriteFile(folder / ("video" + std::to_string(i) + ".bin"), WordText(kLargeSize, 1000u + i));
}

struct Run {
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the child's threads together
    double peakMiB = 0;
    bool ok = false;
};

// Runs action in a child process and measures it from outside.
Run InChild(const std::function<bool()>& action) {
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(action() ? 0 : 1);
    int status = 0;
    rusage usage{};
    Run run;
    run.ok =
        pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024; // kilobytes on Linux
    return run;
}

bool Exec(const std::vector<std::string>& argv, const fs::path& folder) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    fs::current_path(folder);
    execvp(args[0], args.data());
    return false;
}

void Print(const char* what, const Run& run) {
    std::printf("  %-26s %7.3f s (cpu %7.3f s)  peak %7.1f MiB%s\n", what, run.seconds, run.cpuSeconds,
                run.peakMiB, run.ok ? "" : "  FAILED");
}

} // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / "lumivo-zip-bench";
    fs::remove_all(root);
    const fs::path theme = root / "theme";
    MakeTheme(theme);
    const std::string themeText = theme.string();
    const auto ourPack = [&](unsigned workers, const std::string& zip) {
        return InChild([&] {
            const std::vector<std::string> list{themeText};
            return KZip::ZipFiles((root / zip).string(), &list, themeText, KZip::Compression::Deflate,
                                  {workers, {}});
        });
    };
    const Run idle = InChild([] { return true; });
    const Run pack1 = ourPack(1, "ours1.zip");
    const Run pack8 = ourPack(8, "ours8.zip");
    const Run unpack = InChild([&] {
        return !KZip::UnPackPackage((root / "ours").string(), (root / "ours8.zip").string(), "", "", false,
                                    nullptr, fs::space(root).available)
                    .failed;
    });
    const Run zip = InChild([&] { return Exec({"zip", "-q", "-r", "../tool.zip", "."}, theme); });
    const Run unzip = InChild([&] { return Exec({"unzip", "-q", "../tool.zip", "-d", "../tool"}, theme); });

    std::printf("folder: %d small files + %d x %zu MiB of word text (%.0f MiB)\n", kSmallFiles, kLargeFiles,
                kLargeSize >> 20, static_cast<double>(kLargeFiles * kLargeSize) / (1 << 20));
    std::printf("  (an idle child peaks at %.1f MiB)\n", idle.peakMiB);
    Print("pack, ours on 1 worker", pack1);
    Print("pack, ours on 8 workers", pack8);
    Print("pack, zip -r", zip);
    Print("unpack, ours", unpack);
    Print("unpack, unzip", unzip);
    std::printf("package sizes: ours %ju bytes, zip %ju bytes\n",
                static_cast<std::uintmax_t>(fs::file_size(root / "ours8.zip")),
                static_cast<std::uintmax_t>(fs::file_size(root / "tool.zip")));
    // On a machine shared with other work the speed-up is bounded by the cores left free; the
    // load average says how many were taken.
    double load[1] = {0};
    getloadavg(load, 1);
    std::printf("speed-up of 8 workers over 1: %.2fx (load average %.1f on %u cores)\n",
                pack1.seconds / pack8.seconds, load[0], std::thread::hardware_concurrency());
    std::printf("peak memory packing: ours %.1f MiB (8 workers), zip %.1f MiB\n", pack8.peakMiB, zip.peakMiB);
    std::printf("peak memory unpacking: ours %.1f MiB, unzip %.1f MiB\n", unpack.peakMiB, unzip.peakMiB);
    fs::remove_all(root);
    return pack1.ok && pack8.ok && unpack.ok && zip.ok && unzip.ok ? 0 : 1;
}
