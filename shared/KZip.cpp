#include "KZip.h"

#include "FileIO.h"
#include "FileWriter.h"
#include "KFiles.h"
#include "ParallelWork.h"
#include "TextCase.h"
#include "kStrings.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace KZip {

namespace {

// Every file below folder, depth first in listing order. Linked folders are not entered: they
// may point outside the theme or back into it.
void CollectFiles(std::string_view folder, std::vector<std::string>& files) {
    for (const FileIO::DirEntry& entry : FileIO::ListDirectory(folder)) {
        std::string path = FileIO::WithTrailingDelimiter(folder) + entry.name;
        if (entry.isDirectory && entry.isLink)
            continue;
        if (entry.isDirectory)
            CollectFiles(path, files);
        else
            files.push_back(std::move(path));
    }
}

// The file's path below base (which ends in a delimiter) with "/" between folders; nothing for a
// file outside base.
std::optional<std::string> EntryName(std::string_view file, std::string_view base) {
    if (file.size() <= base.size() ||
        TextCase::AsciiLower(file.substr(0, base.size())) != TextCase::AsciiLower(base))
        return std::nullopt;
    std::string name(file.substr(base.size()));
    std::replace_if(name.begin(), name.end(), FileIO::IsPathDelimiter, '/');
    return name;
}

ZipArchive::DosTime Now() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local)
        return {};
    return ZipArchive::MakeDosTime(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                                   local->tm_min, local->tm_sec);
}

std::string_view LastSegment(std::string_view entryName) {
    const std::size_t slash = entryName.rfind('/');
    return slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
}

// Entries go to the package file in pieces of about this size: few writes, little memory.
constexpr std::size_t kWriteSize = std::size_t{1} << 20;

struct PackItem {
    std::string path;
    std::string name; // entry name
};

// A file's content and its compressed form (nothing when the writer could not prepare it).
struct LoadedFile {
    std::string content;
    std::optional<ZipArchive::PreparedFile> prepared;
};

// Reads and compresses one file on a worker; nothing when the file cannot be read.
std::optional<LoadedFile> LoadFile(const std::string& path, Compression compression) {
    std::optional<std::string> content = FileIO::ReadBytes(path);
    if (!content)
        return std::nullopt;
    LoadedFile file{std::move(*content), std::nullopt};
    file.prepared = ZipArchive::Prepare(file.content, compression);
    if (compression == Compression::Deflate)
        file.content.clear(); // only Stored entries need it after compressing; frees memory early
    return file;
}

// Collects the files of list with their entry names, in list order.
std::vector<PackItem> PackItems(const std::vector<std::string>& list, std::string_view baseFolder) {
    const std::string base = FileIO::WithTrailingDelimiter(baseFolder);
    std::vector<PackItem> items;
    for (const std::string& item : list) {
        std::vector<std::string> files;
        if (FileIO::DirectoryExists(item))
            CollectFiles(item, files);
        else if (FileIO::FileExists(item))
            files.push_back(item);
        for (std::string& file : files) {
            if (std::optional<std::string> name = EntryName(file, base))
                items.push_back({std::move(file), std::move(*name)});
        }
    }
    return items;
}

bool WriteOut(ZipArchive::Writer& writer, FileWriter& out) {
    if (!out.write(writer.unwrittenBytes()))
        return false;
    writer.markWritten();
    return true;
}

// Writes the package to a temporary file entry by entry, then puts it in place, so the archive
// is never held whole and a failed package replaces nothing.
bool WritePackage(std::string_view zipFile, const std::vector<PackItem>& items, Compression compression,
                  const PackSettings& settings) {
    const std::string temp = std::string(zipFile) + ".tmp";
    const std::size_t slash = temp.find_last_of(FileIO::PathDelimiter());
    if (slash != std::string::npos && slash > 0)
        FileIO::CreateDirectoryTree(temp.substr(0, slash));
    FileWriter out(temp);
    if (!out.isOpen())
        return false;
    ZipArchive::Writer writer(settings.stamp);
    const auto load = [&](std::size_t i) { return LoadFile(items[i].path, compression); };
    const auto add = [&](std::size_t i, std::optional<LoadedFile> file) {
        // A file that cannot be read is left out; one the writer refuses fails the package.
        if (!file)
            return true;
        if (!file->prepared || !writer.addPrepared(items[i].name, *file->prepared, file->content))
            return false;
        return writer.unwrittenBytes().size() < kWriteSize || WriteOut(writer, out);
    };
    bool written = ParallelWork::RunInOrder(items.size(), settings.workers, load, add);
    if (written) {
        const std::optional<std::string> rest = writer.finish();
        written = rest && out.write(*rest);
    }
    written = out.close() && written;
    // The temporary file is ours alone: it goes whatever happens.
    if (!written || !FileIO::RenameFile(temp, zipFile)) {
        FileIO::RemoveTree(temp);
        return false;
    }
    return true;
}

} // namespace

bool ZipFiles(std::string_view zipFile, const std::vector<std::string>* list, std::string_view baseFolder,
              Compression compression) {
    return ZipFiles(zipFile, list, baseFolder, compression, {ParallelWork::WorkerCount(), Now()});
}

bool ZipFiles(std::string_view zipFile, const std::vector<std::string>* list, std::string_view baseFolder,
              Compression compression, const PackSettings& settings) {
    if (!list)
        return false;
    return WritePackage(zipFile, PackItems(*list, baseFolder), compression, settings);
}

bool ZipFolder(std::string_view zipFile, std::string_view folder, std::string_view baseFolder,
               Compression compression) {
    const std::vector<std::string> list{std::string(folder)};
    return ZipFiles(zipFile, &list, baseFolder, compression);
}

std::string CommonPack(std::string_view baseFolder, std::string_view rootFolder, std::string_view outFolder,
                       std::string_view name, std::string_view ext,
                       const std::vector<std::string>* extraItems, std::string_view packFile) {
    const std::string theme = kStrings::Trim(name).empty() ? std::string("unknown") : std::string(name);
    const std::string folder = FileIO::WithTrailingDelimiter(rootFolder) + theme + FileIO::PathDelimiter();
    if (!FileIO::DirectoryExists(folder))
        return std::string(outFolder);
    FileIO::CreateDirectoryTree(outFolder);
    std::string spaced = theme;
    std::replace(spaced.begin(), spaced.end(), ' ', '_');
    const std::string package =
        !packFile.empty() ? std::string(packFile)
                          : KFiles::GetUnqFilename(FileIO::WithTrailingDelimiter(outFolder) +
                                                   KFiles::AdjustValidFileName(spaced) + std::string(ext));
    bool packed = false;
    if (extraItems) {
        std::vector<std::string> list{folder};
        list.insert(list.end(), extraItems->begin(), extraItems->end());
        packed = ZipFiles(package, &list, baseFolder, Compression::Deflate);
    } else {
        packed = ZipFolder(package, folder, baseFolder, Compression::Deflate);
    }
    // A package that could not be written is reported like a missing folder: the out folder.
    return packed ? package : std::string(outFolder);
}

UnPackOutcome UnPackPackage(std::string_view destFolder, std::string_view zipFile, std::string_view probeName,
                            std::string_view confirmText, bool confirmOverwrite, const OverwriteQuestion& ask,
                            std::uint64_t freeSpace) {
    const UnPackOutcome broken{std::string(kUnPackFalse), true};
    std::optional<std::string> bytes = FileIO::ReadBytes(zipFile);
    const std::optional<ZipArchive::Reader> reader =
        bytes ? ZipArchive::Reader::Open(std::move(*bytes)) : std::nullopt;
    if (!reader)
        return broken;
    UnPackOutcome outcome;
    for (const ZipArchive::Entry& entry : reader->entries()) {
        if (probeName.empty() || !kStrings::eq(LastSegment(entry.name), probeName))
            continue;
        outcome.result = ZipArchive::EntryPath(destFolder, entry.name);
        const std::string question = std::string(confirmText) + "\n \"" + outcome.result + "\"";
        if (confirmOverwrite && FileIO::FileExists(outcome.result) && !ask(question))
            return {std::string(kUnPackFalse), false};
    }
    if (!ZipArchive::ExtractAll(*reader, destFolder, freeSpace))
        return broken;
    return outcome;
}

} // namespace KZip
