/*
 * Loads a picture that may be stored enciphered. The plain read runs first. Only when it yields no
 * bitmap and a codec is given is the file read whole and tried with each candidate key.
 */
#include "shared/KAESPicture.h"

#include "shared/FileIO.h"
#include "shared/KAES.h"
#include "shared/PictureFile.h"

#include <optional>
#include <utility>

namespace KAES {

kit::DecodedImage DecodeLoadPicture(const kit::ImageCodec* codec, const std::string& path,
                                    std::string_view keyText) {
    kit::DecodedImage plain = PictureFile::ReadPicture(codec, path);
    if (plain.bitmap || !codec)
        return plain;
    // Enciphering adds at most one block, so a stored picture is held to the plain one's bound.
    const std::optional<std::uint64_t> size = FileIO::FileSize(path);
    // An oversized file, or one whose size cannot be read, keeps the plain read's result.
    if (!size || *size > PictureFile::kMaxFileBytes)
        return plain;
    const std::optional<std::string> bytes = FileIO::ReadFirstBytes(path, PictureFile::kMaxFileBytes);
    if (!bytes)
        return plain;
    for (const std::string& key : KeyCandidates(keyText)) {
        if (const std::optional<std::string> deciphered = DecipherCbc(*bytes, key)) {
            // Bytes that pass the padding check but are no picture fall through to the next key.
            if (std::optional<kit::Bitmap> picture = PictureFile::DecodePicture(codec, *deciphered))
                return {std::move(picture), {}};
        }
    }
    return plain;
}

} // namespace KAES
