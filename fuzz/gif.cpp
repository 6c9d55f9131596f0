// The GIF decoder: any bytes read to frames or to a refusal, without a throw and within the pixel
// budgets; every kept image covers exactly its part of the screen; reading again gives the same
// images; and the full frames composed in order, by jumps back and forth, and mirrored twice, are
// the same pictures.
#include "fuzz/Fuzz.h"
#include "scene/elements/uKdGifFrames.h"
#include "scene/elements/uKdGifReader.h"

#include <string>
#include <vector>

using namespace uKdGif;

namespace {

// Composing every frame of a large screen would slow each run for nothing the small ones miss.
constexpr std::int64_t kComposedPixels = 1 << 20;

void CheckImages(const TGifReader& reader, const TGifFrameList& frames) {
    const std::int64_t screen = std::int64_t{frames.screenWidth} * frames.screenHeight;
    Fuzz::Check(screen <= kit::kMaxDecodePixels, "the screen is within the decode budget");
    Fuzz::Check(static_cast<std::int64_t>(frames.size()) * screen <= kMaxAnimationPixels,
                "the frames are within the animation budget");
    Fuzz::Check((reader.readEnd() == TGifReadEnd::Trailer) == reader.failure().empty(),
                "only a read that reached its trailer has no failure", reader.failure());
    for (const TGifFrameItem& frame : frames.items) {
        const kit::Rect& area = frame.area;
        Fuzz::Check(area.left >= 0 && area.top >= 0 && area.right <= static_cast<int>(frames.screenWidth) &&
                        area.bottom <= static_cast<int>(frames.screenHeight),
                    "an image's kept part lies on the screen");
        Fuzz::Check(frame.indexes.size() == static_cast<std::size_t>(area.width()) * area.height(),
                    "an image keeps one index a pixel of its part");
        Fuzz::Check(frame.reached <= frame.pixelCount(), "no more pixels are reached than the image has");
        Fuzz::Check(frame.FDisposalMethod <= 7 && (!frame.palette || frame.palette->size() <= 256),
                    "disposal and table are within their fields");
    }
}

void CheckComposing(const TGifFrameList& frames) {
    const int count = static_cast<int>(frames.size());
    if (count == 0 || std::int64_t{frames.screenWidth} * frames.screenHeight > kComposedPixels)
        return;
    std::vector<kit::Bitmap> inOrder;
    TGifFullFrames sequential(frames);
    for (int i = 0; i < count; ++i)
        inOrder.push_back(sequential.Frame(i));
    TGifFullFrames jumping(frames);
    for (int index : {count - 1, 0, count / 2, count - 1, count / 3})
        Fuzz::Check(jumping.Frame(index) == inOrder[static_cast<std::size_t>(index)],
                    "a frame reached by a jump is the frame composed in order", std::to_string(index));
    jumping.FlipHorz();
    kit::Bitmap mirrored = inOrder.back();
    mirrored.flipHorizontally();
    Fuzz::Check(jumping.Frame(count - 1) == mirrored, "a mirrored frame is the frame mirrored");
    jumping.FlipHorz();
    Fuzz::Check(jumping.Frame(0) == inOrder.front(), "mirroring twice restores the frames");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::NoThrow("the GIF reader throws", [&] {
        const std::span<const std::uint8_t> bytes(data, size);
        TGifReader reader;
        TGifFrameList frames;
        const bool trailer = reader.Read(bytes, frames);
        Fuzz::Check(trailer == (reader.readEnd() == TGifReadEnd::Trailer), "the result tells how the read ended");
        CheckImages(reader, frames);

        TGifFrameList again;
        Fuzz::Check(TGifReader().Read(bytes, again) == trailer && again.size() == frames.size(),
                    "a second read ends the same");
        for (std::size_t i = 0; i < frames.size(); ++i)
            Fuzz::Check(again.items[i].indexes == frames.items[i].indexes &&
                            again.items[i].reached == frames.items[i].reached,
                        "a second read decodes the same pixels", std::to_string(i));
        CheckComposing(frames);
    });
    return 0;
}
