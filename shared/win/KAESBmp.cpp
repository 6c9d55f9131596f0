/*
 * Tries the file's bytes as a plain picture first and deciphers only when that fails, stopping at
 * the first key whose plaintext decodes. A file that cannot be read leaves bitmap untouched,
 * unlike a missing one.
 */
#include "shared/win/KAESBmp.h"

#include "shared/FileIO.h"

#include <string>

namespace KAES {

void DecodeLoadBmp(KGraphic::BitmapPtr& bitmap, std::string_view file, std::string_view keyText) {
    if (!FileIO::FileExists(file)) {
        bitmap.reset();
        return;
    }
    const auto bytes = FileIO::ReadBytes(file);
    if (!bytes)
        return;
    KGraphic::BitmapPtr loaded = KGraphic::BitmapFromBytes(*bytes);
    // A wrong key seldom leaves valid padding, and never a picture.
    for (const std::string& key : KeyCandidates(keyText)) {
        if (loaded)
            break;
        if (const auto plain = DecipherCbc(*bytes, key))
            loaded = KGraphic::BitmapFromBytes(*plain);
    }
    if (loaded)
        bitmap = std::move(loaded);
}

} // namespace KAES
