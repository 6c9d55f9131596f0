#include "shared/win/KAESBmp.h"

#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "base/win/GdiplusSession.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The committed files, reached through Wine's drive Z: (the Linux root).
std::string DataFile(std::string_view name) {
    std::string path = std::string("Z:") + LUMIVO_TEST_DATA + "/" + std::string(name);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::vector<Gdiplus::ARGB> Pixels(Gdiplus::Bitmap& bitmap) {
    std::vector<Gdiplus::ARGB> pixels;
    for (UINT y = 0; y < bitmap.GetHeight(); ++y) {
        for (UINT x = 0; x < bitmap.GetWidth(); ++x) {
            Gdiplus::Color colour;
            bitmap.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &colour);
            pixels.push_back(colour.GetValue());
        }
    }
    return pixels;
}

class KAESBmpTest : public ::testing::Test {
protected:
    Win::GdiplusSession gdiplus;
};

// Both files were made from picture.png (a 4 x 3 RGBA picture) with openssl, from the Base64 key
// text "Qk7tRm2vXa9LpWc4Hn6sYg==", each with one of the two keys made from it:
//   enciphered.bin, the decoded bytes as they are:
//     openssl enc -aes-128-cbc -nosalt -K 424eed466daf5daf4ba567381e7eac62
//     -iv 00000000000000000000000000000000 -in picture.png -out enciphered.bin
//   enciphered-textkey.bin, the decoded bytes read as UTF-8 and written back, cut to 16:
//     openssl enc -aes-128-cbc -nosalt -K 424eefbfbd466defbfbd5defbfbd4bef
//     -iv 00000000000000000000000000000000 -in picture.png -out enciphered-textkey.bin
TEST_F(KAESBmpTest, PicturesEncipheredWithEitherKeyHaveTheOriginalPixels) {
    KGraphic::BitmapPtr plain;
    KAES::DecodeLoadBmp(plain, DataFile("picture.png"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetWidth(), 4u);
    EXPECT_EQ(plain->GetHeight(), 3u);

    for (const char* file : {"enciphered.bin", "enciphered-textkey.bin"}) {
        for (const std::string_view key : {std::string_view{}, KAES::kFixedKeyText}) {
            KGraphic::BitmapPtr deciphered;
            KAES::DecodeLoadBmp(deciphered, DataFile(file), key);
            ASSERT_TRUE(deciphered) << file;
            EXPECT_EQ(Pixels(*deciphered), Pixels(*plain)) << file;
        }
    }
}

TEST_F(KAESBmpTest, WrongKeyOrGarbageLeavesTheBitmapAndAMissingFileEmptiesIt) {
    TempFolder folder;
    const std::string garbage = folder / "garbage.bin";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(garbage, std::string(48, '\x5A')));
    KGraphic::BitmapPtr bitmap = KGraphic::NewBitmap({7, 5});
    Gdiplus::Bitmap* before = bitmap.get();

    KAES::DecodeLoadBmp(bitmap, DataFile("enciphered.bin"), "MDEyMzQ1Njc4OWFiY2RlZg==");
    EXPECT_EQ(bitmap.get(), before);
    KAES::DecodeLoadBmp(bitmap, garbage);
    EXPECT_EQ(bitmap.get(), before);
    KAES::DecodeLoadBmp(bitmap, folder / "missing.bin");
    EXPECT_FALSE(bitmap);
}

TEST_F(KAESBmpTest, DecipherRejectsBadInput) {
    const auto enciphered = FileIO::ReadBytes(DataFile("enciphered.bin"));
    ASSERT_TRUE(enciphered);
    const std::string key = KAES::RawKeyBytes({});
    EXPECT_EQ(KAES::DecipherCbc(*enciphered, key), FileIO::ReadBytes(DataFile("picture.png")));
    const auto textKeyed = FileIO::ReadBytes(DataFile("enciphered-textkey.bin"));
    ASSERT_TRUE(textKeyed);
    EXPECT_EQ(KAES::DecipherCbc(*textKeyed, KAES::TextKeyBytes({})), FileIO::ReadBytes(DataFile("picture.png")));
    EXPECT_FALSE(KAES::DecipherCbc(enciphered->substr(0, enciphered->size() - 1), key)); // not whole blocks
    EXPECT_FALSE(KAES::DecipherCbc("", key));
    EXPECT_FALSE(KAES::DecipherCbc(*enciphered, key.substr(0, 15)));
}

} // namespace
