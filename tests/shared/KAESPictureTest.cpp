#include "shared/KAESPicture.h"

#include "shared/FileIO.h"
#include "tests/kit/gfx/FakeCodec.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/TestData.h"

#include <gtest/gtest.h>

namespace {

// enciphered-strip.bin is the fake codec's picture "400,100" enciphered with the fixed key's raw
// bytes (the second key tried):
//   printf '400,100' | openssl enc -aes-128-cbc -nosalt -K 424eed466daf5daf4ba567381e7eac62
//     -iv 00000000000000000000000000000000 -out enciphered-strip.bin
TEST(KAESPictureTest, PlainOrEncipheredPicturesLoadAndOthersKeepThePlainReadsReason) {
    TempFolder folder;
    const auto enciphered = FileIO::ReadBytes(TestDataFile("enciphered-strip.bin"));
    ASSERT_TRUE(enciphered);
    const struct {
        const char* name;
        std::string content;
        int width; // 0: no picture
        const char* reason;
    } cases[] = {
        {"plain.png", "4,3", 4, ""},
        {"enciphered.png", *enciphered, 400, ""},
        {"garbage.png", std::string(48, '\x5A'), 0, "not a picture"},
    };
    const kit::FakeCodec codec;
    for (const auto& c : cases) {
        const std::string path = folder / c.name;
        ASSERT_TRUE(FileIO::WriteBytesAtomic(path, c.content));
        const kit::DecodedImage image = KAES::DecodeLoadPicture(&codec, path);
        EXPECT_EQ(image.bitmap ? image.bitmap->width() : 0, c.width) << c.name;
        EXPECT_EQ(image.error, c.width ? "" : path + ": " + c.reason) << c.name;
    }
    const kit::DecodedImage missing = KAES::DecodeLoadPicture(&codec, folder / "missing.png");
    EXPECT_FALSE(missing.bitmap);
    EXPECT_FALSE(KAES::DecodeLoadPicture(nullptr, folder / "plain.png").bitmap);
}

} // namespace
