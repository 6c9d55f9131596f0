// Picture files are read only as far as they can be pictures: a file larger than any picture is
// refused unread, one that is no picture or declares too many pixels is refused from its first
// bytes, and only then is a file read whole for the codec.
#include "shared/PictureFile.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/memory/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Decodes anything to one pixel, after the shared refusals of a file's first bytes.
class RecordingCodec final : public kit::ImageCodec {
public:
    kit::DecodedImage decode(std::span<const std::uint8_t> bytes) const override {
        ++decodes;
        decodedBytes = bytes.size();
        return {kit::Bitmap(1, 1), {}};
    }
    kit::EncodedImage encode(const kit::Bitmap&, kit::ImageFormat, int) const override { return {}; }

    mutable int decodes = 0;
    mutable std::size_t decodedBytes = 0;
};

std::string bigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The signature and header chunk of a PNG of that size (the chunk's check sum left out).
std::string pngStart(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1A\n", 8) + bigEndian32(13) + "IHDR" + bigEndian32(width) +
           bigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5);
}

// A file of the given size starting with the bytes; the rest is a hole the file system does not
// store.
void writeFile(const std::string& path, const std::string& start, std::uint64_t size) {
    {
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        out << start;
    }
    std::filesystem::resize_file(std::filesystem::path(path), size);
}

TEST(PictureFileMemory, RefusedFilesAreNotReadWhole) {
    TempFolder folder;
    const struct {
        const char* file;
        std::string start;
        std::uint64_t size;
        const char* reason;
    } cases[] = {
        {"noise.bin", "", 48 * kMiB, "not a picture"},
        {"huge.png", pngStart(20000, 20000), 48 * kMiB, "pixels is more than"},
        {"large.png", pngStart(64, 64), std::uint64_t{1536} * kMiB, "larger than a picture file may be"},
    };
    for (const auto& c : cases) {
        const std::string path = folder / c.file;
        writeFile(path, c.start, c.size);
        const RecordingCodec codec;
        AllocationCounter::Reset();
        const kit::DecodedImage picture = PictureFile::ReadPicture(&codec, path);
        EXPECT_LT(AllocationCounter::PeakSinceReset(), kMiB) << c.file;
        EXPECT_FALSE(picture.bitmap) << c.file;
        EXPECT_EQ(codec.decodes, 0) << c.file;
        EXPECT_NE(picture.error.find(c.reason), std::string::npos) << c.file << ": " << picture.error;
        EXPECT_EQ(picture.error.rfind(path, 0), 0u) << "the message names the file: " << picture.error;
    }
}

TEST(PictureFileMemory, APictureIsReadWholeOnceItsStartPasses) {
    TempFolder folder;
    const std::string path = folder / "fine.png";
    writeFile(path, pngStart(640, 480), 3 * kMiB);
    const RecordingCodec codec;
    const kit::DecodedImage picture = PictureFile::ReadPicture(&codec, path);
    EXPECT_TRUE(picture.bitmap) << picture.error;
    EXPECT_EQ(codec.decodes, 1);
    EXPECT_EQ(codec.decodedBytes, 3 * kMiB);
}

} // namespace
