#include "scene/elements/uKdGifReader.h"

#include "scene/elements/uKdGifFrames.h"
#include "shared/FileIO.h"
#include "tests/scene/elements/GifPictures.h"
#include "tests/scene/elements/GifWriter.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace giftest;
using namespace std::string_view_literals;
using uKdGif::TGifFrameItem;
using uKdGif::TGifFrameList;
using uKdGif::TGifFullFrames;
using uKdGif::TGifReadEnd;
using uKdGif::TGifReader;

namespace {

// Indexes below `colours` in runs of one or two, hard to compress; the same for the same seed.
std::vector<std::uint8_t> Noise(std::size_t count, int colours, std::uint32_t seed = 7) {
    std::vector<std::uint8_t> out;
    std::uint32_t state = seed;
    while (out.size() < count) {
        state = state * 1664525u + 1013904223u;
        const std::size_t run = 1 + (state >> 31);
        out.insert(out.end(), std::min(run, count - out.size()), static_cast<std::uint8_t>((state >> 16) % colours));
    }
    return out;
}

// The frames of bytes and how the read ended.
struct ReadResult {
    TGifFrameList frames;
    bool trailer = false;
    TGifReadEnd end = TGifReadEnd::NotGif;
    std::string failure;
};

ReadResult Read(const std::string& bytes) {
    ReadResult result;
    TGifReader reader;
    result.trailer = reader.Read(Bytes(bytes), result.frames);
    result.end = reader.readEnd();
    result.failure = reader.failure();
    return result;
}

// A GIF of one image on a screen of its size, over the palette of kColours.
std::string OneImage(const Image& image) {
    return GifWriter(image.left + image.width, image.top + image.height, kColours).image(image).trailer().bytes();
}

} // namespace

// Every edge of the variable-length codes: each image is read back index for index, and data
// that stops short leaves the pixels it did not reach unreached.
TEST(TGifReader, DecodesEveryLzwEdge) {
    const std::vector<std::uint8_t> noise4 = Noise(256 * 256, 4);
    const std::vector<std::uint8_t> noise2 = Noise(32 * 32, 2);
    std::vector<std::uint8_t> gradient(64 * 64);
    for (std::size_t i = 0; i < gradient.size(); ++i)
        gradient[i] = static_cast<std::uint8_t>((i % 64 + i / 64 * 3) % 256);
    const std::vector<std::uint8_t> run(40, 1);
    const auto encoded = [](int width, int height, std::vector<std::uint8_t> indexes, int minCodeSize = 0,
                            LzwOptions lzw = {}) {
        Image image(0, 0, width, height, std::move(indexes));
        image.minCodeSize = minCodeSize;
        image.lzw = lzw;
        return image;
    };
    // A row of `width` pixels from codes of minimum size 2 (clear 4, end 5, first free 6).
    const auto handMade = [](int width, std::initializer_list<int> codes) {
        return Image::Coded(width, 1, 2, CodeStream(2).codes(codes).bytes());
    };
    const struct {
        const char* name;
        Image image;
        std::vector<std::uint8_t> expected; // the first `reached` pixels
        std::uint64_t reached;
    } cases[] = {
        {"codes grow to 12 bits, a clear when the table is full", encoded(256, 256, noise4), noise4, 65536},
        {"a full table goes on without a clear", encoded(256, 256, noise4, 0, {.clearWhenFull = false}), noise4,
         65536},
        {"a clear every 50 codes", encoded(256, 256, noise4, 0, {.clearEvery = 50}), noise4, 65536},
        {"a run reads the code just being made", encoded(40, 1, run), run, 40},
        {"minimum code size 1", encoded(32, 32, noise2, 1), noise2, 1024},
        {"minimum code size 8", encoded(64, 64, gradient, 8), gradient, 4096},
        {"minimum code size 11", encoded(64, 64, gradient, 11), gradient, 4096},
        {"minimum code size 12 decodes nothing",
         Image::Coded(4, 1, 12, {0x00, 0x10, 0x20}), {}, 0},
        {"an early end code ends the image", handMade(6, {4, 1, 2, 5, 3, 3}), {1, 2}, 2},
        {"a code past the free one is dropped", handMade(2, {4, 1, 7, 2, 5}), {1, 2}, 2},
        {"after a clear a string code is dropped", handMade(2, {4, 6, 3, 1, 5}), {3, 1}, 2},
        // 16 bits: no padding that could read as one more code.
        {"the data ends before the pixels", handMade(10, {4, 1, 1, 2, 1}), {1, 1, 2, 1}, 4},
        {"a string past the last pixel is cut", handMade(3, {4, 1, 1, 6, 5}), {1, 1, 1}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult read = Read(OneImage(c.image));
        ASSERT_TRUE(read.trailer) << read.failure;
        ASSERT_EQ(read.frames.size(), 1u);
        const TGifFrameItem& frame = read.frames.items[0];
        EXPECT_EQ(frame.reached, c.reached);
        ASSERT_EQ(frame.indexes.size(), static_cast<std::size_t>(c.image.width * c.image.height));
        EXPECT_EQ(std::vector<std::uint8_t>(frame.indexes.begin(), frame.indexes.begin() + c.expected.size()),
                  c.expected);
    }
}

// The encoded cases above really reach the edges they are named after.
TEST(TGifReader, TheLzwCasesReachTheirEdges) {
    const std::vector<std::uint8_t> noise4 = Noise(256 * 256, 4);
    LzwStats grown, full, cleared, run, one;
    LzwEncode(noise4, 3, {}, &grown);
    EXPECT_EQ(grown.widest, 12);
    EXPECT_GT(grown.clears, 1);
    LzwEncode(noise4, 3, {.clearWhenFull = false}, &full);
    EXPECT_TRUE(full.filled);
    EXPECT_EQ(full.clears, 1);
    LzwEncode(noise4, 3, {.clearEvery = 50}, &cleared);
    EXPECT_GT(cleared.clears, 50);
    LzwEncode(std::vector<std::uint8_t>(40, 1), 3, {}, &run);
    EXPECT_GT(run.newestCodes, 0);
    // Slot 4, the first a minimum code size of 1 fills, is past 2 bits' largest code: it never grows.
    LzwEncode(Noise(1024, 2), 1, {}, &one);
    EXPECT_EQ(one.widest, 2);
}

// Interlaced rows come in four passes (0, 8 ...; 4, 12 ...; 2, 6 ...; 1, 3 ...); each stored row
// here holds its own row number, and lands where it belongs.
TEST(TGifReader, PutsInterlacedRowsInPlaceForEveryHeight) {
    const std::vector<std::vector<int>> storedOrder = {
        {0}, {0, 1}, {0, 2, 1}, {0, 2, 1, 3}, {0, 4, 2, 1, 3}, {0, 4, 2, 1, 3, 5}, {0, 4, 2, 6, 1, 3, 5},
        {0, 4, 2, 6, 1, 3, 5, 7}, {0, 8, 4, 2, 6, 1, 3, 5, 7},
    };
    const std::vector<std::uint32_t> greys = [] {
        std::vector<std::uint32_t> table;
        for (std::uint32_t i = 0; i < 16; ++i)
            table.push_back(i * 0x111111);
        return table;
    }();
    for (int height = 1; height <= 9; ++height) {
        SCOPED_TRACE(height);
        const std::vector<int>& order = storedOrder[static_cast<std::size_t>(height - 1)];
        EXPECT_EQ(InterlaceOrder(height), order);
        std::vector<std::uint8_t> stored;
        for (int row : order)
            stored.insert(stored.end(), 2, static_cast<std::uint8_t>(row));
        Image image = Image::Coded(2, height, 4, LzwEncode(stored, 4));
        image.interlaced = true;
        const ReadResult read = Read(GifWriter(2, height, greys).image(image).trailer().bytes());
        ASSERT_EQ(read.frames.size(), 1u);
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(read.frames.items[0].indexes[static_cast<std::size_t>(y) * 2], y) << "row " << y;
    }
}

// Pixels the data does not reach are not drawn: of an interlaced image cut after three and a half
// rows, rows 0, 8 and 4 and the first pixel of row 2 show.
TEST(TGifReader, ShowsOnlyTheInterlacedRowsTheDataReached) {
    // Seven pixels of 1 ("1", "11", "111", "1") in 16 bits: no padding that could read as a code.
    Image image = Image::Coded(2, 9, 2, CodeStream(2).codes({4, 1, 6, 7, 1}).bytes());
    image.interlaced = true;
    // Background index 4 without a graphic control: a transparent background.
    const ReadResult read = Read(GifWriter(2, 9, kColours, 4).image(image).trailer().bytes());
    ASSERT_EQ(read.frames.size(), 1u);
    EXPECT_EQ(read.frames.items[0].reached, 7u);
    TGifFullFrames full(read.frames);
    EXPECT_EQ(Picture(full.Frame(0)), "RR/../R./../RR/../../../RR");
}

TEST(TGifReader, KeepsOnlyThePartOfAnImageOnTheScreen) {
    GifWriter gif(4, 2, kColours);
    gif.image(Letters(2, 1, "RGB/WYC/kkk")).image(Letters(9, 9, "RR")).image(Letters(3, 0, "RG/BW"));
    Image interlaced = Letters(0, 1, "RG/BW/YC");
    interlaced.interlaced = true;
    gif.image(interlaced).trailer();
    const ReadResult read = Read(gif.bytes());
    ASSERT_EQ(read.frames.size(), 4u);
    const auto& items = read.frames.items;
    EXPECT_EQ(items[0].area, (kit::Rect{2, 1, 4, 2}));
    EXPECT_EQ(Picture(items[0]), "RG");
    EXPECT_EQ(items[1].area, kit::Rect{});
    EXPECT_TRUE(items[1].indexes.empty());
    EXPECT_EQ(Picture(items[2]), "R/B");
    EXPECT_EQ(Picture(items[3]), "RG");
    TGifFullFrames full(read.frames);
    EXPECT_EQ(Picture(full.Frame(3)), "kkkR/RGRB");
}

// GIF87a files have no graphic control: no delay, disposal 0, and a background index other than
// 0 is transparent. Graphic control values stay in force for the images after them.
TEST(TGifReader, AppliesGraphicControlValuesUntilTheNextOnes) {
    const ReadResult old = Read(GifWriter(2, 1, kColours, 2, "87a")
                                    .image(Letters(0, 0, "GR"))
                                    .image(Letters(0, 0, "kG"))
                                    .trailer()
                                    .bytes());
    ASSERT_EQ(old.frames.size(), 2u);
    for (const TGifFrameItem& frame : old.frames.items) {
        EXPECT_EQ(frame.FTime, 0);
        EXPECT_EQ(frame.FDisposalMethod, 0u);
        EXPECT_EQ(frame.transparentIndex, 2);
    }
    TGifFullFrames oldFull(old.frames);
    EXPECT_EQ(Picture(oldFull.Frame(1)), "kR");
    EXPECT_EQ(Read(GifWriter(1, 1, kColours, 0, "87a").image(Letters(0, 0, "k")).trailer().bytes())
                  .frames.items[0]
                  .transparentIndex,
              -1);

    const ReadResult kept = Read(GifWriter(2, 1, kColours, 2)
                                     .image(Letters(0, 0, "GR"))
                                     .control({2, 7, 1})
                                     .image(Letters(0, 0, "GR"))
                                     .image(Letters(0, 0, "GR"))
                                     .trailer()
                                     .bytes());
    ASSERT_EQ(kept.frames.size(), 3u);
    EXPECT_EQ(kept.frames.items[0].transparentIndex, 2);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(kept.frames.items[i].FTime, 70);
        EXPECT_EQ(kept.frames.items[i].FDisposalMethod, 2u);
        EXPECT_EQ(kept.frames.items[i].transparentIndex, 1);
    }
}

// Bytes that start no block are skipped one by one; extensions are skipped whole, whatever their
// label, even when their data holds an image separator or a trailer.
TEST(TGifReader, SkipsStrayBytesAndEveryExtension) {
    GifWriter gif(2, 1, kColours);
    gif.raw(std::string("\x00\x55\xFF", 3))
        .extension(0xFE, "a comment")
        .extension(0xFF, "NETSCAPE2.0\x01\x00\x00"sv)
        .extension(0x01, "\x0C\x00\x00,;,;"sv)
        .extension(0x99, ",\x00\x00\x00\x00\x01\x00\x01\x00;"sv)
        .image(Letters(0, 0, "RG"))
        .raw("xyz")
        .trailer();
    const ReadResult read = Read(gif.bytes());
    EXPECT_TRUE(read.trailer) << read.failure;
    ASSERT_EQ(read.frames.size(), 1u);
    EXPECT_EQ(Picture(read.frames.items[0]), "RG");
}

// Cut anywhere, a stream keeps the images whose data it holds whole and says it was cut.
TEST(TGifReader, KeepsTheImagesReadWholeWhereverTheStreamEnds) {
    GifWriter gif(8, 8, kColours);
    std::vector<std::size_t> imageEnds;
    for (int i = 0; i < 3; ++i) {
        gif.control({1, 5, 0}).extension(0xFE, "frame");
        Image image(i, i, 5, 5, Noise(25, 8, 3 + i));
        image.interlaced = i == 1;
        gif.image(image);
        imageEnds.push_back(gif.size());
    }
    gif.trailer();
    for (std::size_t length = 0; length < gif.size(); ++length) {
        SCOPED_TRACE(length);
        const ReadResult read = Read(gif.bytes().substr(0, length));
        EXPECT_FALSE(read.trailer);
        EXPECT_EQ(read.end, length < 6 ? TGifReadEnd::NotGif : TGifReadEnd::Truncated);
        EXPECT_EQ(read.frames.size(),
                  static_cast<std::size_t>(std::count_if(imageEnds.begin(), imageEnds.end(),
                                                         [&](std::size_t end) { return end <= length; })));
    }
    const ReadResult whole = Read(gif.bytes());
    EXPECT_TRUE(whole.trailer);
    EXPECT_EQ(whole.end, TGifReadEnd::Trailer);
    EXPECT_EQ(whole.failure, "");
    EXPECT_EQ(whole.frames.size(), 3u);
}

// A stream that is no GIF, a screen without pixels or beyond the decode budget, and an animation
// whose frames times its screen pass the animation budget are refused, with no image kept.
TEST(TGifReader, RefusesWhatIsNoGifOrTooLarge) {
    const auto tinyFrames = [](int count) {
        GifWriter gif(7680, 4320, kColours);
        for (int i = 0; i < count; ++i)
            gif.image(Letters(0, 0, "R"));
        return gif.trailer().bytes();
    };
    const struct {
        const char* name;
        std::string bytes;
        TGifReadEnd end;
        const char* failure;
    } cases[] = {
        {"empty", "", TGifReadEnd::NotGif, "not a GIF: it does not start with GIF87a or GIF89a"},
        {"another version", "GIF88a\x01\x00\x01\x00\x00\x00\x00;", TGifReadEnd::NotGif, "not a GIF"},
        {"a PNG", "\x89PNG\r\n\x1A\n", TGifReadEnd::NotGif, "not a GIF"},
        {"no pixels", GifWriter(0, 10, kColours).trailer().bytes(), TGifReadEnd::EmptyScreen,
         "a GIF screen of 0 x 10 pixels shows nothing"},
        {"a screen beyond the budget", GifWriter(8000, 8000, kColours).image(Letters(0, 0, "R")).trailer().bytes(),
         TGifReadEnd::ScreenTooLarge, "a GIF screen of 8000 x 8000 pixels is more than the 33177600 decoded at most"},
        {"more frames than the budget", tinyFrames(17), TGifReadEnd::AnimationTooLarge,
         "a GIF of more than 16 frames of 7680 x 4320 pixels is more than the 530841600 pixels an animation may "
         "have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult read = Read(c.bytes);
        EXPECT_FALSE(read.trailer);
        EXPECT_EQ(read.end, c.end);
        EXPECT_EQ(read.failure.rfind(c.failure, 0), 0u) << read.failure;
        EXPECT_TRUE(read.frames.empty());
        EXPECT_EQ(read.frames.screenWidth, 0u);
    }
    const ReadResult withinBudget = Read(tinyFrames(16));
    EXPECT_TRUE(withinBudget.trailer);
    EXPECT_EQ(withinBudget.frames.size(), 16u);
}

TEST(TGifReader, ReadsAndChecksFiles) {
    TempFolder folder;
    const std::string gif = folder / "anim.gif";
    const std::string text = folder / "notes.gif";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(
        gif, GifWriter(2, 1, kColours).image(Letters(0, 0, "RG")).image(Letters(0, 0, "B")).trailer().bytes()));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(text, "GIF is a picture format"));

    EXPECT_TRUE(TGifReader::Check(gif));
    EXPECT_FALSE(TGifReader::Check(text));
    EXPECT_FALSE(TGifReader::Check(folder / "missing.gif"));

    TGifReader reader;
    TGifFrameList frames;
    EXPECT_TRUE(reader.Read(gif, frames));
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(reader.gifVer(), uKdGif::TGifVer::ver89a);
    EXPECT_EQ(reader.ScreenWidth(), 2u);

    EXPECT_FALSE(reader.Read(folder / "missing.gif", frames));
    EXPECT_EQ(reader.readEnd(), TGifReadEnd::FileUnreadable);
    EXPECT_EQ(reader.failure(), "there is no such file");
    EXPECT_TRUE(frames.empty());
    EXPECT_FALSE(reader.Read(text, frames));
    EXPECT_EQ(reader.readEnd(), TGifReadEnd::NotGif);
}
