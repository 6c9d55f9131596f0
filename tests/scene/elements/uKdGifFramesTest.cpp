#include "scene/elements/uKdGifFrames.h"

#include "tests/scene/elements/GifPictures.h"
#include "tests/scene/elements/GifWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace giftest;
using uKdGif::TGifFrameList;
using uKdGif::TGifFullFrames;
using uKdGif::TGifReader;

namespace {

TGifFrameList Read(const std::string& bytes) {
    TGifFrameList frames;
    TGifReader reader;
    EXPECT_TRUE(reader.Read(Bytes(bytes), frames)) << reader.failure();
    return frames;
}

// Twenty images of every disposal at places and of sizes that vary, some past the screen's edges,
// some interlaced, some with their own table, some with a transparent colour.
TGifFrameList MixedAnimation() {
    const std::vector<std::uint32_t> reversed(kColours.rbegin(), kColours.rend());
    GifWriter gif(24, 16, kColours, 3);
    std::uint32_t state = 11;
    const auto next = [&](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % range);
    };
    for (int i = 0; i < 20; ++i) {
        Image image(next(20), next(14), 1 + next(12), 1 + next(10));
        for (int p = 0; p < image.width * image.height; ++p)
            image.indexes.push_back(static_cast<std::uint8_t>(next(8)));
        image.interlaced = i % 3 == 1;
        if (i % 4 == 2)
            image.localTable = reversed;
        gif.control({i % 8, 3, i % 5 == 0 ? i % 8 : -1}).image(image);
    }
    return Read(gif.trailer().bytes());
}

std::vector<kit::Bitmap> SequentialFrames(const TGifFrameList& list) {
    TGifFullFrames full(list);
    std::vector<kit::Bitmap> frames;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        frames.push_back(full.Frame(i));
    return frames;
}

} // namespace

// Each disposal of a partial image, seen in the frame after it: 2 clears only its rectangle, 3
// brings back the screen as it was before it, and the unassigned 4-7 leave it as 1 does.
TEST(TGifFullFrames, DisposesOfEachImageAsGif89aSays) {
    const struct {
        const char* name;
        int disposal;
        int nextTransparent; // the third image's transparent index
        const char* expected;
    } cases[] = {
        {"0 leaves", 0, -1, "GRRG/GRRG/BGGG"},
        {"1 leaves", 1, -1, "GRRG/GRRG/BGGG"},
        {"2 clears its rectangle to the background", 2, -1, "GkkG/GkkG/BGGG"},
        {"2 clears to transparent when the background is transparent", 2, 0, "G..G/G..G/BGGG"},
        {"3 restores the screen before it", 3, -1, "GGGG/GGGG/BGGG"},
        {"4 leaves", 4, -1, "GRRG/GRRG/BGGG"},
        {"5 leaves", 5, -1, "GRRG/GRRG/BGGG"},
        {"6 leaves", 6, -1, "GRRG/GRRG/BGGG"},
        {"7 leaves", 7, -1, "GRRG/GRRG/BGGG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GifWriter gif(4, 3, kColours);
        gif.control({1}).image(Letters(0, 0, "GGGG/GGGG/GGGG"));
        gif.control({c.disposal}).image(Letters(1, 0, "RR/RR"));
        gif.control({1, 0, c.nextTransparent}).image(Letters(0, 2, "B")).trailer();
        const TGifFrameList list = Read(gif.bytes());
        ASSERT_EQ(list.size(), 3u);
        TGifFullFrames full(list);
        EXPECT_EQ(Picture(full.Frame(1)), "GRRG/GRRG/GGGG");
        EXPECT_EQ(Picture(full.Frame(2)), c.expected);
    }
}

// Disposal 3 after an image that was cleared (2) goes back to the screen before it, not to the
// frame of the last image with disposal 2; a first image with 3 goes back to the background.
TEST(TGifFullFrames, RestoresTheScreenBeforeTheImageAfterAClearedOne) {
    GifWriter gif(4, 3, kColours);
    gif.control({1}).image(Letters(0, 0, "GGGG/GGGG/GGGG"));
    gif.control({2}).image(Letters(1, 0, "RR/RR"));
    gif.control({3}).image(Letters(3, 2, "B"));
    gif.control({1}).image(Letters(0, 0, "W")).trailer();
    const TGifFrameList list = Read(gif.bytes());
    TGifFullFrames full(list);
    EXPECT_EQ(Picture(full.Frame(2)), "GkkG/GkkG/GGGB");
    EXPECT_EQ(Picture(full.Frame(3)), "WkkG/GkkG/GGGG");

    GifWriter first(3, 1, kColours, 4);
    first.control({3}).image(Letters(0, 0, "R")).control({1}).image(Letters(2, 0, "B")).trailer();
    const TGifFrameList firstList = Read(first.bytes());
    TGifFullFrames firstFull(firstList);
    EXPECT_EQ(Picture(firstFull.Frame(0)), "RWW");
    EXPECT_EQ(Picture(firstFull.Frame(1)), "WWB");
}

// Colours come from the image's own table, else the global one; transparent pixels and indexes
// beyond the table leave what is under them, and an image without any table draws nothing.
TEST(TGifFullFrames, TakesColoursFromTheTablesInForce) {
    GifWriter gif(4, 1, {0x101010, 0xFF0000}); // k, R
    gif.control({1}).image(Letters(0, 0, "RRRR"));
    Image local = Letters(0, 0, "kR");
    local.localTable = {0x0000FF, 0xFFFFFF}; // B, W
    gif.image(local);
    gif.control({1, 0, 1}).image(Letters(1, 0, "kR"));             // 1 transparent
    gif.control({1}).image(Letters(3, 0, "G"));                       // index 2: beyond the table
    gif.trailer();
    const TGifFrameList list = Read(gif.bytes());
    ASSERT_EQ(list.size(), 4u);
    TGifFullFrames full(list);
    EXPECT_EQ(Picture(full.Frame(0)), "RRRR");
    EXPECT_EQ(Picture(full.Frame(1)), "BWRR");
    EXPECT_EQ(Picture(full.Frame(2)), "BkRR");
    EXPECT_EQ(Picture(full.Frame(3)), "BkRR");

    const TGifFrameList noTable = Read(GifWriter(2, 1).image(Letters(0, 0, "RG")).trailer().bytes());
    ASSERT_EQ(noTable.size(), 1u);
    TGifFullFrames noTableFull(noTable);
    EXPECT_EQ(Picture(noTableFull.Frame(0)), "..");
}

// Composing is incremental: frames reached by jumping back and forth are the frames composed
// one after the other.
TEST(TGifFullFrames, ComposesTheSameFramesInAnyOrder) {
    const TGifFrameList list = MixedAnimation();
    ASSERT_EQ(list.size(), 20u);
    const std::vector<kit::Bitmap> expected = SequentialFrames(list);
    TGifFullFrames jumping(list);
    for (int index : {5, 2, 19, 0, 7, 7, 18, 3, 12, 1, 19, 4}) {
        EXPECT_EQ(jumping.Frame(index), expected[static_cast<std::size_t>(index)]) << index;
        EXPECT_EQ(jumping.shownIndex(), index);
    }
    EXPECT_TRUE(jumping.Frame(20).isEmpty());
    EXPECT_TRUE(jumping.Frame(-1).isEmpty());
}

// Mirroring in the middle of the animation, while an image with disposal 3 keeps what it covers,
// mirrors every frame after it; a second mirroring restores them.
TEST(TGifFullFrames, FlipsEveryFrameAndBack) {
    const TGifFrameList list = MixedAnimation();
    const std::vector<kit::Bitmap> expected = SequentialFrames(list);
    const auto mirrored = [&](int index) {
        kit::Bitmap copy = expected[static_cast<std::size_t>(index)];
        copy.flipHorizontally();
        return copy;
    };
    ASSERT_EQ(list.items[3].FDisposalMethod, uKdGif::GIF_DISPOSAL_PREVIOUS);
    TGifFullFrames full(list);
    full.Frame(3);
    full.FlipHorz();
    EXPECT_TRUE(full.isFlipped());
    for (int index = 3; index < 20; ++index)
        EXPECT_EQ(full.Frame(index), mirrored(index)) << index;
    EXPECT_EQ(full.Frame(2), mirrored(2));
    full.Frame(11);
    full.FlipHorz();
    for (int index = 11; index < 20; ++index)
        EXPECT_EQ(full.Frame(index), expected[static_cast<std::size_t>(index)]) << index;
    full.reset();
    EXPECT_FALSE(full.isFlipped());
    EXPECT_EQ(full.Frame(0), expected[0]);
}
