// How much memory the zip reader and the packages take at their peak: bounded by the names'
// length and by the blocks in flight, not by how deep the names go or how large the files are.
#include "tests/shared/TempFolder.h"
#include "tests/shared/ZipTestFiles.h"
#include "tests/shared/memory/AllocationCounter.h"
#include "shared/KZip.h"
#include "shared/ZipArchive.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace ZipArchive;
using namespace ZipTestFiles;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::uint64_t kAmpleSpace = std::uint64_t{1} << 40;

// A file of whole MiB, each half noise and half text, written and compared a MiB at a time.
std::string LargeFileChunk(std::size_t i) {
    return MixedBytes(kMiB, static_cast<std::uint32_t>(i));
}

void WriteLargeFile(const std::string& path, std::size_t chunks) {
    std::filesystem::create_directories(Native(path).parent_path());
    std::ofstream out(Native(path), std::ios::binary);
    for (std::size_t i = 0; i < chunks; ++i)
        out << LargeFileChunk(i);
}

bool IsLargeFile(const std::string& path, std::size_t chunks) {
    std::ifstream in(Native(path), std::ios::binary);
    std::string chunk(kMiB, '\0');
    for (std::size_t i = 0; i < chunks; ++i) {
        if (!in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || chunk != LargeFileChunk(i))
            return false;
    }
    return in.peek() == std::ifstream::traits_type::eof();
}

} // namespace

// Every parent of every name used to be spelled out and kept: one 64 KB name of "a/" folders took
// a gigabyte, eight of them more than the machine had.
TEST(ZipMemory, DeepNamesCostNoMoreThanTheirLength) {
    std::vector<std::string> tooLong(8);
    for (std::size_t i = 0; i < tooLong.size(); ++i)
        tooLong[i] = DeepName("", 32000, std::to_string(i));
    const std::string refused = RawArchive(tooLong);
    // Just within what Windows holds, and no folder shared between the names.
    std::vector<std::string> deep(8);
    for (std::size_t i = 0; i < deep.size(); ++i)
        deep[i] = DeepName(std::to_string(i) + "/", 16000, "f");
    const std::string accepted = RawArchive(deep);

    AllocationCounter::Reset();
    EXPECT_FALSE(Reader::Open(refused));
    EXPECT_LT(AllocationCounter::PeakSinceReset(), 8 * refused.size());

    AllocationCounter::Reset();
    const std::optional<Reader> reader = Reader::Open(accepted);
    EXPECT_LT(AllocationCounter::PeakSinceReset(), 64 * accepted.size());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->folders().size(), 8u * 16001);
    EXPECT_EQ(reader->folderName(reader->folders().back()), deep.back().substr(0, deep.back().size() - 2));

    // Unpacking used to list every parent of every name before it looked at the target: now a
    // file in the way is found at once.
    TempFolder root;
    WriteTree(root / "dest", {{"0", "in the way"}});
    AllocationCounter::Reset();
    EXPECT_FALSE(ExtractAll(*reader, root / "dest", kAmpleSpace));
    EXPECT_LT(AllocationCounter::PeakSinceReset(), 64 * accepted.size());
    EXPECT_EQ(ReadTree(root.path()), (Tree{{"dest/", ""}, {"dest/0", "in the way"}}));
}

// Packing used to hold every file whole (and its compressed copy twice), unpacking the whole
// package; then blocks of a MiB, each with its compressed copy, twice as many waiting their turn
// as there were workers: over 20 MiB on eight workers.
TEST(ZipMemory, PackingAndUnpackingHoldOnlyTheBlocksInFlight) {
    constexpr std::size_t kChunks = 64;
    TempFolder root;
    WriteLargeFile(root / "theme/video.bin", kChunks);
    WriteFile(Native(root / "theme/theme.json"), "{}");
    const std::vector<std::string> list{root / "theme"};

    AllocationCounter::Reset();
    ASSERT_TRUE(KZip::ZipFiles(root / "p.zip", &list, root / "theme", KZip::Compression::Deflate, {8, {}}));
    const std::size_t packPeak = AllocationCounter::PeakSinceReset();
    AllocationCounter::Reset();
    const KZip::UnPackOutcome outcome =
        KZip::UnPackPackage(root / "out", root / "p.zip", "", "", false, nullptr, kAmpleSpace);
    const std::size_t unpackPeak = AllocationCounter::PeakSinceReset();

    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(IsLargeFile(root / "out/video.bin", kChunks));
    EXPECT_EQ(ReadFile(Native(root / "out/theme.json")), "{}");
    EXPECT_LT(packPeak, 6 * kMiB) << "packing a " << kChunks << " MiB file on 8 workers";
    EXPECT_LT(unpackPeak, 8 * kMiB) << "unpacking it";
}
