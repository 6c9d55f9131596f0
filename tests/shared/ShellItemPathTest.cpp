#include "shared/ShellItemPath.h"

#include <gtest/gtest.h>

using ShellItemPath::ResolveTarget;

// ResolveTarget splits a path into a parent folder and an item name. Plain paths split at the last
// delimiter, with any trailing delimiter dropped and a drive root kept as "C:\". A drive on its
// own gets the computer folder as parent. A few exact lower-case names map to fixed folder names,
// "desktop" and differently cased names get an empty parent, and a path marked as not a file still
// splits.
TEST(ShellItemPath, ParentFolderAndItemName) {
    const std::string computer(ShellItemPath::kComputerFolder);
    const struct {
        const char* path;
        bool isFile;
        const char* parent;
        const char* item;
    } cases[] = {
        {"C:\\Users\\ann\\notes.txt", true, "C:\\Users\\ann", "notes.txt"},
        {"C:\\boot.ini", true, "C:\\", "boot.ini"},
        {"C:\\Users\\ann", false, "C:\\Users", "ann"},
        {"C:\\Users\\ann\\", false, "C:\\Users", "ann"},
        {"C:\\Program Files", false, "C:\\", "Program Files"},
        {"D:\\", false, computer.c_str(), "D:\\"},
        {"D:", false, computer.c_str(), "D:"},
        {"C:\\gone\\old.txt", false, "C:\\gone", "old.txt"}, // a file that no longer exists
        {"computer", false, computer.c_str(), "computer"},
        {"RecycleBin", false, "::{645FF040-5081-101B-9F08-00AA002F954E}", "RecycleBin"},
        {"Recycle Bin", false, "::{645FF040-5081-101B-9F08-00AA002F954E}", "Recycle Bin"},
        {"document", false, "::{450D8FBA-AD25-11D0-98A8-0800361B1103}", "document"},
        {"controlpanel", false, "::{21EC2020-3AEA-1069-A2DD-08002B30309D}", "controlpanel"},
        {"control panel", false, "::{21EC2020-3AEA-1069-A2DD-08002B30309D}", "control panel"},
        {"network", false, "::{208D2C60-3AEA-1069-A2D7-08002B30309D}", "network"},
        {"desktop", false, "", "desktop"},
        {"Computer", false, "", "Computer"}, // special names are case-sensitive
    };
    // Each case is checked on both fields, and the failure message shows the input path.
    for (const auto& c : cases) {
        const auto target = ResolveTarget(c.path, c.isFile);
        EXPECT_EQ(target.parent, c.parent) << c.path;
        EXPECT_EQ(target.item, c.item) << c.path;
    }
}
