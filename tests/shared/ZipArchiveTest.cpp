#include "shared/ZipArchive.h"

#include "tests/shared/TempFolder.h"
#include "tests/shared/ZipTestFiles.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

using namespace ZipArchive;
using namespace ZipTestFiles;

namespace {

std::string Archive(const std::vector<std::pair<std::string, std::string>>& files,
                    Method method = Method::Deflate) {
    Writer writer;
    for (const auto& [name, content] : files)
        EXPECT_TRUE(writer.addFile(name, content, method)) << name;
    return *writer.finish();
}

Tree ReadAll(const Reader& reader) {
    Tree tree;
    for (const Entry& e : reader.entries())
        tree[e.name] = reader.read(e).value_or("<damaged>");
    return tree;
}

// Free space that never limits a test.
constexpr std::uint64_t kAmpleSpace = std::uint64_t{1} << 40;

int RunShell(const std::string& command) {
    return std::system(command.c_str());
}

// The system's own zip and unzip programs, when this machine has them and a POSIX shell to run
// them (not under Wine).
bool HasTool(std::string_view name) {
    return RunShell("command -v " + std::string(name) + " >/dev/null 2>&1") == 0;
}

} // namespace

TEST(ZipArchive, EntryNamesMustStayInsideTheTarget) {
    // Windows holds 255 UTF-16 units in a segment and 32,767 in a path; a character beyond
    // U+FFFF takes two.
    const std::string smile = "\xF0\x9F\x98\x80";
    std::string smiles127;
    for (int i = 0; i < 127; ++i)
        smiles127 += smile;
    const std::string smiles128 = smiles127 + smile;
    const std::string longest = DeepName("", 16383, "f"); // 32,767 characters
    const struct {
        std::string name;
        bool safe;
    } cases[] = {
        {std::string(255, 'n'), true},
        {std::string(256, 'n'), false},
        {"a/" + std::string(256, 'n') + "/b", false},
        {smiles127 + "x", true},
        {smiles128, false},
        {longest, true},
        {longest + "/", true},
        {longest + "g", false},
        {"theme.json", true},
        {"img/a.png", true},
        {"img/", true},
        {".hidden/a..b", true},
        {"\xD1\x82\xD0\xB5\xD0\xBC\xD0\xB0/\xE5\x90\x8D.txt", true},
        {"", false},
        {"/", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"./a", false},
        {"/abs", false},
        {"C:\\x", false},
        {"C:x", false},
        {"a\\..\\..\\x", false},
        {"a//b", false},
        {"a/b:stream", false},
        {"con", false},
        {"img/AUX.png", false},
        {"lpt1.txt", false},
        {"a./b", false},
        {"a /b", false},
        {"a\tb", false},
        {"what?.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeEntryName(c.name), c.safe) << c.name;
}

// Names are judged by where they lead, not by how they are spelled.
TEST(ZipArchive, NamesAreNormalisedBeforeTheyAreJudged) {
    const struct {
        std::string_view name;
        std::optional<std::string> normal;
    } cases[] = {
        {"img\\a.png", "img/a.png"},
        {"img\\sub\\", "img/sub/"},
        {"img/sub\\b.txt", "img/sub/b.txt"},
        {"./a", "a"},
        {"a//b", "a/b"},
        {"a/./b", "a/b"},
        {"a/../b", "b"},
        {"a\\b\\..\\c/", "a/c/"},
        {"..\\x", std::nullopt},
        {"a\\..\\..\\x", std::nullopt},
        {"a/b/../../../x", std::nullopt},
        {"C:\\x", std::nullopt},
        {"C:x", std::nullopt},
        {"C:/../x", std::nullopt},
        {"\\\\server\\share\\x", std::nullopt},
        {"\\x", std::nullopt},
        {"/x", std::nullopt},
        {"a/..", std::nullopt},
        {"a/.", std::nullopt},
        {"./", std::nullopt},
        {"", std::nullopt},
        {"img\\con.png", std::nullopt},
        {"a\\b?", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalEntryName(c.name), c.normal) << c.name;
        if (c.normal) {
            EXPECT_TRUE(IsSafeEntryName(*c.normal)) << c.name;
        }
    }
}

TEST(ZipArchive, WriterAndReaderRoundTripBothMethods) {
    for (Method method : {Method::Deflate, Method::Stored}) {
        const std::string big = MixedBytes(300000, 5);
        Writer writer;
        ASSERT_TRUE(writer.addFile("a.txt", "hello", method));
        ASSERT_TRUE(writer.addFile("empty", "", method));
        ASSERT_TRUE(writer.addFile("img/big.bin", big, method));
        ASSERT_TRUE(writer.addFolder("img/sub"));
        const std::optional<Reader> reader = Reader::Open(*writer.finish());
        ASSERT_TRUE(reader);
        EXPECT_EQ(ReadAll(*reader),
                  (Tree{{"a.txt", "hello"}, {"empty", ""}, {"img/big.bin", big}, {"img/sub/", ""}}));
        EXPECT_TRUE(reader->entries().back().isFolder);
    }
}

// Content that is already compressed goes into stored blocks and the rest is compressed, inside
// one Deflate stream that switches between the two many times.
TEST(ZipArchive, MixedMediaAndTextDeflateInOneStream) {
    std::string mixed;
    for (std::uint32_t i = 0; i < 9; ++i)
        mixed += i % 3 == 0 ? std::string(50000 + i, "abc "[i % 4]) : MixedBytes(2 * 70001, i).substr(0, 70001);
    const std::string noise = MixedBytes(2 * 100000, 7).substr(0, 100000); // the random half
    const std::optional<Reader> reader = Reader::Open(Archive({{"mixed.bin", mixed}, {"noise.bin", noise}}));
    ASSERT_TRUE(reader);
    EXPECT_EQ(ReadAll(*reader), (Tree{{"mixed.bin", mixed}, {"noise.bin", noise}}));
    EXPECT_LT(reader->entries().at(0).compressedSize, 6 * 70001 + 1000) << "the text is compressed";
    EXPECT_LT(reader->entries().at(1).compressedSize, noise.size() + 100) << "noise is stored, not inflated";
}

TEST(ZipArchive, WriterRefusesUnsafeAndRepeatedNames) {
    Writer writer;
    EXPECT_TRUE(writer.addFile("Theme.json", "1", Method::Deflate));
    EXPECT_FALSE(writer.addFile("theme.JSON", "2", Method::Deflate));
    EXPECT_FALSE(writer.addFile("../x", "3", Method::Deflate));
    EXPECT_FALSE(writer.addFile("C:\\x", "4", Method::Stored));
    EXPECT_FALSE(writer.addFile("folder/", "5", Method::Stored));
    EXPECT_FALSE(writer.addFile(std::string(0x10000, 'n'), "6", Method::Stored)); // too long for its field
    const std::optional<Reader> reader = Reader::Open(*writer.finish());
    ASSERT_TRUE(reader);
    EXPECT_EQ(ReadAll(*reader), (Tree{{"Theme.json", "1"}}));
}

TEST(ZipArchive, NamesWithoutTheUtf8FlagAreCodePage437) {
    std::string zip = Archive({{"x_.txt", "data"}});
    ReplaceBytes(zip, "x_.txt", "\x81\xE1.txt"); // ü, ß in code page 437
    Put16(zip, 6, 0);                            // local flags
    Put16(zip, CentralHeader(zip) + 8, 0);       // central flags
    const std::optional<Reader> reader = Reader::Open(zip);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->entries().at(0).name, "\xC3\xBC\xC3\x9F.txt");
}

// Each archive is sound except for one hostile or damaged detail; none may write anything.
TEST(ZipArchive, HostileArchivesAreRefusedWhole) {
    const std::string good =
        Archive({{"a.txt", "hello"}, {"b.txt", "world"}, {"XX/x", "evil"}}, Method::Stored);
    const auto patched = [&](auto patch) {
        std::string zip = good;
        patch(zip);
        return zip;
    };
    // Names the writer would refuse, put in after it wrote a stored archive.
    const auto renamed = [](const std::vector<std::pair<std::string, std::string>>& files,
                            std::string_view from, std::string_view to) {
        std::string zip = Archive(files, Method::Stored);
        ReplaceBytes(zip, from, to);
        return zip;
    };
    // A deflated entry whose headers both give this size of file.
    const auto deflatedClaiming = [](std::uint32_t size) {
        std::string zip = Archive({{"a.txt", "hello hello hello"}});
        Put32(zip, 22, size);
        Put32(zip, CentralHeader(zip) + 24, size);
        return zip;
    };
    const struct {
        std::string_view what;
        std::string zip;
    } cases[] = {
        {"parent", patched([](std::string& z) { ReplaceBytes(z, "XX/x", "../x"); })},
        {"absolute", patched([](std::string& z) { ReplaceBytes(z, "XX/x", "/abs"); })},
        {"drive root", patched([](std::string& z) { ReplaceBytes(z, "XX/x", "C:\\x"); })},
        {"drive relative", patched([](std::string& z) { ReplaceBytes(z, "XX/x", "C:xx"); })},
        {"backslash parent", patched([](std::string& z) { ReplaceBytes(z, "XX/x", "..\\x"); })},
        {"backslash root", patched([](std::string& z) { ReplaceBytes(z, "XX/x", "\\abs"); })},
        {"share", patched([](std::string& z) { ReplaceBytes(z, "b.txt", "\\\\s\\x"); })},
        {"backslash name climbing out",
         renamed({{"a.txt", "a"}, {"aXXXXXXXb", "b"}}, "aXXXXXXXb", "a\\..\\..\\b")},
        {"same name spelled with a backslash", renamed({{"d/a", "1"}, {"dXa", "2"}}, "dXa", "d\\a")},
        {"duplicate", patched([](std::string& z) { ReplaceBytes(z, "b.txt", "a.txt"); })},
        {"duplicate by case", patched([](std::string& z) { ReplaceBytes(z, "b.txt", "A.TXT"); })},
        {"file where a folder is needed", renamed({{"q7", "1"}, {"XX/x", "2"}}, "q7", "XX")},
        {"file after a folder it would be", renamed({{"XX/x", "2"}, {"q7", "1"}}, "q7", "xx")},
        {"deflate runs past its size", deflatedClaiming(5)},
        {"deflate ends short of its size", deflatedClaiming(18)},
        {"truncated data", good.substr(0, 40)},
        {"truncated directory", good.substr(0, good.size() - 30)},
        {"no end record", good.substr(0, good.size() - 22)},
        {"crc mismatch", patched([](std::string& z) { ReplaceBytes(z, "world", "w0rld"); })},
        {"central size disagrees", patched([](std::string& z) { Put32(z, CentralHeader(z) + 24, 6); })},
        {"local size disagrees", patched([](std::string& z) { Put32(z, 22, 4); })},
        {"local header moved", patched([](std::string& z) { Put32(z, CentralHeader(z, 1) + 42, 1); })},
        {"unknown method", patched([](std::string& z) { Put16(z, CentralHeader(z) + 10, 14); })},
        {"encrypted", patched([](std::string& z) { Put16(z, CentralHeader(z) + 8, 0x0801); })},
        {"not a zip", std::string(200, 'x')},
    };
    for (const auto& c : cases) {
        TempFolder root;
        const std::optional<Reader> reader = Reader::Open(c.zip);
        const bool extracted = reader && ExtractAll(*reader, root / "dest", kAmpleSpace);
        EXPECT_FALSE(extracted) << c.what;
        EXPECT_TRUE(ReadTree(root.path()).empty()) << c.what;
    }
}

// A plain bitmap compresses far better than 200:1; only the absolute cap and the free space of
// the target limit what an archive may expand to.
TEST(ZipArchive, DenseEntriesUnpackWithinTheCapAndTheFreeSpace) {
    std::string bitmap(2u << 20, '\0');
    for (std::size_t i = 0; i < bitmap.size(); ++i)
        bitmap[i] = "\x20\x40\x80\xFF"[i % 4];
    const std::optional<Reader> reader = Reader::Open(Archive({{"img/back.bmp", bitmap}}));
    ASSERT_TRUE(reader);
    ASSERT_GT(bitmap.size(), 200u * reader->entries().at(0).compressedSize) << "denser than 200:1";
    EXPECT_EQ(reader->totalSize(), bitmap.size());

    TempFolder root;
    EXPECT_FALSE(ExtractAll(*reader, root / "full", bitmap.size() - 1)) << "one byte too few free";
    EXPECT_TRUE(ReadTree(root.path()).empty());
    ASSERT_TRUE(ExtractAll(*reader, root / "dest", bitmap.size()));
    EXPECT_EQ(ReadTree(root / "dest"), (Tree{{"img/", ""}, {"img/back.bmp", bitmap}}));

    const std::string two = Archive({{"a", MixedBytes(3000, 1)}, {"b", MixedBytes(3000, 2)}});
    EXPECT_TRUE(Reader::Open(two, Limits{6000}));
    EXPECT_FALSE(Reader::Open(two, Limits{5999})) << "absolute cap on the total";
    EXPECT_GE(Limits{}.maxTotalSize, std::uint64_t{4} << 30) << "room for the largest plain archive";
}

// The declared size is a promise: an entry that inflates to more is stopped at that size, one
// that inflates to less fails, and neither reaches the target.
TEST(ZipArchive, EntriesMustInflateToExactlyTheirDeclaredSize) {
    const std::string content(1u << 20, 'z');
    for (std::uint32_t declared : {1000u, (1u << 20) + 1}) {
        std::string zip = Archive({{"a.bin", content}});
        Put32(zip, 22, declared);
        Put32(zip, CentralHeader(zip) + 24, declared);
        const std::optional<Reader> reader = Reader::Open(zip);
        ASSERT_TRUE(reader) << declared;
        std::uint64_t received = 0;
        EXPECT_FALSE(reader->readInto(reader->entries().at(0), [&](std::string_view piece) {
            received += piece.size();
            return true;
        })) << declared;
        EXPECT_LE(received, declared) << "nothing beyond the declared size is handed on";
        EXPECT_FALSE(reader->read(reader->entries().at(0))) << declared;
        TempFolder root;
        EXPECT_FALSE(ExtractAll(*reader, root / "dest", kAmpleSpace)) << declared;
        EXPECT_TRUE(ReadTree(root.path()).empty()) << declared;
    }
}

// Windows tools write "\" between folders.
TEST(ZipArchive, BackslashNamesUnpackIntoTheirFolders) {
    std::string zip = Archive({{"imgXa.png", "png"}, {"imgXsubXb.txt", "b"}, {"theme.json", "{}"}});
    ReplaceBytes(zip, "imgX", "img\\");
    ReplaceBytes(zip, "subX", "sub\\");
    const std::optional<Reader> reader = Reader::Open(zip);
    ASSERT_TRUE(reader);
    TempFolder root;
    ASSERT_TRUE(ExtractAll(*reader, root / "dest", kAmpleSpace));
    EXPECT_EQ(FilesOnly(ReadTree(root / "dest")),
              (Tree{{"img/a.png", "png"}, {"img/sub/b.txt", "b"}, {"theme.json", "{}"}}));
}

TEST(ZipArchive, ExtractingMergesIntoAnExistingFolder) {
    TempFolder root;
    WriteTree(root / "dest", {{"keep.txt", "mine"}, {"a.txt", "old"}});
    const std::optional<Reader> reader = Reader::Open(Archive({{"a.txt", "new"}, {"sub/b.txt", "b"}}));
    ASSERT_TRUE(reader);
    ASSERT_TRUE(ExtractAll(*reader, root / "dest", kAmpleSpace));
    EXPECT_EQ(ReadTree(root.path()), (Tree{{"dest/", ""},
                                           {"dest/a.txt", "new"},
                                           {"dest/keep.txt", "mine"},
                                           {"dest/sub/", ""},
                                           {"dest/sub/b.txt", "b"}}));
}

// Unpacked files are as old as the archive says, not as old as the unpacking.
TEST(ZipArchive, UnpackedFilesKeepTheirEntrysTime) {
    Writer writer(MakeDosTime(2021, 6, 15, 8, 30, 20));
    ASSERT_TRUE(writer.addFile("theme.json", "{}", Method::Deflate));
    ASSERT_TRUE(writer.addFile("img/a.png", "png", Method::Stored));
    const std::optional<Reader> reader = Reader::Open(*writer.finish());
    ASSERT_TRUE(reader);
    TempFolder root;
    ASSERT_TRUE(ExtractAll(*reader, root / "dest", kAmpleSpace));
    for (const char* name : {"dest/theme.json", "dest/img/a.png"}) {
        const std::string path = root / name;
        const auto written = std::filesystem::last_write_time(std::filesystem::path(std::u8string(path.begin(), path.end())));
        const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
        const std::tm local = *std::localtime(&seconds);
        EXPECT_EQ((std::vector<int>{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                    local.tm_sec}),
                  (std::vector<int>{2021, 6, 15, 8, 30, 20}))
            << name;
    }
}

TEST(ZipArchive, AFileInTheWayOfAFolderFailsBeforeWriting) {
    TempFolder root;
    WriteTree(root / "dest", {{"sub", "a file"}});
    const std::optional<Reader> reader = Reader::Open(Archive({{"a.txt", "a"}, {"sub/b.txt", "b"}}));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(ExtractAll(*reader, root / "dest", kAmpleSpace));
    EXPECT_EQ(ReadTree(root.path()), (Tree{{"dest/", ""}, {"dest/sub", "a file"}}));
}

TEST(ZipArchive, OurArchiveUnpacksWithUnzip) {
    if (!HasTool("unzip"))
        GTEST_SKIP() << "no unzip here";
    TempFolder root;
    const Tree tree = SampleTree(400, 3u << 20);
    Writer writer;
    for (const auto& [name, content] : tree)
        ASSERT_TRUE(writer.addFile(name, content, name.ends_with(".dat") ? Method::Stored : Method::Deflate));
    WriteFile(Native(root / "p.zip"), *writer.finish());
    ASSERT_EQ(RunShell("LC_ALL=C.UTF-8 unzip -q '" + (root / "p.zip") + "' -d '" + (root / "out") + "'"), 0);
    EXPECT_EQ(Differences(FilesOnly(ReadTree(root / "out")), tree), std::vector<std::string>{});
}

TEST(ZipArchive, ArchivesOfZipUnpackWithOurReader) {
    if (!HasTool("zip"))
        GTEST_SKIP() << "no zip here";
    for (std::string_view level : {"-6", "-0"}) {
        TempFolder root;
        const Tree tree = SampleTree(200, 2u << 20);
        WriteTree(root / "in", tree);
        ASSERT_EQ(RunShell("cd '" + (root / "in") + "' && LC_ALL=C.UTF-8 zip -q -r " + std::string(level) +
                           " ../p.zip ."),
                  0);
        const std::optional<Reader> reader = Reader::Open(ReadFile(Native(root / "p.zip")));
        ASSERT_TRUE(reader) << level;
        ASSERT_TRUE(ExtractAll(*reader, root / "out", kAmpleSpace));
        EXPECT_EQ(Differences(ReadTree(root / "out"), ReadTree(root / "in")), std::vector<std::string>{})
            << level;
    }
}
