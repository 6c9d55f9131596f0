// The GIF decoder of the animated-picture element: a GIF87a or GIF89a stream read into its images,
// each kept as the palette indexes of its part of the logical screen (a byte a pixel), so that an
// animation holds a quarter of what its full frames would; TGifFullFrames composes the frame shown.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/Bitmap.h"
#include "kit/gfx/ImageCodec.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace uKdGif {

inline constexpr std::string_view GifSignature = "GIF";
inline constexpr std::string_view VerSignature87a = "87a";
inline constexpr std::string_view VerSignature89a = "89a";

// How an image leaves the screen for the next one; 4-7 are unassigned and leave it as 1 does.
inline constexpr std::uint32_t GIF_DISPOSAL_UNSPECIFIED = 0;
inline constexpr std::uint32_t GIF_DISPOSAL_LEAVE = 1;
inline constexpr std::uint32_t GIF_DISPOSAL_BACKGROUND = 2; // its rectangle cleared to the background
inline constexpr std::uint32_t GIF_DISPOSAL_PREVIOUS = 3;   // the screen as it was before it

// The most pixels an animation may have: its frames times its screen's pixels (at most an 8K
// screen's 16 frames, a 1920 x 1080 one's 256). Images are kept a byte a pixel, so a file of a few
// kilobytes cannot make us hold more than about half a gigabyte.
inline constexpr std::int64_t kMaxAnimationPixels = 16 * kit::kMaxDecodePixels;

enum class TGifVer { verUnknow, ver87a, ver89a };

// The 13 bytes that open a GIF file.
struct TGIFHeader {
    std::array<char, 3> Signature{};
    std::array<char, 3> Version{};
    std::uint16_t ScreenWidth = 0;
    std::uint16_t ScreenHeight = 0;
    std::uint8_t Packedbit = 0; // bit 7: a global colour table follows; bits 0-2: its size exponent - 1
    std::uint8_t BackgroundColor = 0;
    std::uint8_t AspectRatio = 0; // not used
};

// A colour table: opaque premultiplied colours, at most 256.
using TGifPalette = std::vector<kit::PremulColor>;

// One image of the stream with the graphic control values in force for it.
struct TGifFrameItem {
    std::uint32_t FDisposalMethod = GIF_DISPOSAL_UNSPECIFIED; // 0-7
    kit::Point FPos;       // the image's left and top on the logical screen
    std::int32_t FTime = 0; // the delay after it, in milliseconds
    int width = 0;          // the image's size as its descriptor declares it
    int height = 0;
    bool interlaced = false;
    int transparentIndex = -1; // -1: none
    // The local colour table, else the global one; nothing when the file has neither.
    std::shared_ptr<const TGifPalette> palette;
    // The part of the image on the screen (screen pixels) and its palette indexes, rows top to
    // bottom without padding.
    kit::Rect area;
    std::vector<std::uint8_t> indexes;
    // How many pixels the image data reached, counted in the order the image stores its rows
    // (interlaced or not); the rest stay transparent.
    std::uint64_t reached = 0;

    std::uint64_t pixelCount() const { return std::uint64_t(width) * std::uint64_t(height); }
};

// The images of one stream and the screen they are composed on.
struct TGifFrameList {
    std::uint32_t screenWidth = 0;
    std::uint32_t screenHeight = 0;
    std::uint8_t backgroundIndex = 0;
    std::vector<TGifFrameItem> items;

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
};

// How a read ended; only Trailer is a whole stream.
enum class TGifReadEnd {
    Trailer,           // the trailer ";" was reached
    Truncated,         // the stream ended first: the images read whole are kept
    NotGif,            // no "GIF87a" or "GIF89a" header
    EmptyScreen,       // a logical screen without pixels
    ScreenTooLarge,    // more than kit::kMaxDecodePixels
    AnimationTooLarge, // frames x screen pixels beyond kMaxAnimationPixels: nothing is kept
    FileUnreadable,    // missing, unreadable or larger than a picture file may be
};

class TGifReader {
public:
    // Empties frames and reads the stream into it. True only when the trailer was reached; a
    // stream that ends before it keeps the images read whole, and a refused one leaves no image.
    bool Read(std::span<const std::uint8_t> stream, TGifFrameList& frames);
    // The same for a file: one no larger than a picture file may be, whose header is checked
    // before the rest is read.
    bool Read(const std::string& fileName, TGifFrameList& frames);

    // Whether the bytes start as a GIF87a or GIF89a header.
    static bool Check(std::span<const std::uint8_t> stream);
    static bool Check(const std::string& fileName);

    // How the last read ended, and why it fell short of a trailer (empty when it did not).
    TGifReadEnd readEnd() const { return m_end; }
    const std::string& failure() const { return m_failure; }

    const TGIFHeader& header() const { return FHeader; }
    TGifVer gifVer() const { return FGifVer; }
    std::uint32_t ScreenWidth() const { return FScreenWidth; }
    std::uint32_t ScreenHeight() const { return FScreenHeight; }

private:
    struct Cursor;
    // The values of a graphic control extension (its block size and terminator are not kept).
    struct TGifGraphicsControlExtension {
        std::uint8_t packed = 0; // bits 2-4: disposal method; bit 0: a transparent colour
        std::uint16_t delay = 0; // hundredths of a second
        std::uint8_t transparentIndex = 0;
    };

    bool fail(TGifReadEnd end, std::string why);
    bool readHeader(Cursor& in);
    bool readFrames(Cursor& in, TGifFrameList& frames);
    int nextImageOrTrailer(Cursor& in);
    bool readExtension(Cursor& in);
    bool readImage(Cursor& in, TGifFrameList& frames);
    void decodeImage(int minCodeSize, std::span<const std::uint8_t> data, TGifFrameItem& frame);

    TGIFHeader FHeader;
    std::shared_ptr<const TGifPalette> FPalette; // the global colour table, when there is one
    std::uint32_t FScreenWidth = 0;
    std::uint32_t FScreenHeight = 0;
    std::uint8_t FBackgroundColorIndex = 0;
    TGifVer FGifVer = TGifVer::verUnknow;
    // In force from one image to the next until another extension.
    TGifGraphicsControlExtension m_control;
    bool m_controlSeen = false;
    TGifReadEnd m_end = TGifReadEnd::NotGif;
    std::string m_failure;
    // Reused: an extension's joined sub-blocks, and one row of an image that is not wholly on
    // the screen.
    std::vector<std::uint8_t> m_data;
    std::vector<std::uint8_t> m_row;
};

// The row of an image that holds its k-th stored row, and back: interlaced images store rows
// 0, 8, 16 ...; 4, 12 ...; 2, 6 ...; 1, 3, 5 ... in four passes.
int InterlacedRow(int storedRow, int height);
int StoredRowOf(int row, int height, bool interlaced);

} // namespace uKdGif
