/*
 * Moves GDI+ pictures to and from bytes in memory. Decoding reads through a shell memory stream;
 * encoding writes to an HGLOBAL stream whose contents are then copied out. Saving picks the
 * encoder from the file extension and writes the bytes with WriteFileBytesAtomic. Encoders are
 * looked up by MIME type on each call, and COM streams are released through a unique_ptr deleter.
 */
#include "base/win/GdiplusPictures.h"

#include "base/win/FileBytes.h"

#include <cwchar>
#include <shlwapi.h>
#include <vector>

namespace Win::GdiplusPictures {

namespace {

struct ComRelease {
    void operator()(IUnknown* p) const { p->Release(); }
};
using StreamPtr = std::unique_ptr<IStream, ComRelease>;

std::optional<CLSID> EncoderForMime(const wchar_t* mime) {
    UINT count = 0;
    UINT bytes = 0;
    // GDI+ reports the list's total size in bytes because the ImageCodecInfo array is followed by
    // the strings it points into, so the buffer is sized by bytes rather than count.
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return std::nullopt;
    std::vector<unsigned char> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
        return std::nullopt;
    for (UINT i = 0; i < count; ++i) {
        if (std::wcscmp(encoders[i].MimeType, mime) == 0)
            return encoders[i].Clsid;
    }
    return std::nullopt;
}

const wchar_t* MimeForFile(std::string_view file) {
    const auto dot = file.find_last_of('.');
    // Only the text from the last dot on is used, lowercased in ASCII; "Shot.PNG" gives ".png",
    // and a name with no dot matches nothing.
    std::string ext(dot == std::string_view::npos ? "" : file.substr(dot));
    for (char& c : ext) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (ext == ".jpg" || ext == ".jpeg")
        return L"image/jpeg";
    if (ext == ".png")
        return L"image/png";
    if (ext == ".bmp")
        return L"image/bmp";
    if (ext == ".gif")
        return L"image/gif";
    if (ext == ".tif" || ext == ".tiff")
        return L"image/tiff";
    return nullptr;
}

std::optional<std::string> StreamBytes(IStream* stream) {
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return std::nullopt;
    // The whole stream is read from offset 0, whatever position Save left it at; a short read
    // fails the whole call.
    std::string bytes(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
    const LARGE_INTEGER start{};
    ULONG read = 0;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) || read != bytes.size())
        return std::nullopt;
    return bytes;
}

} // namespace

std::unique_ptr<Gdiplus::Bitmap> Decode(std::string_view bytes) {
    // The memory stream copies the bytes, so bytes need not outlive the returned bitmap.
    StreamPtr stream(
        SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
    if (!stream)
        return nullptr;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(stream.get()); // holds its own reference
    return bitmap->GetLastStatus() == Gdiplus::Ok ? std::move(bitmap) : nullptr;
}

std::optional<std::string> Encode(Gdiplus::Bitmap& bitmap, const wchar_t* mime,
                                  const Gdiplus::EncoderParameters* parameters) {
    const auto encoder = EncoderForMime(mime);
    if (!encoder)
        return std::nullopt;
    IStream* raw = nullptr;
    // TRUE lets the stream free its HGLOBAL when it is released.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &raw)))
        return std::nullopt;
    StreamPtr stream(raw);
    // &*encoder passes the CLSID held in the optional.
    if (bitmap.Save(stream.get(), &*encoder, parameters) != Gdiplus::Ok)
        return std::nullopt;
    return StreamBytes(stream.get());
}

// Encoded in memory first, so that a failed encoding never leaves a broken file.
bool Save(Gdiplus::Bitmap& bitmap, std::string_view file) {
    const wchar_t* mime = MimeForFile(file);
    const auto bytes = mime ? Encode(bitmap, mime) : std::nullopt;
    return bytes && WriteFileBytesAtomic(file, *bytes);
}

} // namespace Win::GdiplusPictures
