// The instance panel over a real project folder: rows by kind and the panel's height, adding and
// removing properties in the instance and in the asset copy's item.json, the queued removal that
// a panel going away cancels, the preview, and the picture rows with the mask painter and Import.
#include "tests/designer/PropsFixture.h"
#include "designer/props/FmPropImage.h"
#include "designer/props/FmPropNumbers.h"
#include "designer/props/PropCatalogue.h"

#include <gtest/gtest.h>

namespace {

using PropsFixture::Props;
using Tessary::TFmAssetItem;
using Json = KJson::Json;

Json Instance(const char* properties) {
    return {{"name", "Snow"},
            {"kind", "particle"},
            {"path", "Res\\snow\\"},
            {"properties", Json::parse(properties)}};
}

// Lists the rows' property names in display order.
std::vector<std::string> RowNames(const TFmAssetItem& panel) {
    std::vector<std::string> names;
    for (const auto* row : panel.rows())
        names.push_back(row->propName());
    return names;
}

// Rows follow the descriptors in order. "slider" gets no row, "-" gives a line with a hidden
// title, the upper-case kind is still recognised, and a title alone is enough. The height is
// kPreviewHeight plus each row's height and an 8 gap: 22 for a and e, 32 for c and d.
TEST(FmAssetItem, RowsComeByKindInOrderAndSizeThePanel) {
    Props p;
    auto& panel = p.Panel(Instance(R"([{"name":"a","kind":"string"},{"name":"b","kind":"slider"},
                                        {"name":"c","kind":"-"},{"name":"d","kind":"CHECKBOXLINE"},
                                        {"title":"e"}])"));
    EXPECT_EQ(RowNames(panel), (std::vector<std::string>{"a", "c", "d", "e"})); // "slider" makes no row
    EXPECT_EQ(panel.AssetItemName(), "particle1");
    EXPECT_EQ(panel.assetItemPath(), p.AssetFolder());
    const float expected = TFmAssetItem::kPreviewHeight + (22 + 8) + (32 + 8) + (32 + 8) + (22 + 8);
    EXPECT_FLOAT_EQ(panel.height(), expected);
    // Building the panel reports no height change; only later adds and removals do.
    EXPECT_EQ(p.heightChanges, 0);
    float lastTop = 0;
    for (const auto* row : panel.rows()) {
        EXPECT_GT(row->y(), lastTop) << row->propName() << " docks below the one before";
        lastTop = row->y();
    }
    EXPECT_FALSE(p.Find<kit::Label>(*panel.rows()[1], "lbTitle").isVisible()) << "a split line without title";
}

TEST(FmAssetItem, ElementsThatAreNoDescriptorsMakeNoRowsAndBreakNothing) {
    Props p;
    auto& panel =
        p.Panel(Instance(R"([1, "text", null, [], {"name":"a","kind":"string","title":7,"value":2.5}])"));
    ASSERT_EQ(RowNames(panel), std::vector<std::string>{"a"});
    EXPECT_EQ(p.Find<kit::Edit>(panel, "edValue").text(), "2.5");
    p.Find<kit::Edit>(panel, "edValue").userEdited("3");
    EXPECT_EQ(p.instance["properties"][4]["value"], "3");
    panel.AddProp("opacity");
    EXPECT_EQ(RowNames(panel), (std::vector<std::string>{"a", "opacity"}));

    Props q;
    // An instance that is not an object gives no rows, and AddProp leaves it unchanged.
    auto& odd = q.Panel(Json::array({1, 2})); // an instance that is no object
    EXPECT_TRUE(odd.rows().empty());
    odd.AddProp("opacity");
    EXPECT_EQ(q.instance, Json::array({1, 2}));
}

TEST(FmAssetItem, ThePreviewIsTheAssetsThumbnailAndAClickOpensItsFolder) {
    Props p;
    // The thumbnail is shown (300 wide), not preview.jpg, and a click opens the asset folder
    // through the shell.
    FileIO::WriteBytesAtomic(p.AssetFolder() + "preview.jpg", "640x360");
    FileIO::WriteBytesAtomic(p.AssetFolder() + "preview_thumb.jpg", "300x169");
    auto& panel = p.Panel(Instance("[]"));
    auto& preview = p.Find<kit::Image>(panel, "imgPreview");
    ASSERT_TRUE(preview.bitmap());
    EXPECT_EQ(preview.bitmap()->width(), 300);
    EXPECT_FALSE(p.Find<kit::Label>(panel, "lbNoPreview").isVisible());
    kit::HeadlessWindow::of(p.form).click(preview.localToAbsolute({10, 10}));
    EXPECT_EQ(p.shell.opened, std::vector<std::string>{p.AssetFolder()});

    Props none;
    // Without a path there is no preview: the no-preview label shows and the height is
    // kPreviewHeight alone.
    auto& bare = none.Panel({{"name", "Snow"}});
    EXPECT_TRUE(bare.rows().empty());
    EXPECT_TRUE(none.Find<kit::Label>(bare, "lbNoPreview").isVisible());
    EXPECT_FLOAT_EQ(bare.height(), TFmAssetItem::kPreviewHeight);
}

TEST(FmAssetItem, AddPropAddsTheCatalogueEntryOnceToTheInstanceAndItsItemFile) {
    Props p;
    p.WriteItemFile(R"({"name":"Snow","properties":[{"name":"speed","kind":"number","value":"1"}]})");
    auto& panel = p.Panel({{"name", "Snow"}, {"path", "Res\\snow\\"}}); // no "properties" yet
    const float before = panel.height();

    // The answer counts entries from 1, so 6 picks the sixth entry, Position.
    p.shell.menuAnswers = {6}; // "Position"
    panel.ShowAddPropertyMenu({0, 0});
    ASSERT_EQ(p.shell.menus.size(), 1u);
    EXPECT_EQ(p.shell.menus[0], (std::vector<std::string>{"maxParticles", "materialColor", "startColor",
                                                          "startColor2", "opacity", "Position", "Rotation"}));
    // The catalogue entry is copied whole, title and default value included, into a new properties
    // array on the instance. It is also appended to the copy's item.json.
    const Json position =
        Json::parse(R"({"name":"Position","title":"Position","kind":"vector3","value":"0,0,0"})");
    EXPECT_EQ(p.instance["properties"], Json::array({position}));
    ASSERT_EQ(panel.rows().size(), 1u);
    EXPECT_NE(dynamic_cast<Tessary::TFmPropVector3*>(panel.rows()[0]), nullptr);
    // The vector3 row adds 22 + 8 to the height and one height change.
    EXPECT_FLOAT_EQ(panel.height(), before + 22 + 8);
    EXPECT_EQ(p.heightChanges, 1);
    EXPECT_EQ(p.ItemFile()["properties"].size(), 2u);
    EXPECT_EQ(p.ItemFile()["properties"][1], position);

    // Names compare regardless of case, so "position" and "MAXPARTICLES" add nothing;
    // "maxParticles" is added once, to the instance and to item.json.
    panel.AddProp("position"); // case ignored: there already
    panel.AddProp("maxParticles");
    panel.AddProp("MAXPARTICLES");
    EXPECT_EQ(p.instance["properties"].size(), 2u);
    EXPECT_EQ(RowNames(panel), (std::vector<std::string>{"Position", "maxParticles"}));
    EXPECT_EQ(p.ItemFile()["properties"].size(), 3u);

    // The new row edits its own descriptor.
    p.Find<kit::NumberBox>(*panel.rows()[1], "nbValue").setValue(50);
    // The value is stored as "50" and sent as "key.name:value".
    EXPECT_EQ(p.instance["properties"][1]["value"], "50");
    EXPECT_EQ(p.sink.texts, std::vector<std::string>{"particle1.maxParticles:50"});
}

TEST(FmAssetItem, RemoveFromTheRowsMenuRunsAfterTheMenuAndTakesTheRightDescriptor) {
    Props p;
    p.WriteItemFile(R"({"properties":[{"name":"a"},{"name":"b"},{"name":"c"}]})");
    auto& panel = p.Panel(Instance(R"([{"name":"a","kind":"string"},{"name":"b","kind":"string"},
                                        {"name":"c","kind":"string"}])"));
    const float before = panel.height();
    auto* b = panel.rows()[1];
    p.shell.menuAnswers = {Tessary::TFmOptionItemBase::kRemoveItem};
    // A right press and release opens the row's menu, whose answer is the remove entry.
    kit::HeadlessWindow::of(p.form).press(b->localToAbsolute({10, 10}), kit::MouseButton::Right);
    kit::HeadlessWindow::of(p.form).release(b->localToAbsolute({10, 10}), kit::MouseButton::Right);
    ASSERT_EQ(p.shell.menus.size(), 1u);
    EXPECT_EQ(panel.rows().size(), 3u) << "not inside the menu's handler";

    p.dispatcher.processPending();
    // "b" leaves both the instance and item.json. The panel shrinks by 30 (22 + 8) and reports one
    // height change.
    EXPECT_EQ(RowNames(panel), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(p.instance["properties"],
              Json::parse(R"([{"name":"a","kind":"string"},{"name":"c","kind":"string"}])"));
    EXPECT_EQ(p.ItemFile()["properties"], Json::parse(R"([{"name":"a"},{"name":"c"}])"));
    EXPECT_FLOAT_EQ(panel.height(), before - 30);
    EXPECT_EQ(p.heightChanges, 1);

    // The row after the removed one still edits its own descriptor.
    p.Find<kit::Edit>(*panel.rows()[1], "edValue").userEdited("z");
    // "c" now sits at index 1 and writes there, and "a" gains no value.
    EXPECT_EQ(p.instance["properties"][1]["value"], "z");
    EXPECT_FALSE(p.instance["properties"][0].contains("value"));
}

TEST(FmAssetItem, AQueuedRemovalIsDroppedWhenThePanelGoesFirst) {
    Props p;
    p.WriteItemFile(R"({"properties":[{"name":"a"}]})");
    auto* panel = &p.Panel(Instance(R"([{"name":"a","kind":"string"}])"));
    // QueueRemoveProp only schedules the removal. Freeing the panel before the dispatcher runs
    // drops it, so neither the instance nor item.json loses the descriptor.
    panel->QueueRemoveProp(*panel->rows()[0]);
    p.form.root().remove(*panel); // the instance was removed: its panel is freed
    p.dispatcher.processPending();
    EXPECT_EQ(p.instance["properties"].size(), 1u);
    EXPECT_EQ(p.ItemFile()["properties"].size(), 1u);
}

TEST(FmAssetItem, RemovingLeavesTheLibrarysAssetAndABrokenItemFileAlone) {
    Props p;
    const std::string broken = "{not json";
    p.WriteItemFile(broken);
    auto& panel = p.Panel(Instance(R"([{"name":"a","kind":"string"}])"));
    // An item.json that does not parse keeps its bytes, while the instance still loses the
    // property and the row goes.
    panel.RemoveProp("a", *panel.rows()[0]);
    EXPECT_TRUE(panel.rows().empty());
    EXPECT_EQ(p.instance["properties"], Json::array());
    EXPECT_EQ(FileIO::ReadBytes(p.AssetFolder() + "item.json"), broken);
}

// Only the instance's own copy below the project's Res folder is edited: a "path" that leads
// elsewhere (out of the project, to the library's asset) is shown, its item.json never written.
TEST(FmAssetItem, AnItemFileOutsideTheProjectsResFolderIsNeverWritten) {
    Props p;
    const std::string library = p.temp / "Library/snow" + PropsFixture::Delim();
    const std::string item = R"({"properties":[{"name":"a"}]})";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(library + "item.json", item));
    // All three paths leave Res: a climb up, the library folder given as an absolute path, and a
    // climb through Res. Rows still change in the instance, but the library's item.json keeps its
    // bytes.
    for (const std::string& path :
         {std::string("..\\..\\Library\\snow\\"), library, std::string("Res\\..\\..\\..\\Library\\snow\\")}) {
        SCOPED_TRACE(path);
        Json instance = Instance(R"([{"name":"a","kind":"string"}])");
        instance["path"] = path;
        auto& panel = p.Panel(instance);
        panel.AddProp("opacity");
        panel.RemoveProp("a", *panel.rows()[0]);
        EXPECT_EQ(RowNames(panel), std::vector<std::string>{"opacity"});
        EXPECT_EQ(FileIO::ReadBytes(library + "item.json"), item);
        // The panel is removed before the next path, so only one panel is on the form at a time.
        p.form.root().remove(panel);
    }
}

// --- Picture rows

TEST(FmAssetItem, GenerateWorksOnlyOverAnImageBackground) {
    Props p;
    auto& panel = p.Panel(Instance(R"([{"name":"mask","kind":"image_from_bg"}])"));
    // A background whose first field is false is not an image, so Generate shows one message and
    // opens no painter.
    p.background = {false, p.project + "clip.mp4"};
    p.Find<kit::Button>(panel, "btGenerate").activate();
    ASSERT_EQ(p.dialogs.messages.size(), 1u);
    EXPECT_EQ(p.dialogs.messages[0].text, "Only Support Image Background");
    EXPECT_TRUE(p.shell.painters.empty());
}

TEST(FmAssetItem, ThePainterOpensOnceAndItsPictureBecomesTheValue) {
    Props p;
    p.background = {true, p.project + "bg.jpg"};
    auto& panel = p.Panel(Instance(R"([{"name":"mask","kind":"image_from_bg"}])"));
    auto& generate = p.Find<kit::Button>(panel, "btGenerate");
    // A second Generate while the painter is open raises it instead of opening another. A row
    // without a value saves to the key plus ".png" in the project folder.
    generate.activate();
    generate.activate();
    ASSERT_EQ(p.shell.painters.size(), 1u);
    auto painter = p.shell.painters[0];
    EXPECT_EQ(painter->raised, 1);
    EXPECT_EQ(painter->request.backgroundFile, p.project + "bg.jpg");
    EXPECT_EQ(painter->request.fileName, "particle1.png");
    EXPECT_EQ(painter->request.saveFile, p.project + "particle1.png");

    FileIO::WriteBytesAtomic(p.project + "particle1.png", "40x20");
    // The painter's result becomes the value relative to the project, is sent as "key.name:file",
    // and is shown in the row.
    painter->onGenerated({p.project + "particle1.png", 3, 4});
    EXPECT_EQ(p.instance["properties"][0]["value"], "particle1.png");
    EXPECT_EQ(p.sink.texts, std::vector<std::string>{"particle1.mask:particle1.png"});
    ASSERT_TRUE(p.Find<kit::Image>(panel, "imgPicture").bitmap());

    painter->onClosed();
    generate.activate();
    EXPECT_EQ(p.shell.painters.size(), 2u) << "closed: the next Generate opens a new one";
}

// A row that already has a value points the painter at that file, and the value stays the same
// relative path.
TEST(FmAssetItem, ThePainterWritesIntoTheRowsPictureAndThatFileIsStored) {
    Props p;
    FileIO::CreateDirectoryTree(p.project + "masks");
    FileIO::WriteBytesAtomic(p.project + "masks" + PropsFixture::Delim() + "old.png", "8x8");
    auto& panel = p.Panel(Instance(R"([{"name":"mask","kind":"image_from_bg","value":"masks\\old.png"}])"));
    p.Find<kit::Button>(panel, "btGenerate").activate();
    auto painter = p.shell.painters.at(0);
    EXPECT_EQ(painter->request.saveFile, p.project + "masks" + PropsFixture::Delim() + "old.png");
    painter->onGenerated({painter->request.saveFile, 0, 0});
    EXPECT_EQ(p.instance["properties"][0]["value"], "masks\\old.png"); // not "particle1.png"
}

TEST(FmAssetItem, ARowThatGoesClosesItsPainter) {
    Props p;
    auto& panel =
        p.Panel(Instance(R"([{"name":"mask","kind":"image_from_bg"},{"name":"b","kind":"string"}])"));
    p.Find<kit::Button>(panel, "btGenerate").activate();
    auto painter = p.shell.painters.at(0);
    EXPECT_TRUE(painter->open);
    // Removing the row, or freeing the whole panel, closes the painter the row opened.
    panel.RemoveProp("mask", *panel.rows()[0]);
    EXPECT_FALSE(painter->open);

    Props q;
    auto* whole = &q.Panel(Instance(R"([{"name":"mask","kind":"image_from_bg"}])"));
    q.Find<kit::Button>(*whole, "btGenerate").activate();
    auto second = q.shell.painters.at(0);
    q.form.root().remove(*whole);
    EXPECT_FALSE(second->open);
}

TEST(FmAssetItem, ThePositionRowRunsThePainterModallyAndShowsThePosition) {
    Props p;
    // "(pos)x,y" is read into two read-only numbers. The painter runs modally, and the first run
    // has no answer, so it counts as cancelled and sends nothing. The answered run stores the file
    // as the value while "position" keeps its old text.
    auto& panel = p.Panel(
        Instance(R"([{"name":"cut","kind":"image_from_bg_pos","value":"x.png","position":"(pos)12.5,-3"}])"));
    EXPECT_EQ(p.Find<kit::NumberBox>(panel, "nbPosX").value(), 12.5);
    EXPECT_EQ(p.Find<kit::NumberBox>(panel, "nbPosY").value(), -3);
    EXPECT_TRUE(p.Find<kit::NumberBox>(panel, "nbPosX").isReadOnly());
    FileIO::WriteBytesAtomic(p.project + "x.png", "1x1");

    p.Find<kit::Button>(panel, "btGenerate").activate(); // cancelled
    EXPECT_TRUE(p.sink.texts.empty());
    p.shell.modalAnswers = {Tessary::PainterResult{p.project + "particle1.png", 5, 6}};
    p.Find<kit::Button>(panel, "btGenerate").activate();
    ASSERT_EQ(p.shell.modalRequests.size(), 2u);
    EXPECT_EQ(p.shell.modalRequests[1].saveFile, p.project + "particle1.png"); // always key + ".png"
    EXPECT_EQ(p.sink.texts, std::vector<std::string>{"particle1.cut:particle1.png"});
    EXPECT_EQ(p.instance["properties"][0]["position"], "(pos)12.5,-3"); // not stored
}

TEST(FmAssetItem, ImportCopiesAPictureInWithoutReplacingADifferentFileOfThatName) {
    Props p;
    TempFolder outside;
    const std::string picture = outside / "sky.png";
    FileIO::WriteBytesAtomic(picture, "20x10");
    FileIO::WriteBytesAtomic(p.project + "sky.png", "theirs");
    auto& panel = p.Panel(Instance(R"([{"name":"mask","kind":"image_from_bg"}])"));

    // Import opens the file dialog in the project folder, owned by the form's window, with one
    // jpg/png filter. An outside picture is copied in under a free name: sky(1).png, because
    // sky.png already holds other bytes.
    p.dialogs.pathAnswers = {picture};
    p.Find<kit::Button>(panel, "btImport").activate();
    ASSERT_EQ(p.dialogs.opens.size(), 1u);
    EXPECT_EQ(p.dialogs.opens[0].initialFolder, p.project);
    EXPECT_EQ(p.dialogs.opens[0].owner, p.form.window().handle()) << "modal to the designer's window";
    ASSERT_EQ(p.dialogs.opens[0].filters.size(), 1u);
    EXPECT_EQ(p.dialogs.opens[0].filters[0].patterns, "*.jpg;*.png");
    EXPECT_EQ(FileIO::ReadBytes(p.project + "sky.png"), "theirs");
    EXPECT_EQ(FileIO::ReadBytes(p.project + "sky(1).png"), "20x10");
    EXPECT_EQ(p.instance["properties"][0]["value"], "sky(1).png");
    EXPECT_EQ(p.sink.texts, std::vector<std::string>{"particle1.mask:sky(1).png"});

    // A file inside the project is used where it is.
    p.dialogs.pathAnswers = {p.project + "sky.png"};
    p.Find<kit::Button>(panel, "btImport").activate();
    // A picture already inside the project is stored by its relative name, and nothing is copied.
    EXPECT_EQ(p.instance["properties"][0]["value"], "sky.png");
    EXPECT_FALSE(FileIO::FileExists(p.project + "sky(2).png"));

    // Clicking the picture opens the file named by the row's value.
    kit::HeadlessWindow::of(p.form).click(p.Find<kit::Image>(panel, "imgPicture").localToAbsolute({5, 5}));
    EXPECT_EQ(p.shell.opened, std::vector<std::string>{p.project + "sky.png"});
}

} // namespace
