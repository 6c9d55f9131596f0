// Damaged archives must be refused or read safely, never crash or read out of bounds (the native
// build runs this under AddressSanitizer and UndefinedBehaviorSanitizer).
#include "shared/ZipArchive.h"
#include "tests/shared/ZipTestFiles.h"

#include <gtest/gtest.h>
#include <random>

using namespace ZipArchive;

namespace {

// Builds a sound archive with a text file, 700 mixed bytes, an empty folder and an empty file with
// a non-ASCII UTF-8 name; finish() is dereferenced because this input is expected to succeed.
std::string Seed(Method method) {
    Writer writer;
    writer.addFile("theme.json", R"({"name":"fuzz","frames":[1,2,3]})", method);
    writer.addFile("img/a.bin", ZipTestFiles::MixedBytes(700, 7), method);
    writer.addFolder("img/empty");
    writer.addFile("\xE5\x90\x8D.txt", "", method);
    return *writer.finish();
}

void Mutate(std::string& zip, std::mt19937& random) {
    // Returns an offset below the size, or 0 when the archive is empty, so no case divides by
    // zero.
    const auto at = [&] { return zip.empty() ? 0 : random() % zip.size(); };
    switch (random() % 6) {
    case 0: // one random byte
        if (!zip.empty())
            zip[at()] = static_cast<char>(random());
        break;
    case 1: // one flipped bit
        if (!zip.empty())
            zip[at()] ^= static_cast<char>(1 << (random() % 8));
        break;
    case 2: // cut short
        zip.resize(at());
        break;
    case 3: // a 32-bit field set to an extreme
        if (zip.size() >= 4)
            ZipTestFiles::Put32(zip, at() % (zip.size() - 3), random() % 2 ? 0xFFFFFFFFu : random() % 64);
        break;
    case 4: // bytes inserted
        zip.insert(at(), std::string(1 + random() % 8, static_cast<char>(random())));
        break;
    default: // bytes removed
        if (!zip.empty()) {
            const std::size_t from = at();
            zip.erase(from, 1 + random() % 8);
        }
        break;
    }
}

} // namespace

TEST(ZipFuzz, MutatedArchivesAreRefusedOrReadSafely) {
    // A fixed seed makes every run apply the same mutations, so a failure reproduces.
    std::mt19937 random(20240611);
    const std::string seeds[] = {Seed(Method::Deflate), Seed(Method::Stored)};
    int opened = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string zip = seeds[round % 2];
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            Mutate(zip, random);
        const std::optional<Reader> reader = Reader::Open(zip);
        if (!reader)
            continue;
        ++opened;
        for (const Entry& e : reader->entries()) {
            EXPECT_TRUE(IsSafeEntryName(e.name)) << e.name;
            const std::optional<std::string> content = reader->read(e);
            // A failed read falls back to a string of the declared size and passes; a successful
            // read must return exactly that size.
            EXPECT_EQ(content.value_or(std::string(e.size, '\0')).size(), e.size);
        }
    }
    // Refusing every archive would also pass the loop, so some must still open.
    EXPECT_GT(opened, 0) << "mutations in comments or time stamps should leave some archives readable";
}
