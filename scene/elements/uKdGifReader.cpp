/*
 * Reads a GIF stream into a TGifFrameList, one item per image, each holding the palette indexes of
 * the part of the image that lies on the logical screen. Read of a file checks the size and the
 * 13-byte header before loading the whole file, then hands the bytes to Read of a span. That reads
 * the header and global table, then loops: blocks are skipped up to each image separator, and each
 * image's descriptor, colour table and LZW data are taken in turn. Graphic control values persist
 * in the reader from one image to the next. Every early return goes through fail, which records
 * how the read ended and why.
 */
#include "scene/elements/uKdGifReader.h"

#include "scene/elements/uKdGifLzw.h"
#include "shared/FileIO.h"
#include "shared/PictureFile.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace uKdGif {

namespace {

// Signature and version (3 + 3), width and height (2 each), packed, background index and aspect
// ratio: the offsets parseHeader reads.
constexpr std::size_t kHeaderBytes = 13;
// Left, top, width, height (2 bytes each) and the packed byte at 8; the separator before them is
// already consumed by nextImageOrTrailer.
constexpr std::size_t kDescriptorBytes = 9;
constexpr int kExtensionIntroducer = 0x21;
constexpr int kGraphicControlLabel = 0xF9;
constexpr int kImageSeparator = 0x2C; // ","
constexpr int kTrailer = 0x3B;        // ";"
// Bit 7 of the packed byte, in both the header and an image descriptor.
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::uint8_t kTransparentFlag = 0x01;
constexpr std::string_view kNotGif = "not a GIF: it does not start with GIF87a or GIF89a";

using Bytes = std::span<const std::uint8_t>;

Bytes asBytes(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Low byte first; the caller must make sure bytes at and at + 1 exist, which each caller does
// through take or a size check.
std::uint16_t littleEndian16(Bytes bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool startsWith(Bytes bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

// Needs at least kHeaderBytes bytes: readHeader gets them from take, and Read of a file calls it
// only when the file's start is that long.
TGIFHeader parseHeader(Bytes bytes) {
    TGIFHeader header;
    std::copy_n(bytes.begin(), 3, header.Signature.begin());
    std::copy_n(bytes.begin() + 3, 3, header.Version.begin());
    header.ScreenWidth = littleEndian16(bytes, 6);
    header.ScreenHeight = littleEndian16(bytes, 8);
    header.Packedbit = bytes[10];
    header.BackgroundColor = bytes[11];
    header.AspectRatio = bytes[12];
    return header;
}

struct Refusal {
    TGifReadEnd end;
    std::string why;
};

// A screen without pixels shows nothing, and one beyond the decode budget is not allocated.
std::optional<Refusal> refusedScreen(const TGIFHeader& header) {
    // Widened before multiplying: two uint16 values promote to int, and 65535 x 65535 = 4294836225
    // does not fit in an int.
    const std::int64_t pixels = std::int64_t{header.ScreenWidth} * header.ScreenHeight;
    const std::string size = std::to_string(header.ScreenWidth) + " x " + std::to_string(header.ScreenHeight);
    if (pixels == 0)
        return Refusal{TGifReadEnd::EmptyScreen, "a GIF screen of " + size + " pixels shows nothing"};
    if (pixels > kit::kMaxDecodePixels)
        return Refusal{TGifReadEnd::ScreenTooLarge, "a GIF screen of " + size + " pixels is more than the " +
                                                        std::to_string(kit::kMaxDecodePixels) + " decoded at most"};
    return std::nullopt;
}

// The stored row of an interlaced image in each pass: every step-th row from start.
struct InterlacePass {
    int start;
    int step;
};
// Rows 0, 8, 16...; then 4, 12...; then 2, 6...; then every odd row, so each row falls in exactly
// one pass.
constexpr InterlacePass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// Rounds up: height 10 with pass {4, 8} gives (10 - 4 + 7) / 8 = 1 row (row 4); pass {0, 8} gives
// 2 (rows 0 and 8).
int rowsInPass(const InterlacePass& pass, int height) {
    return height > pass.start ? (height - pass.start + pass.step - 1) / pass.step : 0;
}

// An empty Rect when the two do not overlap, so callers test it by its size.
kit::Rect intersection(const kit::Rect& a, const kit::Rect& b) {
    const kit::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    return r.left < r.right && r.top < r.bottom ? r : kit::Rect{};
}

} // namespace

// Skips whole passes by their row counts: for height 10 the passes hold 2, 1, 2 and 5 rows, so
// stored row 3 passes the first two (3 rows) and lands on the third's first row, row 2.
int InterlacedRow(int storedRow, int height) {
    for (const InterlacePass& pass : kPasses) {
        const int rows = rowsInPass(pass, height);
        if (storedRow < rows)
            return pass.start + storedRow * pass.step;
        storedRow -= rows;
    }
    return -1;
}

// The inverse walk: row 2 of a height-10 image is not in passes 0 or 1 (2 + 1 rows before), and is
// the first of pass 2, so it is stored row 3.
int StoredRowOf(int row, int height, bool interlaced) {
    if (!interlaced)
        return row;
    int before = 0;
    for (const InterlacePass& pass : kPasses) {
        if (row >= pass.start && (row - pass.start) % pass.step == 0)
            return before + (row - pass.start) / pass.step;
        before += rowsInPass(pass, height);
    }
    return -1;
}

// The stream as the reader walks it; reading past its end gives nothing and stays at the end.
struct TGifReader::Cursor {
    Bytes bytes;
    std::size_t at = 0;

    // -1 at the end, so a real byte 0 (the sub-block terminator) is told apart from running out.
    int byte() { return at < bytes.size() ? bytes[at++] : -1; }
    std::optional<Bytes> take(std::size_t count) {
        // Subtracting from the size rather than adding count to at keeps a huge count from
        // wrapping; at never passes the size.
        if (bytes.size() - at < count) {
            // Moving to the end makes every later read fail as well, so a truncated stream cannot
            // resume mid-block.
            at = bytes.size();
            return std::nullopt;
        }
        const Bytes piece = bytes.subspan(at, count);
        at += count;
        return piece;
    }
    // Data sub-blocks (a size byte, that many bytes) up to a size byte 0, joined into out when
    // given; false when the stream ends first.
    bool subBlocks(std::vector<std::uint8_t>* out) {
        if (out)
            out->clear();
        for (;;) {
            const int size = byte();
            // A size of 0 ends the sub-blocks normally; -1 means the stream ran out before a
            // terminator.
            if (size <= 0)
                return size == 0;
            const std::optional<Bytes> block = take(static_cast<std::size_t>(size));
            if (!block)
                return false;
            if (out)
                out->insert(out->end(), block->begin(), block->end());
        }
    }
    // 2^(exponent + 1) RGB triples; nothing when the stream ends inside them.
    std::shared_ptr<const TGifPalette> colourTable(std::uint8_t packed) {
        // Exponent 0 gives 2 colours, exponent 7 gives 2 << 7 = 256.
        const std::size_t count = std::size_t{2} << (packed & 0x07);
        const std::optional<Bytes> rgb = take(3 * count);
        if (!rgb)
            return nullptr;
        auto palette = std::make_shared<TGifPalette>(count);
        for (std::size_t i = 0; i < count; ++i)
            (*palette)[i] = 0xFF000000u | std::uint32_t{(*rgb)[3 * i]} << 16 |
                            std::uint32_t{(*rgb)[3 * i + 1]} << 8 | (*rgb)[3 * i + 2];
        return palette;
    }
};

bool TGifReader::Check(std::span<const std::uint8_t> stream) {
    // The && keeps subspan(3) from running on a stream shorter than 3 bytes.
    return startsWith(stream, GifSignature) && (startsWith(stream.subspan(3), VerSignature87a) ||
                                                startsWith(stream.subspan(3), VerSignature89a));
}

bool TGifReader::Check(const std::string& fileName) {
    // Only the header's bytes are read, so checking a large file costs little.
    const std::optional<std::string> start = FileIO::ReadFirstBytes(fileName, kHeaderBytes);
    return start && Check(asBytes(*start));
}

bool TGifReader::fail(TGifReadEnd end, std::string why) {
    m_end = end;
    m_failure = std::move(why);
    return false;
}

bool TGifReader::Read(std::span<const std::uint8_t> stream, TGifFrameList& frames) {
    // Everything from a previous read is cleared, including the graphic control values, so one
    // reader can be reused without a stream inheriting another's transparency or delay.
    frames = {};
    FHeader = {};
    FPalette.reset();
    FScreenWidth = FScreenHeight = 0;
    FBackgroundColorIndex = 0;
    FGifVer = TGifVer::verUnknow;
    m_control = {};
    m_controlSeen = false;
    if (!Check(stream))
        return fail(TGifReadEnd::NotGif, std::string(kNotGif));
    // Check proved only 6 bytes; readHeader reports a stream too short for the other 7.
    Cursor in{stream};
    if (!readHeader(in))
        return false;
    frames.screenWidth = FScreenWidth;
    frames.screenHeight = FScreenHeight;
    frames.backgroundIndex = FBackgroundColorIndex;
    return readFrames(in, frames);
}

bool TGifReader::Read(const std::string& fileName, TGifFrameList& frames) {
    frames = {};
    const std::optional<std::uint64_t> size = FileIO::FileSize(fileName);
    if (!size)
        return fail(TGifReadEnd::FileUnreadable, "there is no such file");
    // Refused before any bytes are read, so an oversized file is never loaded.
    if (*size > PictureFile::kMaxFileBytes)
        return fail(TGifReadEnd::FileUnreadable, "a file of " + std::to_string(*size) +
                                                     " bytes is larger than a picture file may be (" +
                                                     std::to_string(PictureFile::kMaxFileBytes) + " bytes)");
    // The header first: a file that is no GIF, or whose screen is refused, is read no further.
    const std::optional<std::string> start = FileIO::ReadFirstBytes(fileName, kHeaderBytes);
    if (!start)
        return fail(TGifReadEnd::FileUnreadable, "the file could not be read");
    if (!Check(asBytes(*start)))
        return fail(TGifReadEnd::NotGif, std::string(kNotGif));
    // A file shorter than a header skips the screen check here; Read of its bytes then reports it
    // as truncated.
    if (start->size() == kHeaderBytes)
        if (std::optional<Refusal> refused = refusedScreen(parseHeader(asBytes(*start))))
            return fail(refused->end, std::move(refused->why));
    const std::optional<std::string> bytes = FileIO::ReadFirstBytes(fileName, PictureFile::kMaxFileBytes);
    if (!bytes)
        return fail(TGifReadEnd::FileUnreadable, "the file could not be read");
    return Read(asBytes(*bytes), frames);
}

bool TGifReader::readHeader(Cursor& in) {
    const std::optional<Bytes> bytes = in.take(kHeaderBytes);
    if (!bytes)
        return fail(TGifReadEnd::Truncated, "the GIF ends inside its header");
    FHeader = parseHeader(*bytes);
    // Check has already passed, so anything not 87a is 89a.
    FGifVer = startsWith(bytes->subspan(3), VerSignature87a) ? TGifVer::ver87a : TGifVer::ver89a;
    if (std::optional<Refusal> refused = refusedScreen(FHeader))
        return fail(refused->end, std::move(refused->why));
    FScreenWidth = FHeader.ScreenWidth;
    FScreenHeight = FHeader.ScreenHeight;
    FBackgroundColorIndex = FHeader.BackgroundColor;
    // The assignment stores the global table; a null result means the stream ended inside it.
    if ((FHeader.Packedbit & kColourTableFlag) && !(FPalette = in.colourTable(FHeader.Packedbit)))
        return fail(TGifReadEnd::Truncated, "the GIF ends inside its colour table");
    return true;
}

bool TGifReader::readFrames(Cursor& in, TGifFrameList& frames) {
    const std::int64_t screenPixels = std::int64_t{FScreenWidth} * FScreenHeight;
    for (;;) {
        const int separator = nextImageOrTrailer(in);
        if (separator == kTrailer) {
            m_end = TGifReadEnd::Trailer;
            m_failure.clear();
            return true;
        }
        const std::size_t count = frames.size();
        if (separator < 0)
            return fail(TGifReadEnd::Truncated,
                        "the GIF ends after " + std::to_string(count) + " images, before its trailer");
        // Checked before each image is read, with that image counted: an animation over budget is
        // dropped whole, unlike a truncated one, which keeps its images.
        if (static_cast<std::int64_t>(count + 1) * screenPixels > kMaxAnimationPixels) {
            frames = {};
            return fail(TGifReadEnd::AnimationTooLarge,
                        "a GIF of more than " + std::to_string(count) + " frames of " + std::to_string(FScreenWidth) +
                            " x " + std::to_string(FScreenHeight) + " pixels is more than the " +
                            std::to_string(kMaxAnimationPixels) + " pixels an animation may have");
        }
        // An image is pushed only at the end of readImage, so one cut short leaves no partial
        // item.
        if (!readImage(in, frames))
            return fail(TGifReadEnd::Truncated, "the GIF ends inside its image " + std::to_string(count + 1) +
                                                    ", after " + std::to_string(count) + " whole images");
    }
}

// Blocks up to the next image separator or the trailer; -1 when the stream ends first. A byte
// that starts no block is stray and skipped.
int TGifReader::nextImageOrTrailer(Cursor& in) {
    for (;;) {
        const int byte = in.byte();
        if (byte < 0 || byte == kImageSeparator || byte == kTrailer)
            return byte;
        // Any other byte is stray and skipped; an extension cut short ends the search as the
        // stream's end does.
        if (byte == kExtensionIntroducer && !readExtension(in))
            return -1;
    }
}

// Every extension is a label and data sub-blocks, so an unknown one is skipped whole. Only the
// graphic control values are used (an application block's looping is not); they stay in force
// until the next graphic control extension.
bool TGifReader::readExtension(Cursor& in) {
    const int label = in.byte();
    if (label < 0)
        return false;
    if (label != kGraphicControlLabel)
        return in.subBlocks(nullptr);
    if (!in.subBlocks(&m_data))
        return false;
    // A block of fewer than 4 bytes changes nothing: the values in force before stay.
    if (m_data.size() >= 4) {
        // Packed byte, delay as two little-endian bytes, then the transparent index.
        m_control = {m_data[0], littleEndian16(m_data, 1), m_data[3]};
        m_controlSeen = true;
    }
    return true;
}

// A GIF87a image, or one before any graphic control extension, takes a background index other
// than 0 as transparent.
bool TGifReader::readImage(Cursor& in, TGifFrameList& frames) {
    const std::optional<Bytes> descriptor = in.take(kDescriptorBytes);
    if (!descriptor)
        return false;
    TGifFrameItem frame;
    frame.FPos = {littleEndian16(*descriptor, 0), littleEndian16(*descriptor, 2)};
    frame.width = littleEndian16(*descriptor, 4);
    frame.height = littleEndian16(*descriptor, 6);
    const std::uint8_t packed = (*descriptor)[8];
    frame.interlaced = (packed & kInterlaceFlag) != 0;
    frame.palette = FPalette;
    if ((packed & kColourTableFlag) && !(frame.palette = in.colourTable(packed)))
        return false;
    // Before any graphic control extension the packed byte is 0, so disposal is unspecified and
    // the delay is 0.
    frame.FDisposalMethod = (m_control.packed >> 2) & 0x07;
    // Hundredths of a second to milliseconds: a delay of 5 becomes 50.
    frame.FTime = std::int32_t{m_control.delay} * 10;
    if (m_controlSeen)
        frame.transparentIndex = (m_control.packed & kTransparentFlag) ? m_control.transparentIndex : -1;
    else
        frame.transparentIndex = FBackgroundColorIndex != 0 ? FBackgroundColorIndex : -1;
    const int minCodeSize = in.byte();
    // The span handed to the decoder starts at the first size byte, since LzwDecoder walks the
    // sub-blocks itself.
    const std::size_t dataStart = in.at;
    if (minCodeSize < 0 || !in.subBlocks(nullptr))
        return false;
    // Damaged or short image data does not fail the read: reached records how far the pixels went.
    decodeImage(minCodeSize, in.bytes.subspan(dataStart, in.at - dataStart), frame);
    frames.items.push_back(std::move(frame));
    return true;
}

// The data is decoded where it lies in the stream. Only the part of the image on the screen is kept. An image wholly on it and not interlaced is
// decoded straight into its indexes; otherwise row by row, rows off the screen dropped.
void TGifReader::decodeImage(int minCodeSize, std::span<const std::uint8_t> data, TGifFrameItem& frame) {
    const kit::Rect image{frame.FPos.x, frame.FPos.y, frame.FPos.x + frame.width, frame.FPos.y + frame.height};
    const kit::Rect screen{0, 0, static_cast<int>(FScreenWidth), static_cast<int>(FScreenHeight)};
    // Positions and sizes are 16-bit and never negative, so clipping can only cut off columns at
    // the right and rows at the bottom.
    frame.area = intersection(image, screen);
    const std::size_t areaWidth = static_cast<std::size_t>(frame.area.width());
    frame.indexes.assign(areaWidth * static_cast<std::size_t>(frame.area.height()), 0);
    if (frame.indexes.empty()) {
        // An image wholly off the screen counts as complete, so nothing downstream treats it as
        // cut short.
        frame.reached = frame.pixelCount(); // nothing of it shows
        return;
    }
    LzwDecoder lzw(minCodeSize, data);
    // Stored rows in screen order and no clipping: the indexes match the stored pixels one for
    // one.
    if (!frame.interlaced && frame.area == image) {
        frame.reached = lzw.decode(frame.indexes);
        return;
    }
    const bool wholeRows = frame.area.left == image.left && frame.area.right == image.right;
    // A whole stored row, so the decoder always advances by exactly one row of the image.
    m_row.resize(static_cast<std::size_t>(frame.width));
    for (int stored = 0; stored < frame.height; ++stored) {
        const int y = image.top + (frame.interlaced ? InterlacedRow(stored, frame.height) : stored);
        const bool shown = y < frame.area.bottom;
        // Rows below the screen are still decoded, into m_row, to keep the decoder in step; the
        // offset is then unused.
        std::uint8_t* areaRow = frame.indexes.data() + (shown ? (y - frame.area.top) * areaWidth : 0);
        const std::span<std::uint8_t> target =
            shown && wholeRows ? std::span<std::uint8_t>(areaRow, areaWidth) : std::span<std::uint8_t>(m_row);
        const std::size_t got = lzw.decode(target);
        if (shown && !wholeRows)
            std::copy_n(m_row.begin() + (frame.area.left - image.left), areaWidth, areaRow);
        frame.reached += got;
        // The data ended: the rows not reached keep index 0, and reached tells the composer where
        // they start.
        if (got < target.size())
            return;
        // Without interlacing every later row is below the screen, so decoding stops early; an
        // interlaced image must go on, because later passes fill rows higher up.
        if (!frame.interlaced && y + 1 >= frame.area.bottom) {
            frame.reached = frame.pixelCount(); // the rows left are below the screen
            return;
        }
    }
}

} // namespace uKdGif
