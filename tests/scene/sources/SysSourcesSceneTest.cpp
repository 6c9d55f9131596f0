// The system sources made by their scene-type names from a scene file, publishing into the host's
// scene-wide label store.
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/scene/sources/SourceRuntime.h"

#include <gtest/gtest.h>

namespace {

// Each child is made by its scene-type name, "cpu" in lowercase among them, and named properties
// such as Letter, Interval, Title, Path and Showcmd are set by name.
constexpr const char* kScene = R"({
  "width": 200, "height": 100,
  "children": [
    { "type": "Drive", "name": "disk", "Letter": "E", "Interval": 2000 },
    { "type": "cpu", "name": "cpu" },
    { "type": "RAM", "name": "ram" },
    { "type": "Battery", "name": "power" },
    { "type": "SysInfo", "name": "pc" },
    { "type": "RecycleBin", "name": "bin" },
    { "type": "Shortcut", "name": "notes", "Title": "Notes", "Path": "NotePad", "Showcmd": 3 }
  ]
})";

TEST(SysSourcesSceneTest, TheSourcesComeByNameAndFillTheScenesLabels) {
    SourceRuntime rt;
    FakeSystem sys{rt.runtime()};
    // Disk E holds 2^40 bytes with half of them, 2^39, as the second figure, which gives Percent
    // 50.
    sys.probes.disks['E'] = {SysProbes::TDriveType::Fixed, "Data", KSystemFigures::DiskFiguresFromBytes(1ull << 40, 1ull << 39)};
    sys.probes.sysInfo.deviceName = "DESK-7";
    sys.probes.recycle = {2, 2048};
    // The container owns the sources the file creates and holds the scene-wide labels they publish
    // into.
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    const SceneFile::LoadResult result = SceneFile::LoadText(container, types, kScene);
    ASSERT_TRUE(result) << result.error;
    // Moves the manual clock on so each source runs its first update.
    rt.advance(20);

    // Labels are read from the container as "sourceName.labelName".
    EXPECT_EQ(container.GetLabel("disk.Label"), "Data");
    EXPECT_EQ(container.GetLabel("disk.Percent"), "50");
    EXPECT_EQ(container.GetLabel("cpu.Count"), "1");
    EXPECT_EQ(container.GetLabel("ram.PhysRamPercent"), "0");
    EXPECT_EQ(container.GetLabel("power.statusText"), "unknown");
    EXPECT_EQ(container.GetLabel("pc.COMPUTER_NAME"), "DESK-7");
    EXPECT_EQ(container.GetLabel("bin.Count"), "2");
    EXPECT_EQ(container.GetLabel("notes.Title"), "Notes");
    EXPECT_EQ(container.GetLabel("notes.ShowCmd"), "3");

    sys.probes.sysInfo.deviceName = "DESK-8";
    rt.advance(1000);
    EXPECT_EQ(container.GetLabel("pc.COMPUTER_NAME"), "DESK-8") << "refreshed every second";
}

} // namespace
