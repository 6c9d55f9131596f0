// The scene-wide label store, as data sources use it through their owner: keys "source.label"
// without regard to case, clearing by prefix, and the label file of one source.
#include "scene/host/SceneContainer.h"

#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// labels is the container seen through IKDataSourceIntf, the interface data sources use. The
// TempFolder gives each test its own directory for label files.
struct SceneLabelsTest : ::testing::Test {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    UKIntf::IKDataSourceIntf& labels = container;
    TempFolder folder;
};

TEST_F(SceneLabelsTest, KeysIgnoreCaseAndAbsentOnesReadEmpty) {
    labels.SetLabel("Clock.Time", "12:00");
    EXPECT_EQ(labels.GetLabel("clock.time"), "12:00");
    EXPECT_EQ(labels.GetLabel("CLOCK.TIME"), "12:00");
    labels.SetLabel("CLOCK.time", "12:01");
    EXPECT_EQ(labels.GetLabel("Clock.Time"), "12:01");
    // Three spellings of the same key leave one entry, so keys are stored ignoring case.
    EXPECT_EQ(container.labels().size(), 1u);
    EXPECT_EQ(labels.GetLabel("clock.date"), "");
    labels.SetLabel("clock.date", "");
    EXPECT_EQ(labels.GetLabel("clock.date"), "");
}

TEST_F(SceneLabelsTest, ClearingAPrefixRemovesOnlyThatSourcesLabels) {
    labels.SetLabel("clock.time", "12:00");
    labels.SetLabel("Clock.Date", "Monday");
    labels.SetLabel("clock2.time", "13:00");
    labels.SetLabel("weather.temp", "21");
    // The prefix "CLOCK." matches "clock.time" and "Clock.Date" ignoring case. It does not match
    // "clock2.time", because the dot is part of the prefix. An empty prefix clears every label.
    labels.ClearLabels("CLOCK.");
    EXPECT_EQ(labels.GetLabel("clock.time"), "");
    EXPECT_EQ(labels.GetLabel("clock.date"), "");
    EXPECT_EQ(labels.GetLabel("clock2.time"), "13:00");
    EXPECT_EQ(labels.GetLabel("weather.temp"), "21");
    labels.ClearLabels("");
    EXPECT_EQ(container.labels().size(), 0u);
}

TEST_F(SceneLabelsTest, ASourcesLabelsSurviveTheirFileWhateverTheyHold) {
    const std::string file = folder / "clock.~tmp";
    const std::string awkward[] = {"line one\r\nline two", "C:\\new\\table", "a=b=c", "天气 晴", " padded ", "\\n"};
    for (std::size_t i = 0; i < std::size(awkward); ++i)
        labels.SetLabel("clock.v" + std::to_string(i), awkward[i]);
    labels.SetLabel("weather.temp", "21");
    labels.SaveLabels("clock.", file);

    const std::optional<std::string> text = FileIO::ReadBytes(file);
    ASSERT_TRUE(text);
    // The file starts with a UTF-8 byte-order mark and writes one line per label as the name
    // without its prefix, "=", then the value. Lines end with CRLF. Inside a value, a carriage
    // return becomes \r, a line feed becomes \n, and a backslash is doubled: C:\new\table is
    // written as C:\\new\\table.
    EXPECT_TRUE(text->starts_with("\xEF\xBB\xBF" "v0=line one\\r\\nline two\r\nv1=C:\\\\new\\\\table\r\n")) << *text;
    EXPECT_EQ(text->find("weather"), std::string::npos) << "only the prefix's labels are written";

    labels.ClearLabels("");
    labels.SetLabel("clock.stale", "gone after loading");
    labels.SetLabel("weather.temp", "22");
    // Loading replaces every label under the prefix, matched ignoring case. "clock.stale" is
    // removed, while "weather.temp" stays.
    labels.InitLabels("Clock.", file);
    for (std::size_t i = 0; i < std::size(awkward); ++i)
        EXPECT_EQ(labels.GetLabel("clock.v" + std::to_string(i)), awkward[i]) << i;
    EXPECT_EQ(labels.GetLabel("clock.stale"), "");
    EXPECT_EQ(labels.GetLabel("weather.temp"), "22");
}

TEST_F(SceneLabelsTest, AFileWrittenElsewhereIsReadLineByLine) {
    // No byte-order mark, LF line ends, lines without "=" and an empty name.
    const std::string file = folder / "weather.~tmp";
    // Lines are split at the first "=", so "City=Oslo=Norway" gives "Oslo=Norway". Lines with no
    // "=" and empty lines are skipped. "=orphan" stores under the bare prefix. Values are kept
    // untrimmed, and the unknown escape \q is left as written.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(file, "Temp=21\nno separator here\n=orphan\nCity=Oslo=Norway\n\nWind= 4 \\q"));
    labels.InitLabels("weather.", file);
    EXPECT_EQ(labels.GetLabel("weather.temp"), "21");
    EXPECT_EQ(labels.GetLabel("weather.city"), "Oslo=Norway");
    EXPECT_EQ(labels.GetLabel("weather.wind"), " 4 \\q");
    EXPECT_EQ(labels.GetLabel("weather."), "orphan");
    // Four labels result: temp, city, wind and the bare "weather.".
    EXPECT_EQ(container.labels().size(), 4u);
}

TEST_F(SceneLabelsTest, AMissingFileOrARelativeNameChangesNothing) {
    labels.SetLabel("clock.time", "12:00");
    labels.InitLabels("clock.", folder / "missing.~tmp");
    EXPECT_EQ(labels.GetLabel("clock.time"), "12:00");

    // A relative name would land in whatever folder the program was started in.
    labels.SaveLabels("clock.", "clock-relative.~tmp");
    // SaveLabels writes nothing for a relative path. Below, InitLabels with a relative or empty
    // path leaves the labels unchanged.
    EXPECT_FALSE(FileIO::FileExists("clock-relative.~tmp"));
    labels.InitLabels("clock.", "clock-relative.~tmp");
    labels.InitLabels("clock.", "");
    EXPECT_EQ(labels.GetLabel("clock.time"), "12:00");
}

TEST_F(SceneLabelsTest, SavingNoLabelsWritesAnEmptyFileThatLoadsAsNone) {
    const std::string file = folder / "empty.~tmp";
    labels.SetLabel("other.x", "1");
    // No "clock." label exists, yet a file is still written. Loading it then clears "clock.time"
    // and keeps "other.x".
    labels.SaveLabels("clock.", file);
    labels.SetLabel("clock.time", "12:00");
    labels.InitLabels("clock.", file);
    EXPECT_EQ(labels.GetLabel("clock.time"), "");
    EXPECT_EQ(labels.GetLabel("other.x"), "1");
}

} // namespace
