#include "shared/KZip.h"

#include "shared/FileIO.h"
#include "shared/FileReader.h"
#include "shared/FileWriter.h"
#include "shared/KFiles.h"
#include "shared/ParallelWork.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace KZip {

namespace {

// Every file below folder, depth first in listing order. Linked folders are not entered: they
// may point outside the theme or back into it.
void CollectFiles(std::string_view folder, std::vector<std::pair<std::string, std::uint64_t>>& files) {
    for (const FileIO::DirEntry& entry : FileIO::ListDirectory(folder)) {
        std::string path = FileIO::WithTrailingDelimiter(folder) + entry.name;
        if (entry.isDirectory && entry.isLink)
            continue;
        if (entry.isDirectory)
            CollectFiles(path, files);
        else
            files.emplace_back(std::move(path), entry.size);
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
constexpr std::size_t kWriteSize = std::size_t{1} << 18;

// Files are read and compressed in blocks of this size, each on any worker, with the content just
// before it as dictionary: a large file keeps every core busy and only the blocks in flight are
// held in memory. Fixed, so the package does not depend on the number of workers. Each worker
// holds a block with its dictionary and its compressed copy, and up to twice as many blocks as
// there are workers wait for their turn, so memory grows with the block size times the workers:
// 128 KiB keeps the whole near what zlib's own state takes, while the dictionary carried into
// every block keeps the package within a tenth of a percent of one made in larger blocks.
constexpr std::uint64_t kBlockSize = std::uint64_t{1} << 17;

struct PackItem {
    std::string path;
    std::string name; // entry name
    std::uint64_t size = 0; // as listed
};

struct Block {
    std::size_t item = 0;
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    bool last = false; // of its file
};

// A block ready for the package: its bytes as the archive holds them, and the CRC and size of the
// content; nothing when the file could not be read.
struct PackedBlock {
    std::string stored;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
};

// Every file as blocks, in list order; an empty file is one empty block.
std::vector<Block> Blocks(const std::vector<PackItem>& items) {
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::uint64_t offset = 0;
        do {
            const auto length = static_cast<std::uint32_t>(std::min(kBlockSize, items[i].size - offset));
            blocks.push_back({i, offset, length, offset + length == items[i].size});
            offset += length;
        } while (offset < items[i].size);
    }
    return blocks;
}

// Reads and compresses one block on a worker, reading the dictionary that precedes it as well.
std::optional<PackedBlock> PackBlock(const PackItem& item, const Block& block, Compression compression) {
    const FileReader file(item.path);
    const bool deflate = compression == Compression::Deflate;
    const std::uint64_t dictionary =
        deflate ? std::min<std::uint64_t>(block.offset, ZipArchive::kDictionarySize) : 0;
    std::string bytes(static_cast<std::size_t>(dictionary + block.length), '\0');
    if (!file.isOpen() || !file.readAt(block.offset - dictionary, bytes.data(), bytes.size()))
        return std::nullopt;
    const std::string_view content = std::string_view(bytes).substr(static_cast<std::size_t>(dictionary));
    PackedBlock packed{{}, ZipArchive::Crc(content), block.length};
    if (!deflate) {
        packed.stored = std::move(bytes);
        return packed;
    }
    std::optional<std::string> compressed =
        ZipArchive::DeflateBlock(content, std::string_view(bytes).substr(0, dictionary), block.last);
    if (!compressed)
        return std::nullopt;
    packed.stored = std::move(*compressed);
    packed.stored.shrink_to_fit(); // it waits its turn with the others: only its own size
    return packed;
}

// Collects the files of list with their entry names, in list order.
std::vector<PackItem> PackItems(const std::vector<std::string>& list, std::string_view baseFolder) {
    const std::string base = FileIO::WithTrailingDelimiter(baseFolder);
    std::vector<PackItem> items;
    for (const std::string& item : list) {
        std::vector<std::pair<std::string, std::uint64_t>> files;
        if (FileIO::DirectoryExists(item))
            CollectFiles(item, files);
        else if (FileIO::FileExists(item))
            files.emplace_back(item, FileReader(item).size());
        for (auto& [file, size] : files) {
            if (std::optional<std::string> name = EntryName(file, base))
                items.push_back({std::move(file), std::move(*name), size});
        }
    }
    return items;
}

// Puts the blocks into the package in order. A file whose first block cannot be read is left out;
// one that fails later, or that the writer refuses, fails the package.
class BlockSink {
public:
    BlockSink(ZipArchive::Writer& writer, FileWriter& out, const std::vector<PackItem>& items,
              Compression compression)
        : m_writer(writer), m_out(out), m_items(items), m_compression(compression) {}

    bool add(const Block& block, std::optional<PackedBlock> packed) {
        if (block.offset == 0)
            m_skipping = !packed;
        if (m_skipping)
            return true;
        if (!packed || !addBlock(block, *packed))
            return false;
        return m_writer.unwrittenBytes().size() < kWriteSize || writeOut();
    }

private:
    bool addBlock(const Block& block, const PackedBlock& packed) {
        const std::string& name = m_items[block.item].name;
        if (block.offset == 0 && block.last)
            return m_writer.addEntry(name, {m_compression, packed.stored, packed.crc, packed.size});
        if (block.offset == 0) {
            m_crc = packed.crc;
            if (!m_writer.beginEntry(name, m_compression))
                return false;
        } else {
            m_crc = ZipArchive::CombineCrc(m_crc, packed.crc, packed.size);
        }
        return m_writer.appendData(packed.stored) &&
               (!block.last || m_writer.endEntry(m_crc, block.offset + packed.size));
    }

    bool writeOut() {
        if (!m_out.write(m_writer.unwrittenBytes()))
            return false;
        m_writer.markWritten();
        return true;
    }

    ZipArchive::Writer& m_writer;
    FileWriter& m_out;
    const std::vector<PackItem>& m_items;
    Compression m_compression;
    bool m_skipping = false; // the current file could not be read
    std::uint32_t m_crc = 0; // of the current file so far
};

// Writes the package to a temporary file block by block, then puts it in place, so the archive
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
    BlockSink sink(writer, out, items, compression);
    const std::vector<Block> blocks = Blocks(items);
    const auto pack = [&](std::size_t i) { return PackBlock(items[blocks[i].item], blocks[i], compression); };
    const auto add = [&](std::size_t i, std::optional<PackedBlock> packed) {
        return sink.add(blocks[i], std::move(packed));
    };
    bool written = ParallelWork::RunInOrder(blocks.size(), settings.workers, pack, add);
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
    const std::optional<ZipArchive::Reader> reader = ZipArchive::Reader::OpenFile(zipFile);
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
