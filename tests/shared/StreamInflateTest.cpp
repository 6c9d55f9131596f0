/*
 * Tests StreamInflate::Inflate on deflate data in zlib, gzip and raw wrapping. Each wrapping is
 * tried both detected and named, then truncated, damaged, oversized and randomly mutated input is
 * tried. Test inputs are made with zlib itself through Deflate, with the window-bits value picking
 * the wrapping. Inflate returns an optional: empty on failure, and the text on success.
 */
#include "shared/StreamInflate.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace {

using StreamInflate::Inflate;
using StreamInflate::Wrapping;

// Deflates with the wrapping zlib chooses by its window bits: 15 zlib, 31 gzip, -15 bare.
std::string Deflate(std::string_view data, int windowBits) {
    // Zero-initialising the stream leaves zalloc, zfree and opaque null, so zlib uses its default
    // allocator.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound plus 32 bytes of slack lets the single Z_FINISH call below finish in one go.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Shrinks the buffer to the bytes actually written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string SampleText() {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i * 7919 % 1000) + " of the sample\n";
    return text;
}

struct WrappingCase {
    const char* name;
    int windowBits;
    Wrapping wrapping;
};
// Pairs each zlib window-bits value with the Wrapping that names the same format.
const WrappingCase kWrappings[] = {
    {"zlib", 15, Wrapping::Zlib}, {"gzip", 31, Wrapping::Gzip}, {"raw", -15, Wrapping::Raw}};

TEST(StreamInflateTest, InflatesEachWrappingDetectedOrNamed) {
    const std::string text = SampleText();
    for (const auto& c : kWrappings) {
        SCOPED_TRACE(c.name);
        const std::string packed = Deflate(text, c.windowBits);
        EXPECT_EQ(Inflate(packed), text);
        EXPECT_EQ(Inflate(packed, c.wrapping), text);
        // Bytes after the end of the stream are ignored, not treated as damage.
        EXPECT_EQ(Inflate(packed + "trailing bytes"), text);
    }
    // Compressing an empty text gives a valid stream that inflates to "". That is a success,
    // unlike empty input, which fails below.
    EXPECT_EQ(Inflate(Deflate("", 15)), "");
}

TEST(StreamInflateTest, DamagedOrShortStreamsFail) {
    const std::string text = SampleText();
    for (const auto& c : kWrappings) {
        SCOPED_TRACE(c.name);
        const std::string packed = Deflate(text, c.windowBits);
        // Half a stream fails instead of returning the partial text.
        EXPECT_FALSE(Inflate(packed.substr(0, packed.size() / 2)));
        EXPECT_FALSE(Inflate(""));
        if (c.wrapping != Wrapping::Raw) { // the checksum at the end catches a flipped byte
            std::string bad = packed;
            // The byte two from the end lies in the trailer that zlib and gzip append. Raw deflate
            // has no trailer, so it is left out of this check.
            bad[bad.size() - 2] ^= 0x55;
            EXPECT_FALSE(Inflate(bad, c.wrapping));
        }
    }
    EXPECT_FALSE(Inflate("plain text, not compressed", Wrapping::Zlib));
    // Naming a wrapping turns detection off, so a gzip stream read as zlib fails.
    EXPECT_FALSE(Inflate(Deflate(text, 31), Wrapping::Zlib));
}

TEST(StreamInflateTest, OutputLimitStopsABomb) {
    // 8 MiB of zeros compress to under 16 KiB. With a 1 MiB limit the inflate fails, while a limit
    // equal to the full size (8 << 20) lets it succeed, so output exactly at the limit is allowed.
    const std::string zeros(8 << 20, '\0');
    const std::string bomb = Deflate(zeros, 15);
    ASSERT_LT(bomb.size(), 16u << 10);
    EXPECT_FALSE(Inflate(bomb, Wrapping::Detect, 1 << 20));
    EXPECT_EQ(Inflate(bomb, Wrapping::Detect, zeros.size()), zeros);
}

// Mutated and random input must fail or succeed within the limit, never crash or overrun.
TEST(StreamInflateTest, SurvivesMutatedAndRandomInput) {
    // A fixed seed makes every run mutate the same way, so a failing round can be reproduced.
    std::mt19937 random(20240301);
    const std::string text = SampleText().substr(0, 20000);
    const std::string samples[] = {Deflate(text, 15), Deflate(text, 31), Deflate(text, -15)};
    // 64 KiB is above the 20000-byte sample, so an intact stream still fits within the limit.
    constexpr std::size_t kLimit = 64 << 10;
    for (int round = 0; round < 3000; ++round) {
        std::string input = samples[round % 3];
        // One to eight bytes are overwritten at random positions; the samples are never empty, so
        // the modulo is defined.
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i)
            input[random() % input.size()] = static_cast<char>(random());
        // Every fifth round also cuts the input to a random shorter length.
        if (round % 5 == 0)
            input.resize(random() % input.size());
        // Every seventh round replaces the input with up to 299 random bytes, which may be none at
        // all.
        if (round % 7 == 0) {
            input.assign(random() % 300, '\0');
            for (char& ch : input)
                ch = static_cast<char>(random());
        }
        const auto out = Inflate(input, Wrapping::Detect, kLimit);
        // value_or("") counts a failure as size 0, so only successful output is measured against
        // the limit.
        EXPECT_LE(out.value_or("").size(), kLimit);
    }
}

} // namespace
