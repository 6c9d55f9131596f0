#include "kit/gfx/PictureHeader.h"

#include "kit/gfx/ImageCodec.h"

#include <gtest/gtest.h>
#include <string>

using kit::PictureSize;

namespace {

std::string BigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string LittleEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// The signature and the header chunk; nothing after it is needed to know the size.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1A\n") + BigEndian(13, 4) + std::string("IHDR") + BigEndian(width, 4) +
           BigEndian(height, 4) + std::string("\x08\x06\0\0\0", 5);
}

std::string JpegSegment(unsigned char marker, const std::string& body) {
    return std::string("\xFF") + static_cast<char>(marker) +
           BigEndian(static_cast<std::uint32_t>(body.size() + 2), 2) + body;
}

// A start-of-frame body: precision, height, width, one component.
std::string FrameBody(std::uint32_t width, std::uint32_t height) {
    return std::string("\x08") + BigEndian(height, 2) + BigEndian(width, 2) +
           std::string("\x01\x01\x11\x00", 4);
}

std::string GifScreen(std::uint32_t width, std::uint32_t height, char flags = 0) {
    return std::string("GIF89a") + LittleEndian(width, 2) + LittleEndian(height, 2) + flags +
           std::string("\0\0", 2);
}

std::string GifFrame(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height) {
    return std::string("\x2C") + LittleEndian(left, 2) + LittleEndian(top, 2) + LittleEndian(width, 2) +
           LittleEndian(height, 2) + std::string("\0\x02\x02\x44\x01\0", 6);
}

std::string TiffEntry(bool little, std::uint32_t tag, std::uint32_t type, std::uint32_t value) {
    const auto put = [&](std::uint32_t v, int bytes) {
        return little ? LittleEndian(v, bytes) : BigEndian(v, bytes);
    };
    return put(tag, 2) + put(type, 2) + put(1, 4) +
           (type == 3 ? put(value, 2) + std::string(2, '\0') : put(value, 4));
}

std::string Tiff(bool little, std::uint32_t widthType) {
    const auto put = [&](std::uint32_t v, int bytes) {
        return little ? LittleEndian(v, bytes) : BigEndian(v, bytes);
    };
    return (little ? std::string("II*\0", 4) : std::string("MM\0*", 4)) + put(8, 4) + put(3, 2) +
           TiffEntry(little, 254, 4, 0) + TiffEntry(little, 256, widthType, 640) +
           TiffEntry(little, 257, 3, 480) + put(0, 4);
}

std::optional<PictureSize> SizeOf(const std::string& bytes) {
    return kit::ReadPictureSize({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::optional<std::string> Refused(const std::string& bytes) {
    return kit::RefusedPicture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

} // namespace

TEST(PictureHeader, SizesComeFromTheHeaderOfEachFormat) {
    const std::string app0 = JpegSegment(0xE0, std::string("JFIF") + std::string(10, '\0'));
    const std::string huffman = JpegSegment(0xC4, std::string(20, '\x01'));
    const struct {
        const char* name;
        std::string bytes;
        PictureSize size;
    } cases[] = {
        {"png", PngHeader(20000, 20000), {20000, 20000}},
        {"jpeg baseline after app0 and a table",
         std::string("\xFF\xD8") + app0 + huffman + JpegSegment(0xC0, FrameBody(640, 480)),
         {640, 480}},
        {"jpeg progressive after fill bytes",
         std::string("\xFF\xD8\xFF\xFF") + JpegSegment(0xC2, FrameBody(65535, 2)).substr(1),
         {65535, 2}},
        {"gif screen with a colour table",
         GifScreen(30, 20, '\x81') + std::string(12, '\0') + GifFrame(0, 0, 30, 20),
         {30, 20}},
        {"gif frame beyond its screen",
         GifScreen(1, 1) + std::string("\x21\xF9\x04\0\0\0\0\0", 8) + GifFrame(0, 0, 1, 1) +
             GifFrame(10, 0, 60000, 50000) + "\x3B",
         {60010, 50000}},
        {"bmp info header, top-down",
         std::string("BM") + std::string(12, '\0') + LittleEndian(40, 4) + LittleEndian(300, 4) +
             LittleEndian(static_cast<std::uint32_t>(-200), 4),
         {300, 200}},
        {"bmp core header",
         std::string("BM") + std::string(12, '\0') + LittleEndian(12, 4) + LittleEndian(64, 2) +
             LittleEndian(32, 2),
         {64, 32}},
        {"tiff little-endian", Tiff(true, 3), {640, 480}},
        {"tiff big-endian, long width", Tiff(false, 4), {640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = SizeOf(c.bytes);
        ASSERT_TRUE(size);
        EXPECT_EQ(*size, c.size);
    }
}

TEST(PictureHeader, WhatCannotBeMeasuredHasNoSize) {
    const std::string png = PngHeader(10, 10);
    const std::string cases[] = {
        "",
        "not a picture at all",
        png.substr(0, 20), // cut inside the header
        PngHeader(0, 10),  // no pixels
        std::string("\xFF\xD8") + JpegSegment(0xDA, "scan") +
            JpegSegment(0xC0, FrameBody(8, 8)),                       // data before a frame
        std::string("\xFF\xD8") + JpegSegment(0xC0, FrameBody(8, 0)), // height left to a later marker
        "\xFF\xD8\xFF\xE0\x00\x01",                                   // a segment length shorter than itself
        GifScreen(0, 0) + "\x3B",
        std::string("BM") + std::string(12, '\0') + LittleEndian(40, 4), // cut after the header size
        std::string("II*\0", 4) + LittleEndian(0x7FFFFFF0, 4),           // directory beyond the end
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FALSE(SizeOf(cases[i])) << i;
}

TEST(PictureHeader, TheDecodeBudgetRefusesBeforeAnyPixel) {
    EXPECT_FALSE(Refused(PngHeader(7680, 4320)));
    EXPECT_FALSE(Refused(PngHeader(1, 7680 * 4320)));
    const std::optional<std::string> huge = Refused(PngHeader(20000, 20000));
    ASSERT_TRUE(huge);
    EXPECT_NE(huge->find("20000 x 20000"), std::string::npos) << *huge;
    EXPECT_TRUE(Refused(PngHeader(7681, 4320)));
    EXPECT_TRUE(Refused(PngHeader(0xFFFFFFFF, 0xFFFFFFFF))); // no overflow into a small count
    EXPECT_TRUE(Refused("plain text"));
}
