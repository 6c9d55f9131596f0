/*
 * Tests FileIO's write, read and existence helpers inside a fresh TempFolder per test. The atomic
 * write creates parent folders, replaces the whole file and leaves no .tmp file, while reading a
 * missing path or a folder yields no value.
 */
#include <gtest/gtest.h>

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

TEST(FileIO, AtomicWriteCreatesFoldersAndReplacesWhole) {
    TempFolder temp;
    const std::string file = temp / "a/b/c.txt";
    // The first contents are longer, so a partial overwrite would leave bytes behind. The second
    // holds a NUL, so its length must come from the string and not a terminator.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "first version, longer"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, std::string("x\0y", 3)));
    EXPECT_EQ(FileIO::ReadBytes(file), std::string("x\0y", 3));
    EXPECT_FALSE(FileIO::FileExists(file + ".tmp"));
    EXPECT_TRUE(FileIO::DirectoryExists(temp / "a/b"));
    EXPECT_FALSE(FileIO::FileExists(temp / "a/b"));
}

TEST(FileIO, MissingAndFolderPathsAreNotFiles) {
    TempFolder temp;
    EXPECT_FALSE(FileIO::ReadBytes(temp / "missing.txt"));
    EXPECT_FALSE(FileIO::ReadBytes(temp.path()));
    EXPECT_FALSE(FileIO::PathExists(""));
    EXPECT_TRUE(FileIO::PathExists(temp.path()));
}

TEST(FileIO, WriteIntoAFolderPathFailsAndKeepsTheFolder) {
    TempFolder temp;
    ASSERT_TRUE(FileIO::CreateDirectoryTree(temp / "d/e"));
    EXPECT_FALSE(FileIO::WriteBytesAtomic(temp / "d", "data"));
    EXPECT_TRUE(FileIO::DirectoryExists(temp / "d/e"));
}

TEST(FileIO, NonAsciiNamesRoundTrip) {
    TempFolder temp;
    const std::string file = temp / "\xE4\xB8\xBB\xE9\xA2\x98/\xC3\xA9t\xC3\xA9.txt";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "ok"));
    EXPECT_EQ(FileIO::ReadBytes(file), "ok");
}
