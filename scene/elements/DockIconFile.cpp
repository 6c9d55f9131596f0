#include "scene/elements/DockIconFile.h"

#include "shared/FileIO.h"
#include "shared/KSettingIni.h"
#include "shared/TextCodec.h"
#include "shared/kStrings.h"

#include <optional>

namespace DockIconFile {

std::vector<KJson::Json> TIconFile::Load(std::string_view path) {
    m_path = kStrings::Trim(path);
    m_state = State::NoFile;
    m_error.clear();
    if (m_path.empty() || !FileIO::FileExists(m_path))
        return {};
    // One byte past the limit tells a file that is too large, however it reports its size.
    const std::optional<std::string> bytes = FileIO::ReadFirstBytes(m_path, kMaxFileBytes + 1);
    if (!bytes || bytes->size() > kMaxFileBytes) {
        m_state = State::NotRead;
        m_error = bytes ? m_path + " has more than " + std::to_string(kMaxFileBytes) + " bytes" : "cannot read " + m_path;
        return {};
    }
    const std::string text = TextCodec::DecodeText(*bytes);
    // Only white space (and a byte order mark) is an empty dock, with nothing in it to keep.
    if (kStrings::Trim(text).empty())
        return {};
    // The parser takes a NUL for the end of the text: what follows it would be lost unread.
    KJson::ParseResult parsed = text.find('\0') == std::string::npos
                                    ? KJson::Parse(text)
                                    : KJson::ParseResult{std::nullopt, "a NUL byte within the text"};
    if (!parsed.tree || !parsed.tree->is_array()) {
        m_state = State::NotRead;
        m_error = m_path + ": " + (parsed.tree ? "no JSON array" : parsed.error);
        return {};
    }
    m_state = State::Loaded;
    std::vector<KJson::Json> items;
    for (KJson::Json& item : *parsed.tree)
        items.push_back(std::move(item));
    return items;
}

bool TIconFile::Save(const std::vector<KJson::Json>& items) {
    if (m_path.empty())
        return false;
    // Moved, not copied: a file that could not be read cannot be copied either.
    if (m_state == State::NotRead && FileIO::PathExists(m_path)) {
        const std::optional<std::string> beside = KSettingIni::BesideName(m_path);
        if (!beside || !FileIO::RenameFile(m_path, *beside))
            return false;
    }
    m_state = State::Loaded;
    KJson::Json array = KJson::Json::array();
    for (const KJson::Json& item : items)
        array.push_back(item);
    return KJson::SaveFile(m_path, array);
}

} // namespace DockIconFile
