// Packs and unpacks one generated theme folder with our zip code and with the system's zip and
// unzip programs, and prints the times and their ratios.
#include "KZip.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kSmallFiles = 2000;
constexpr int kLargeFiles = 4;
constexpr std::size_t kLargeSize = 8u << 20;

// Half random bytes, half repeated text.
std::string MixedBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = i < size / 2 ? static_cast<char>(random()) : "theme frame "[i % 12];
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void MakeTheme(const fs::path& folder) {
    for (int i = 0; i < kSmallFiles; ++i)
        WriteFile(folder / ("img" + std::to_string(i % 20)) / ("f" + std::to_string(i) + ".txt"),
                  MixedBytes(static_cast<std::size_t>(200 + i * 37 % 8000), static_cast<std::uint32_t>(i)));
    for (int i = 0; i < kLargeFiles; ++i)
        WriteFile(folder / ("video" + std::to_string(i) + ".bin"), MixedBytes(kLargeSize, 1000u + i));
}

template <typename Action> double Seconds(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

} // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / "lumivo-zip-bench";
    fs::remove_all(root);
    const fs::path theme = root / "theme";
    MakeTheme(theme);
    const std::string themeText = theme.string();

    const double ourPack = Seconds([&] {
        KZip::ZipFolder((root / "ours.zip").string(), themeText, themeText, KZip::Compression::Deflate);
    });
    bool ourUnpackOk = false;
    const double ourUnpack = Seconds([&] {
        ourUnpackOk = !KZip::UnPackPackage((root / "ours").string(), (root / "ours.zip").string(), "", "",
                                           false, nullptr, fs::space(root).available)
                           .failed;
    });
    bool toolsOk = true;
    const double toolPack =
        Seconds([&] { toolsOk &= Shell("cd '" + themeText + "' && zip -q -r ../tool.zip ."); });
    const double toolUnpack = Seconds([&] {
        toolsOk &=
            Shell("unzip -q '" + (root / "tool.zip").string() + "' -d '" + (root / "tool").string() + "'");
    });

    std::printf("folder: %d small files + %d x %zu MiB (half compressible)\n", kSmallFiles, kLargeFiles,
                kLargeSize >> 20);
    std::printf("pack:   ours %.3f s (%ju bytes), zip -r %.3f s (%ju bytes), ours/zip %.2f\n", ourPack,
                static_cast<std::uintmax_t>(fs::file_size(root / "ours.zip")), toolPack,
                static_cast<std::uintmax_t>(fs::file_size(root / "tool.zip")), ourPack / toolPack);
    std::printf("unpack: ours %.3f s, unzip %.3f s, ours/unzip %.2f\n", ourUnpack, toolUnpack,
                ourUnpack / toolUnpack);
    fs::remove_all(root);
    return ourUnpackOk && toolsOk ? 0 : 1;
}
