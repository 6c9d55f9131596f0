// The file names and paths a theme gives that stay inside its data folder, and why the others do not.
#include "scene/model/DataPath.h"

#include <gtest/gtest.h>

namespace {

using DataPath::DataPathCheck;

TEST(DataPathTest, OnlyPathsThatStayInsideTheDataFolderAreAccepted) {
    // Each case gives the verdict for the text read as a relative path and read as a bare file
    // name. The two verdicts differ only where a valid path holds a folder, which is HasFolder for
    // a file name.
    struct Case {
        const char* path;
        DataPathCheck asPath;
        DataPathCheck asFileName;
    };
    // Backslash and slash both split folders, and an empty segment from a doubled or trailing
    // separator is Empty. For "pics\\\\logo.png" that verdict wins over HasFolder. A colon
    // anywhere is Drive, which covers "note.txt:hidden". Both "." and ".." segments are
    // ParentStep, but ".. " ends in a space and is a BadCharacter, as a name ending in a dot is.
    // Device names match in any case, with an extension, with a space before it and in any folder.
    const Case cases[] = {
        {"note.txt", DataPathCheck::Accepted, DataPathCheck::Accepted},
        {"pics\\logo.png", DataPathCheck::Accepted, DataPathCheck::HasFolder},
        {"pics/sub/logo 2.png", DataPathCheck::Accepted, DataPathCheck::HasFolder},
        {"console.txt", DataPathCheck::Accepted, DataPathCheck::Accepted},
        {"", DataPathCheck::Empty, DataPathCheck::Empty},
        {"pics\\\\logo.png", DataPathCheck::Empty, DataPathCheck::Empty},
        {"pics\\", DataPathCheck::Empty, DataPathCheck::Empty},
        {"\\Windows\\win.ini", DataPathCheck::Absolute, DataPathCheck::Absolute},
        {"/etc/passwd", DataPathCheck::Absolute, DataPathCheck::Absolute},
        {"\\\\server\\share\\x.png", DataPathCheck::Absolute, DataPathCheck::Absolute},
        {"C:\\x.txt", DataPathCheck::Drive, DataPathCheck::Drive},
        {"C:x.txt", DataPathCheck::Drive, DataPathCheck::Drive},
        {"note.txt:hidden", DataPathCheck::Drive, DataPathCheck::Drive},
        {"..\\..\\x", DataPathCheck::ParentStep, DataPathCheck::ParentStep},
        {"pics/../../x.png", DataPathCheck::ParentStep, DataPathCheck::ParentStep},
        {"./note.txt", DataPathCheck::ParentStep, DataPathCheck::ParentStep},
        {"..", DataPathCheck::ParentStep, DataPathCheck::ParentStep},
        {"a*.txt", DataPathCheck::BadCharacter, DataPathCheck::BadCharacter},
        {"a\tb.txt", DataPathCheck::BadCharacter, DataPathCheck::BadCharacter},
        {"note.", DataPathCheck::BadCharacter, DataPathCheck::BadCharacter},
        {".. ", DataPathCheck::BadCharacter, DataPathCheck::BadCharacter},
        {"CON", DataPathCheck::DeviceName, DataPathCheck::DeviceName},
        {"pics\\nul.png", DataPathCheck::DeviceName, DataPathCheck::DeviceName},
        {"Com1 .txt", DataPathCheck::DeviceName, DataPathCheck::DeviceName},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataPath::CheckDataPath(c.path), c.asPath) << c.path;
        EXPECT_EQ(DataPath::CheckDataFileName(c.path), c.asFileName) << c.path;
    }
}

} // namespace
