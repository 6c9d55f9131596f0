// The catalogue's descriptors and the edits of "properties" arrays.
#include "designer/props/PropCatalogue.h"

#include "shared/FileIO.h"
#include "shared/ThemeProject.h"
#include "shared/kStrings.h"

namespace PropCatalogue {

namespace {

std::string ItemFilePath(std::string_view assetFolder) {
    // The folder gets a trailing delimiter before the file name, so folders given with or without
    // one both work.
    return FileIO::WithTrailingDelimiter(assetFolder) + std::string(ThemeProject::kItemFile);
}

// Loads the item.json of the folder for an edit; nothing (and why) when it may not be edited.
std::optional<KJson::Document> LoadItemFile(std::string_view assetFolder, ItemFileEdit& why) {
    KJson::Document document = KJson::Document::load(ItemFilePath(assetFolder));
    // A missing file reports NoFile; a file that fails to load, or whose top level is not an
    // object, reports Unreadable. why is written only on failure, so callers set it to NoChange
    // first.
    if (document.status() == KJson::LoadStatus::Missing) {
        why = ItemFileEdit::NoFile;
        return std::nullopt;
    }
    if (!document.loaded() || !document.tree().is_object()) {
        why = ItemFileEdit::Unreadable;
        return std::nullopt;
    }
    return document;
}

// Written when the save succeeds, WriteFailed otherwise.
ItemFileEdit Save(const KJson::Document& document) {
    return KJson::SaveFile(document.path(), document.tree()) ? ItemFileEdit::Written
                                                             : ItemFileEdit::WriteFailed;
}

} // namespace

std::string DescriptorName(const Json& descriptor) {
    // A descriptor with neither "name" nor "title" has an empty name.
    return KJson::getJs(descriptor, "name", KJson::getJs(descriptor, "title", ""));
}

std::optional<std::size_t> FindDescriptor(const Json& array, std::string_view name) {
    if (!array.is_array())
        return std::nullopt;
    // Returns only the first match, compared without case: "Opacity" finds "opacity".
    for (std::size_t i = 0; i < array.size(); ++i)
        if (kStrings::eq(DescriptorName(array[i]), name))
            return i;
    return std::nullopt;
}

ItemFileEdit AddToItemFile(std::string_view assetFolder, const Json& descriptor) {
    ItemFileEdit why = ItemFileEdit::NoChange;
    std::optional<KJson::Document> document = LoadItemFile(assetFolder, why);
    if (!document)
        return why;
    Json* properties = KJson::FindMember(document->tree(), "properties");
    if (!properties)
        properties = &(document->tree()["properties"] = Json::array());
    // Something else under that name is the asset's own: left as it is.
    if (!properties->is_array() || FindDescriptor(*properties, DescriptorName(descriptor)))
        return ItemFileEdit::NoChange;
    // Appended at the end of the array; the file is written only on this path.
    properties->push_back(descriptor);
    return Save(*document);
}

ItemFileEdit RemoveFromItemFile(std::string_view assetFolder, std::string_view name) {
    ItemFileEdit why = ItemFileEdit::NoChange;
    std::optional<KJson::Document> document = LoadItemFile(assetFolder, why);
    if (!document)
        return why;
    Json* properties = KJson::FindMember(document->tree(), "properties");
    // A missing "properties", or one that is not an array, finds nothing and reports NoChange
    // without writing.
    const std::optional<std::size_t> index = properties ? FindDescriptor(*properties, name) : std::nullopt;
    if (!index)
        return ItemFileEdit::NoChange;
    // Only the first match is erased; a second descriptor with the same name stays.
    properties->erase(*index);
    return Save(*document);
}

} // namespace PropCatalogue
