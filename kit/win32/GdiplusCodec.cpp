// GDI+ needs windows.h and the COM declarations that WIN32_LEAN_AND_MEAN leaves out of it.
// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
// clang-format on
#include "kit/win32/GdiplusCodec.h"

#include "base/win/FileBytes.h"
#include "base/win/GdiplusPictures.h"
#include "base/win/WideText.h"
#include "kit/win32/GdiplusBitmaps.h"

#include <algorithm>

namespace kit::win32 {

namespace {

// GDI+ fails the encoding of an empty picture with a bare "invalid parameter".
constexpr const char* kEmptyPicture = "an empty picture cannot be written";

std::optional<std::string> encodeJpeg(Gdiplus::Bitmap& picture, int quality) {
    ULONG value = static_cast<ULONG>(std::clamp(quality, 0, 100));
    Gdiplus::EncoderParameters parameters{};
    parameters.Count = 1;
    parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
    parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Value = &value;
    return Win::GdiplusPictures::Encode(picture, L"image/jpeg", &parameters);
}

} // namespace

DecodedImage GdiplusCodec::decode(std::span<const std::uint8_t> bytes) const {
    if (bytes.empty())
        return {std::nullopt, "no bytes to decode"};
    if (std::optional<std::string> refused = RefusedPicture(bytes))
        return {std::nullopt, std::move(*refused)};
    const std::unique_ptr<Gdiplus::Bitmap> picture =
        Win::GdiplusPictures::Decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!picture)
        return {std::nullopt, "not a picture GDI+ reads (" + std::to_string(bytes.size()) + " bytes)"};
    std::optional<Bitmap> bitmap = BitmapFromGdiplus(*picture);
    if (!bitmap)
        return {std::nullopt, "GDI+ could not hand out the decoded pixels"};
    return {std::move(bitmap), {}};
}

DecodedImage GdiplusCodec::decodeFile(const std::string& path) const {
    const std::optional<std::string> bytes = Win::ReadFileBytes(path);
    if (!bytes)
        return {std::nullopt, "cannot read " + path};
    DecodedImage image = decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!image.bitmap)
        image.error = path + ": " + image.error;
    return image;
}

DecodedImage GdiplusCodec::decodeFileToWidth(const std::string& path, int width) const {
    DecodedImage image = decodeFile(path);
    if (image.bitmap && image.bitmap->width() > width && width > 0) {
        const auto height = static_cast<int>(
            std::max<std::int64_t>(1, std::int64_t{image.bitmap->height()} * width / image.bitmap->width()));
        image.bitmap = ScaledHighQuality(*image.bitmap, width, height);
    }
    return image;
}

EncodedImage GdiplusCodec::encode(const Bitmap& bitmap, ImageFormat format, int quality) const {
    if (bitmap.isEmpty())
        return {std::nullopt, kEmptyPicture};
    const std::unique_ptr<Gdiplus::Bitmap> picture = GdiplusFromBitmap(bitmap);
    if (!picture)
        return {std::nullopt, "GDI+ could not take the picture's pixels"};
    const std::optional<std::string> bytes = format == ImageFormat::Jpeg
                                                 ? encodeJpeg(*picture, quality)
                                                 : Win::GdiplusPictures::Encode(*picture, L"image/png");
    if (!bytes)
        return {std::nullopt,
                format == ImageFormat::Jpeg ? "the JPEG encoder failed" : "the PNG encoder failed"};
    return {std::vector<std::uint8_t>(bytes->begin(), bytes->end()), {}};
}

std::vector<ImageFileFormat> GdiplusCodec::readableFormats() const {
    UINT count = 0;
    UINT size = 0;
    if (Gdiplus::GetImageDecodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return {};
    std::vector<unsigned char> buffer(size);
    auto* decoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageDecoders(count, size, decoders) != Gdiplus::Ok)
        return {};
    std::vector<ImageFileFormat> formats;
    for (UINT i = 0; i < count; ++i)
        formats.push_back(
            {Win::fromWide(decoders[i].FormatDescription), Win::fromWide(decoders[i].FilenameExtension)});
    return formats;
}

} // namespace kit::win32
