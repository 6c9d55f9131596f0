/*
 * Checks packing folders into zip packages and unpacking them. It covers how CommonPack names and
 * places a package and what it answers on failure, and which extra items and linked folders it
 * takes. It covers how UnPackPackage finds the probed entry, asks before overwriting, and refuses
 * broken packages or too little free space without touching the target. It also checks that
 * ZipFiles gives byte-identical, valid packages whatever the number of compressing workers.
 * Helpers read a package back into a Tree of names and contents, build one from a Tree, and record
 * overwrite questions.
 */
#include "shared/FileIO.h"
#include "shared/KZip.h"

#include "tests/shared/TempFolder.h"
#include "tests/shared/ZipTestFiles.h"

#include <cstdlib>
#include <random>
#include <gtest/gtest.h>

using namespace KZip;
using namespace ZipTestFiles;

namespace {

// Free space of 2^40 bytes handed to UnPackPackage, so the space check never refuses in tests that
// are not about it.
constexpr std::uint64_t kAmpleSpace = std::uint64_t{1} << 40;

Tree PackageContent(std::string_view zipFile) {
    Tree tree;
    // An open failure is reported here and yields an empty tree. The loop then walks an empty list
    // instead of dereferencing the missing reader.
    const std::optional<ZipArchive::Reader> reader = ZipArchive::Reader::Open(ReadFile(Native(zipFile)));
    EXPECT_TRUE(reader) << zipFile;
    for (const ZipArchive::Entry& e : reader ? reader->entries() : std::vector<ZipArchive::Entry>{}) {
        // An entry that cannot be read is stored as "<damaged>" so the tree comparison fails on
        // it. Every entry must have been deflated.
        tree[e.name] = reader->read(e).value_or("<damaged>");
        EXPECT_EQ(e.method, ZipArchive::Method::Deflate);
    }
    return tree;
}

// Writes the tree as root/package.zip with every file deflated, and answers that path.
std::string Package(const TempFolder& root, const Tree& tree) {
    const std::string path = root / "package.zip";
    ZipArchive::Writer writer;
    for (const auto& [name, content] : tree)
        writer.addFile(name, content, ZipArchive::Method::Deflate);
    WriteFile(Native(path), *writer.finish());
    return path;
}

// Answers std::system's status. Used only to find and run an unzip program; the check is skipped
// when none is found.
int RunShell(const std::string& command) {
    return std::system(command.c_str());
}

// Answers the overwrite question and keeps what was asked.
struct Asker {
    bool answer = true;
    std::vector<std::string> asked;
    // The callback holds this, so the Asker must outlive every call made through it.
    OverwriteQuestion question() {
        return [this](std::string_view text) {
            asked.emplace_back(text);
            return answer;
        };
    }
};

} // namespace

TEST(KZip, CommonPackNamesPackagesUniquelyWithoutTheFolderName) {
    TempFolder root;
    const Tree theme{{"theme.json", "{}"}, {"img/a.png", "png"}};
    WriteTree(root / "Themes/My Theme", theme);
    const std::string themeFolder = root / "Themes/My Theme";
    const std::string out = root / "out";

    // Two packs of the same folder: the space in the name becomes an underscore, and the second
    // package gets "(1)" instead of replacing the first. Both hold the folder's contents without
    // the folder's own name as a prefix.
    const std::string first = CommonPack(themeFolder, root / "Themes", out, "My Theme", ".zip", nullptr, "");
    const std::string second = CommonPack(themeFolder, root / "Themes", out, "My Theme", ".zip", nullptr, "");
    EXPECT_EQ(first, root / "out/My_Theme.zip");
    EXPECT_EQ(second, root / "out/My_Theme(1).zip");
    EXPECT_EQ(PackageContent(first), theme);
    EXPECT_EQ(PackageContent(second), theme);
}

TEST(KZip, CommonPackOfABlankNameUsesTheFolderUnknown) {
    TempFolder root;
    const std::string out = root / "out";
    // With nothing to pack under a blank name, the call answers the out folder itself and creates
    // nothing.
    EXPECT_EQ(CommonPack(root / "Themes", root / "Themes", out, " ", ".zip", nullptr, ""), out);
    EXPECT_FALSE(std::filesystem::exists(Native(out)));

    WriteTree(root / "Themes/unknown", {{"theme.json", "{}"}});
    // With an empty name and a folder named unknown, the package is named unknown.zip.
    EXPECT_EQ(CommonPack(root / "Themes/unknown", root / "Themes", out, "", ".zip", nullptr, ""),
              root / "out/unknown.zip");
}

TEST(KZip, APackageThatCannotBeWrittenAnswersTheOutFolder) {
    TempFolder root;
    WriteTree(root / "Themes/Sea", {{"theme.json", "{}"}});
    const std::string out = root / "out";
    const std::string blocked = root / "out/Sea.zip";
    // A folder sitting at the given package path makes the write fail, and CommonPack then answers
    // the out folder instead of a package path.
    ASSERT_TRUE(FileIO::CreateDirectoryTree(blocked + "/inside")); // a folder where the file would go
    EXPECT_EQ(CommonPack(root / "Themes/Sea", root / "Themes", out, "Sea", ".zip", nullptr, blocked), out);
}

TEST(KZip, ExtraItemsJoinThePackageAndOutsidersAreLeftOut) {
    TempFolder root;
    WriteTree(root / "base", {{"T/theme.json", "{}"}, {"shared/font.ttf", "font"}});
    WriteFile(Native(root / "elsewhere.txt"), "outside");
    // Extras are added by their path under the base folder. elsewhere.txt lies outside it and
    // missing does not exist, so neither appears. The given path is used as it stands, despite the
    // .pkg extension.
    const std::vector<std::string> extra{root / "base/shared", root / "elsewhere.txt", root / "missing"};
    const std::string package =
        CommonPack(root / "base", root / "base", root / "out", "T", ".pkg", &extra, root / "given.zip");
    EXPECT_EQ(package, root / "given.zip");
    EXPECT_EQ(PackageContent(package), (Tree{{"T/theme.json", "{}"}, {"shared/font.ttf", "font"}}));
}

TEST(KZip, UnPackExtractsAndAnswersTheProbedEntry) {
    TempFolder root;
    const std::string zip = Package(root, {{"theme.json", "{}"}, {"img/a.png", "png"}});
    Asker asker;
    const UnPackOutcome outcome =
        UnPackPackage(root / "dest", zip, "A.PNG", "Replace?", true, asker.question(), kAmpleSpace);
    EXPECT_EQ(outcome.result, root / "dest/img/a.png");
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(asker.asked.empty()) << "nothing existed to overwrite";
    EXPECT_EQ(FilesOnly(ReadTree(root / "dest")), (Tree{{"theme.json", "{}"}, {"img/a.png", "png"}}));
}

TEST(KZip, UnPackAsksBeforeOverwritingTheProbedFile) {
    for (bool answer : {false, true}) {
        TempFolder root;
        const std::string zip = Package(root, {{"theme.json", "new"}, {"b.txt", "b"}});
        WriteTree(root / "dest", {{"theme.json", "old"}});
        Asker asker;
        asker.answer = answer;
        const UnPackOutcome outcome =
            UnPackPackage(root / "dest", zip, "theme.json", "Replace?", true, asker.question(), kAmpleSpace);
        // The question is the given text, a line break, a space and the quoted target path, and it
        // is asked once, for the probed file.
        EXPECT_EQ(asker.asked, std::vector<std::string>{"Replace?\n \"" + (root / "dest/theme.json") + "\""});
        EXPECT_FALSE(outcome.failed);
        const Tree expected =
            answer ? Tree{{"theme.json", "new"}, {"b.txt", "b"}} : Tree{{"theme.json", "old"}};
        EXPECT_EQ(ReadTree(root / "dest"), expected) << answer;
        EXPECT_EQ(outcome.result, answer ? root / "dest/theme.json" : "false");
    }
}

// A broken package answers "false" even when no message is to be shown, and writes nothing.
TEST(KZip, UnPackOfABrokenPackageFailsAndWritesNothing) {
    TempFolder root;
    // Renaming XX/x to ../x swaps four bytes for four, so the package stays well formed apart from
    // one entry that would land outside the target.
    std::string zip = ReadFile(Native(Package(root, {{"theme.json", "{}"}, {"XX/x", "evil"}})));
    ReplaceBytes(zip, "XX/x", "../x");
    WriteFile(Native(root / "package.zip"), zip);
    Asker asker;
    for (const std::string& file : {root / "package.zip", root / "missing.zip"}) {
        const UnPackOutcome outcome = UnPackPackage(root / "dest", file, "", "", false, asker.question(), kAmpleSpace);
        EXPECT_EQ(outcome.result, "false");
        EXPECT_TRUE(outcome.failed);
    }
    // Neither the broken package nor the missing one leaves anything behind: the folder holds only
    // the package itself, with no target or scratch folder.
    EXPECT_EQ(ReadTree(root.path()), (Tree{{"package.zip", zip}}));
}

TEST(KZip, LinkedFoldersAreNotPacked) {
    TempFolder root;
    WriteTree(root / "Themes/Sea", {{"theme.json", "{}"}});
    WriteTree(root / "elsewhere", {{"secret.txt", "x"}});
    std::error_code ec;
    std::filesystem::create_directory_symlink(Native(root / "elsewhere"), Native(root / "Themes/Sea/link"), ec);
    // The second link points back up to Themes, so following it would make the walk loop. Where
    // links cannot be made, the test is skipped.
    std::filesystem::create_directory_symlink(Native(root / "Themes"), Native(root / "Themes/Sea/loop"), ec);
    if (ec)
        GTEST_SKIP() << "no folder links here: " << ec.message();
    const std::string package = CommonPack(root / "Themes/Sea", root / "Themes", root / "out", "Sea", ".zip",
                                           nullptr, "");
    EXPECT_EQ(PackageContent(package), (Tree{{"theme.json", "{}"}}));
}

TEST(KZip, PackagesWithBackslashNamesUnpackIntoTheirFolders) {
    TempFolder root;
    // Names are packed with X and then patched to backslashes. Each swap keeps the byte length, so
    // sizes and offsets inside the zip stay right.
    const std::string zip = Package(root, {{"imgXa.png", "png"}, {"imgXsetXb.png", "b"}, {"theme.json", "{}"}});
    std::string bytes = ReadFile(Native(zip));
    ReplaceBytes(bytes, "imgX", "img\\");
    ReplaceBytes(bytes, "setX", "set\\");
    WriteFile(Native(zip), bytes);
    Asker asker;
    const UnPackOutcome outcome = UnPackPackage(root / "dest", zip, "b.png", "", true, asker.question(), kAmpleSpace);
    EXPECT_FALSE(outcome.failed);
    // Backslashes are taken as folder separators: the probed b.png lands in img/set, and the img
    // and img/set folders are created.
    EXPECT_EQ(outcome.result, root / "dest/img/set/b.png");
    EXPECT_EQ(ReadTree(root / "dest"), (Tree{{"img/", ""},
                                             {"img/a.png", "png"},
                                             {"img/set/", ""},
                                             {"img/set/b.png", "b"},
                                             {"theme.json", "{}"}}));
}

TEST(KZip, APackageLargerThanTheFreeSpaceLeavesTheTargetAsItWas) {
    TempFolder root;
    const std::string content = MixedBytes(5000, 3);
    const std::string zip = Package(root, {{"theme.json", "{}"}, {"img/a.bin", content}});
    // The needed space is the unpacked size of both entries: 5000 bytes plus the 2 of "{}".
    const std::uint64_t needed = content.size() + 2;
    const Tree before{{"theme.json", "old"}, {"keep.txt", "mine"}};
    WriteTree(root / "dest", before);
    Asker asker;
    // One byte short of the needed space is refused.
    const UnPackOutcome refused = UnPackPackage(root / "dest", zip, "", "", false, asker.question(), needed - 1);
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.result, "false");
    EXPECT_EQ(ReadTree(root / "dest"), before);
    // The dest folder entry, its two files and package.zip make four entries, which is
    // before.size() + 2.
    EXPECT_EQ(ReadTree(root.path()).size(), before.size() + 2) << "no scratch folder left behind";

    // Exactly enough space is accepted, and files that are not in the package, such as keep.txt,
    // stay.
    EXPECT_FALSE(UnPackPackage(root / "dest", zip, "", "", false, asker.question(), needed).failed);
    EXPECT_EQ(FilesOnly(ReadTree(root / "dest")),
              (Tree{{"theme.json", "{}"}, {"keep.txt", "mine"}, {"img/a.bin", content}}));
}

// Entries are compressed on several threads but written in list order: the package is the same
// byte for byte whatever the number of workers and however they were scheduled. The large files
// span many blocks, one of them ends on a block's edge, and their content turns from noise to text
// halfway.
TEST(KZip, PackingOnSeveralWorkersGivesTheSameValidPackage) {
    TempFolder root;
    const Tree theme = SampleTree(300, 1u << 20);
    WriteTree(root / "theme", theme);
    const std::vector<std::string> list{root / "theme"};
    // Every run gets the same fixed time stamp, so packages made at different moments can compare
    // equal byte for byte.
    const ZipArchive::DosTime stamp = ZipArchive::MakeDosTime(2024, 5, 6, 7, 8, 10);
    std::vector<std::string> packages;
    // Eight workers run twice, so two schedulings at the same count are compared as well.
    for (unsigned workers : {1u, 2u, 8u, 8u}) {
        const std::string zip = root / ("p" + std::to_string(packages.size()) + ".zip");
        ASSERT_TRUE(ZipFiles(zip, &list, root / "theme", Compression::Deflate, {workers, stamp})) << workers;
        packages.push_back(ReadFile(Native(zip)));
        EXPECT_EQ(packages.back(), packages.front()) << workers << " workers";
    }
    EXPECT_EQ(PackageContent(root / "p3.zip"), theme);
    // No p3.zip.tmp may remain once packing succeeds.
    EXPECT_FALSE(std::filesystem::exists(Native(root / "p3.zip.tmp")));
    if (RunShell("command -v unzip >/dev/null 2>&1") == 0) {
        // An unzip program, when present, must also accept the package.
        EXPECT_EQ(RunShell("unzip -tq '" + (root / "p3.zip") + "' >/dev/null"), 0);
    }
}

// A large file is compressed in blocks on several workers, each continuing from the content before
// it; joined they are one Deflate stream that other zip programs and our reader accept, and the
// package is the same whatever the number of workers.
TEST(KZip, LargeFilesPackedInBlocksReadBackWhole) {
    TempFolder root;
    std::string large;
    // Every third chunk is 300000 bytes of MixedBytes; the others are runs of one character from
    // "xyz ", 200000 + i bytes long. Chunks are added until the file reaches 7 << 19 = 3670016
    // bytes.
    for (std::uint32_t i = 0; large.size() < (7u << 19); ++i)
        large += i % 3 == 0 ? MixedBytes(300000, i) : std::string(200000 + i, "xyz "[i % 4]);
    const Tree theme{{"video.bin", large}, {"theme.json", "{}"}, {"empty.bin", ""}};
    WriteTree(root / "theme", theme);
    const std::vector<std::string> list{root / "theme"};
    for (Compression compression : {Compression::Deflate, Compression::Stored}) {
        std::vector<std::string> packages;
        for (unsigned workers : {1u, 2u, 8u}) {
            const std::string zip = root / ("p" + std::to_string(workers) + ".zip");
            // Each worker count writes its own package, which is read back with the zip reader
            // and, when an unzip program is present, tested by it too.
            ASSERT_TRUE(ZipFiles(zip, &list, root / "theme", compression, {workers, {}})) << workers;
            packages.push_back(ReadFile(Native(zip)));
            const std::optional<ZipArchive::Reader> reader = ZipArchive::Reader::Open(packages.back());
            ASSERT_TRUE(reader);
            Tree read;
            for (const ZipArchive::Entry& e : reader->entries())
                read[e.name] = reader->read(e).value_or("<damaged>");
            EXPECT_EQ(Differences(read, theme), std::vector<std::string>{}) << workers;
            if (RunShell("command -v unzip >/dev/null 2>&1") == 0) {
                EXPECT_EQ(RunShell("unzip -tq '" + zip + "' >/dev/null"), 0) << workers;
            }
        }
        EXPECT_EQ(packages[1], packages[0]);
        EXPECT_EQ(packages[2], packages[0]);
        if (compression == Compression::Deflate) {
            // Deflate must bring the package under half the file's size, which the runs of one
            // character make possible.
            EXPECT_LT(packages.front().size(), large.size() / 2)
                << "the text between the noise is compressed";
        }
    }
}

// Each block of a large file starts from the content before it, so what repeats across blocks is
// compressed as well as in one stream: a piece of random letters repeated through a file of many
// blocks costs about one piece, not one for every block.
TEST(KZip, BlocksOfALargeFileContinueFromTheContentBeforeThem) {
    TempFolder root;
    std::mt19937 random(7);
    std::string piece(24000, ' ');
    // Each letter is one of 16 starting at 'a', so it carries four bits of randomness and the
    // piece alone compresses to about 12000 bytes.
    for (char& c : piece)
        c = static_cast<char>('a' + random() % 16);
    std::string repeated;
    // 132 pieces make 3168000 bytes, the first length at or above 3 << 20.
    while (repeated.size() < (3u << 20))
        repeated += piece;
    WriteTree(root / "theme", {{"script.txt", repeated}});
    const std::vector<std::string> list{root / "theme"};
    const std::string zip = root / "p.zip";
    ASSERT_TRUE(ZipFiles(zip, &list, root / "theme", Compression::Deflate, {8, {}}));
    const std::optional<ZipArchive::Reader> reader = ZipArchive::Reader::Open(ReadFile(Native(zip)));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->entries().size(), 1u);
    // The entry must read back whole. The size bound below works out to 24000 + 31680 = 55680
    // bytes for 3168000 bytes of content.
    EXPECT_EQ(reader->read(reader->entries()[0]), repeated);
    // A piece alone compresses to half its size (16 letters); carried from block to block the
    // repeats cost a few bytes per match.
    EXPECT_LT(reader->entries()[0].compressedSize, piece.size() + repeated.size() / 100);
}
