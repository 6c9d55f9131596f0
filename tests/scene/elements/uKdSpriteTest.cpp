#include "scene/elements/uKdSprite.h"

#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "shared/KUtils.h"
#include "shared/kStrings.h"
#include "shared/uKdSimpleImage.h"
#include "tests/kit/ui/FormFixture.h"
#include "tests/scene/elements/FakeSceneHost.h"
#include "tests/scene/sources/FakeSystem.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using uKdSprite::TkdSprite;
using uKdSwimLayer::TkdSwinAnimateImage;
using uKdSwimLayer::TSwimDirection;
using uKdSwimLayer::TSwimStyle;

// Pictures for the tests: the bytes "W,H" decode to a picture of that size whose pixels' red is
// their column, so a mirrored frame shows in its first pixel.
class ColumnCodec final : public kit::ImageCodec {
public:
    kit::DecodedImage decode(std::span<const std::uint8_t> bytes) const override {
        const std::string text(bytes.begin(), bytes.end());
        const auto comma = text.find(',');
        if (comma == std::string::npos)
            return {std::nullopt, "not a picture"};
        kit::Bitmap picture(std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1)));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setStraightPixel(x, y, kit::MakeColor(static_cast<std::uint8_t>(x), 0, 0));
        return {std::move(picture), {}};
    }
    kit::EncodedImage encode(const kit::Bitmap&, kit::ImageFormat, int) const override { return {}; }
    std::optional<std::string> refusedStart(std::span<const std::uint8_t>) const override {
        return std::nullopt;
    }
};

// The animation's first frame as drawn: facing right its first column is column 0 of the strip,
// facing left (mirrored) the frame's last.
bool facesLeft(const TkdSwinAnimateImage& image) {
    const auto& frames = image.animation().Frames();
    return !frames.empty() && kit::RedOf(frames.front().straightPixel(0, 0)) != 0;
}

// The program's codec is ours for the test: the scene's elements decode with it.
struct ProgramCodec {
    ColumnCodec codec;
    ProgramCodec() { uKdSimpleImage::SetProgramImageCodec(&codec); }
    ~ProgramCodec() { uKdSimpleImage::SetProgramImageCodec(nullptr); }
};

// A skin folder with a strip of four 32 x 32 frames.
struct SkinFolder {
    TempFolder temp;
    std::string folder = temp / "Skins/cat/"; // where a scene whose root is temp finds the skin "cat"

    explicit SkinFolder(const std::string& ini = "[skin]\r\nFrameCount=4\r\n") {
        FileIO::WriteBytesAtomic(folder + "right.png", "128,32");
        FileIO::WriteBytesAtomic(folder + "skin.ini", ini);
    }
};

// A pet in a 400 x 300 area on the manual clock, its messages and openings recorded.
struct PetFixture {
    ProgramCodec codec;
    scene::ManualSceneRuntime rt;
    FakeSystem system{rt.runtime()};
    kit::Control area;
    TkdSprite& pet;

    PetFixture() : pet(makePet()) {}
    TkdSprite& makePet() {
        area.setBounds(0, 0, 400, 300);
        auto made = std::make_unique<TkdSprite>(rt.runtime());
        made->setName("t_cat");
        return area.add(std::move(made));
    }
    std::vector<std::string>& calls() { return system.actions.calls; }
};

} // namespace

// Swimming left mirrors the frames and turning right mirrors them back; stopping and starting
// again leave a pet that faces left facing left.
TEST(TkdSwinAnimateImage, TheAnimationFacesTheWayTheLayerSwims) {
    ProgramCodec codec;
    SkinFolder skin;
    scene::ManualSceneRuntime rt;
    kit::Control area;
    area.setBounds(0, 0, 100, 100);
    auto& image = area.add(std::make_unique<TkdSwinAnimateImage>(rt.runtime()));
    image.animation().SetFrameCount(4);
    image.setSrc(skin.folder + "right.png");
    image.setStyle(TSwimStyle::swHorz);
    image.setRandomSpeed(false);
    image.setStartDirection(TSwimDirection::sdLeft);
    image.setX(10);
    ASSERT_EQ(image.animation().Frames().size(), 4u);
    EXPECT_FALSE(facesLeft(image));

    image.setSwim(true);
    EXPECT_TRUE(facesLeft(image));
    image.setSwim(false);
    EXPECT_TRUE(facesLeft(image)) << "stopping turned the frames back";
    image.setSwim(true);
    EXPECT_TRUE(facesLeft(image));

    rt.advance(10 + 50 * 25); // at -34 it turns right, and at 102 left again
    EXPECT_EQ(image.swimParam().Direction, TSwimDirection::sdRight);
    EXPECT_FALSE(facesLeft(image));
    rt.advance(50 * 70);
    EXPECT_EQ(image.swimParam().Direction, TSwimDirection::sdLeft);
    EXPECT_TRUE(facesLeft(image));
}

// With AutoSize the image is its animation's size, which follows the zoom; without, it keeps its own.
TEST(TkdSwinAnimateImage, AutoSizeFollowsTheAnimation) {
    ProgramCodec codec;
    SkinFolder skin;
    scene::ManualSceneRuntime rt;
    TkdSwinAnimateImage image(rt.runtime());
    image.animation().setAutoSize(true);
    image.animation().SetFrameCount(4);
    image.setSrc(skin.folder + "right.png");
    EXPECT_EQ(image.size(), (kit::SizeF{32, 32}));
    image.setZoom(1.5f);
    EXPECT_EQ(image.size(), (kit::SizeF{48, 48}));
    image.setWidth(100);
    EXPECT_EQ(image.size(), (kit::SizeF{48, 48}));
    image.setAutoSize(false);
    image.setWidth(100);
    image.setZoom(2);
    EXPECT_EQ(image.size(), (kit::SizeF{100, 48}));
    EXPECT_TRUE(KRtti::KSetPropValue(&image, "MoveStyle", kit::meta::Value{std::int64_t{2}}));
    EXPECT_EQ(image.Style(), TSwimStyle::swVert);
    EXPECT_TRUE(KRtti::KSetPropValue(&image, "MoveStyle", kit::meta::Value{std::int64_t{7}}));
    EXPECT_EQ(image.Style(), TSwimStyle::swVert);
}

TEST(TkdSprite, ItsNameDropsALeadingTUnderscoreOnly) {
    const struct {
        const char* component;
        const char* pet;
    } cases[] = {
        {"t_cat", "cat"}, {"cat", "cat"}, {"cat_t_1", "cat_t_1"}, {"T_cat", "T_cat"}, {"t_t_cat", "t_cat"}};
    for (const auto& c : cases)
        EXPECT_EQ(uKdSprite::PetName(c.component), c.pet) << c.component;
}

// The skin file sets frames, speed, zoom (with "." or ","), limits and style; what it leaves out
// keeps the skin's defaults.
TEST(TkdSprite, TheSkinFileSetsThePet) {
    struct Row {
        const char* ini;
        kit::SizeF size;
        int frames;
        int interval;
        int top;
        int bottom;
        TSwimStyle style;
    };
    const Row rows[] = {
        {"[skin]\r\nFrameCount=4\r\ninterval=80\r\nzoom=1.5\r\ntopLimit=10\r\nbottomLimit=20\r\n"
         "moveStyle=1\r\n",
         {48, 48}, 4, 80, 10, 20, TSwimStyle::swHorz},
        {"[skin]\r\nFrameCount=4\r\nzoom=1,5\r\nmoveStyle=2\r\n", {48, 48}, 4, 50, -1, -1, TSwimStyle::swVert},
        {"[skin]\r\nzoom=2\r\n", {24, 64}, 10, 50, -1, -1, TSwimStyle::swFishSwim}, // frames of 12 x 32
        {"[other]\r\nzoom=3\r\n", {12, 32}, 10, 50, -1, -1, TSwimStyle::swFishSwim},
    };
    for (const Row& row : rows) {
        PetFixture f;
        SkinFolder skin(row.ini);
        f.pet.setFolder(skin.folder);
        EXPECT_EQ(f.pet.size(), row.size) << row.ini;
        EXPECT_EQ(f.pet.animation().FrameCount(), row.frames) << row.ini;
        EXPECT_EQ(f.pet.animation().Interval(), row.interval) << row.ini;
        EXPECT_EQ(f.pet.TopLimit(), row.top) << row.ini;
        EXPECT_EQ(f.pet.BottomLimit(), row.bottom) << row.ini;
        EXPECT_EQ(f.pet.Style(), row.style) << row.ini;
        EXPECT_EQ(f.pet.animation().SrcRight(), skin.folder + "right.png");
        EXPECT_TRUE(f.pet.animation().Play());
        EXPECT_TRUE(f.pet.Swim()) << row.ini;
        // It swims on its style's axis, facing the way it goes.
        const TSwimDirection direction = f.pet.swimParam().Direction;
        if (row.style == TSwimStyle::swVert)
            EXPECT_TRUE(direction == TSwimDirection::sdUp || direction == TSwimDirection::sdDown);
        else
            EXPECT_EQ(facesLeft(f.pet), direction == TSwimDirection::sdLeft) << row.ini;
    }
}

// The folder is kept with its delimiter; the skin loads once the pet stands in a scene, again for
// another folder, and not at all from a folder without skin.ini.
TEST(TkdSprite, TheSkinLoadsOnceThePetIsPlaced) {
    ProgramCodec codec;
    SkinFolder skin;
    scene::ManualSceneRuntime rt;
    auto pet = std::make_unique<TkdSprite>(rt.runtime());
    pet->setFolder(skin.temp / "Skins/cat");
    EXPECT_EQ(pet->folder(), skin.folder);
    EXPECT_EQ(pet->Src(), "");
    kit::Control area;
    TkdSprite& placed = area.add(std::move(pet));
    EXPECT_EQ(placed.Src(), skin.folder + "right.png");
    EXPECT_TRUE(placed.Swim());

    // Another folder loads again: its fresh frames face the way the pet then swims.
    const std::string dog = skin.temp / "dog/";
    FileIO::WriteBytesAtomic(dog + "right.png", "128,32");
    FileIO::WriteBytesAtomic(dog + "skin.ini", "[skin]\r\nFrameCount=4\r\n");
    for (int i = 0; i < 8; ++i) {
        placed.setFolder(i % 2 == 0 ? dog : skin.folder);
        EXPECT_EQ(facesLeft(placed), placed.swimParam().Direction == TSwimDirection::sdLeft) << i;
    }

    FileIO::CreateDirectoryTree(skin.temp / "bare");
    TkdSprite bare(rt.runtime());
    area.attach(bare);
    bare.setFolder(skin.temp / "bare");
    bare.setFolder(skin.temp / "missing");
    EXPECT_EQ(bare.Src(), "");
    EXPECT_FALSE(bare.Swim());
}

// A scene file names the skin in the pet's settings before it places the pet inside a layer: the
// skin waits for that.
TEST(TkdSprite, AScenePetLoadsItsSkinOnceInItsPlace) {
    ProgramCodec codec;
    SkinFolder skin;
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container(rt.runtime());
    container.setFolders({.root = skin.temp / ""});
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    const KJson::Json sprite = {
        {"type", "Sprite"}, {"name", "t_cat"}, {"KeepInRange", true}, {"onDblClicked", "Close Sprite"}};
    const KJson::Json scene = {{"width", 200},
                               {"height", 100},
                               {"settings", {{"t_cat", {{"folder", "cat"}}}}},
                               {"children",
                                {{{"type", "Layer"},
                                  {"name", "pen"},
                                  {"Width", 32},
                                  {"Height", 32},
                                  {"children", {sprite}}}}}};
    const SceneFile::LoadResult result = SceneFile::LoadText(container, types, scene.dump());
    ASSERT_TRUE(result) << result.error;
    auto* pet = dynamic_cast<TkdSprite*>(container.findDescendant("t_cat"));
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->Src(), skin.folder + "right.png");
    EXPECT_EQ(pet->onDblClicked(), "Close Sprite");
    EXPECT_TRUE(pet->Swim());
    // Kept in its pen of its own size: it turns as soon as a step takes it past an edge.
    for (int i = 0; i < 100; ++i) {
        rt.advance(50);
        ASSERT_LE(std::abs(pet->x()), 7);
    }
}

// Pets made at once do not share their start: the generator is seeded once, not from the clock
// before each draw.
TEST(TkdSprite, PetsMadeTogetherStartDifferently) {
    ProgramCodec codec;
    SkinFolder skin;
    scene::ManualSceneRuntime rt;
    kit::Control area;
    std::set<int> frames;
    std::set<TSwimDirection> directions;
    for (int i = 0; i < 20; ++i) {
        auto& pet = area.add(std::make_unique<TkdSprite>(rt.runtime()));
        pet.setFolder(skin.folder);
        frames.insert(pet.animation().FrameIndex());
        directions.insert(pet.swimParam().Direction);
    }
    EXPECT_GT(frames.size(), 1u);
    EXPECT_EQ(directions.size(), 2u);
}

namespace {

// What the pet runs on, made before the form and freed after it, which owns the pet.
struct PetServices {
    ProgramCodec codec;
    SkinFolder skin;
    scene::ManualSceneRuntime rt;
    FakeSystem system{rt.runtime()};
};

// The pet on a headless form, double-clicked through the window.
struct ClickFixture : PetServices, uitest::FormFixture {
    kit::Control& pen = addControl("pen", {100, 100, 132, 132});
    TkdSprite& pet = pen.add(std::make_unique<TkdSprite>(rt.runtime()));
    kit::Control& sibling = addControl("sibling", {0, 0, 10, 10}, &pen);

    ClickFixture() {
        pet.setName("t_cat");
        pet.setKeepInRange(true);
        pet.setFolder(skin.folder);
        pet.setSwim(false);
        pet.setX(0);
    }
    void doubleClick() {
        window.click({116, 116});
        window.click({116, 116});
    }
    std::vector<std::string>& calls() { return system.actions.calls; }
};

} // namespace

TEST(TkdSprite, ADoubleClickDoesWhatOnDblClickedSays) {
    const struct {
        const char* action;
        std::vector<std::string> calls;
    } cases[] = {
        {"Config", {"send TfrmBRMMain|skinoption:cat|0"}},
        {" config ", {"send TfrmBRMMain|skinoption:cat|0"}},
        {"C:\\Games\\Cat.exe", {"open C:\\Games\\Cat.exe|||1"}},
        {"  ", {}},
    };
    for (const auto& c : cases) {
        ClickFixture f;
        f.pet.setOnDblClicked(c.action);
        f.doubleClick();
        EXPECT_EQ(f.calls(), c.calls) << c.action;
        EXPECT_EQ(f.pet.x(), 0) << "a double click drags nothing";
        EXPECT_EQ(f.pet.index(), 1) << "a press brings the pet to the front";
    }
}

// "Close Sprite" asks for the leaving animation with the pet's bounds, fades it out in 0.2 s,
// hides it and says goodbye 100 ms later; the closed pet is no longer dragged.
TEST(TkdSprite, ClosingFadesThePetOutAndSaysGoodbye) {
    ClickFixture f;
    f.pet.setOnDblClicked("Close Sprite");
    f.pet.setSwim(true);
    f.doubleClick();
    EXPECT_FALSE(f.pet.Swim());
    EXPECT_EQ(f.calls(), (std::vector<std::string>{"send FMTFrmBRM|play_remove_ani:0,0,32,32|0"}));
    f.rt.advance(100);
    EXPECT_GT(f.pet.opacity(), 0);
    EXPECT_LT(f.pet.opacity(), 1);
    EXPECT_TRUE(f.pet.isVisible());
    f.rt.advance(150);
    EXPECT_EQ(f.pet.opacity(), 0);
    EXPECT_FALSE(f.pet.isVisible());
    EXPECT_EQ(f.calls().back(), "send FMTFrmBRM|close:cat|100");

    f.pet.setVisible(true);
    f.window.press({116, 116});
    f.window.move({150, 150});
    f.window.release({150, 150});
    EXPECT_EQ(f.pet.x(), 0);

    f.pet.OnCloseAniFinished();
    EXPECT_FALSE(f.pet.isVisible());
    EXPECT_EQ(f.calls().back(), "send FMTFrmBRM|close:t_cat|0");
}
