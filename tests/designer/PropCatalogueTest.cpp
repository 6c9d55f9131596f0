// The property catalogue's descriptors, member by member in their order, and the edits of an
// asset copy's item.json: a missing or broken file is never written.
#include "designer/props/PropCatalogue.h"

#include "tests/designer/PropsFixture.h"

#include <gtest/gtest.h>

namespace {

using Json = KJson::Json;
using PropCatalogue::ItemFileEdit;

// An empty value asks for the catalogue's default, as with maxParticles getting "1000".
struct CatalogueCase {
    const char* name;
    const char* value;
    const char* expected; // the element appended, as compact JSON (member order counts)
};

// Where "value" lands differs by kind: after title for the number, after kind for colours and
// vectors, and last for percents. A name the catalogue lacks, such as glow, yields only its name
// and drops the given "7".
const CatalogueCase kCatalogue[] = {
    {"maxParticles", "",
     R"({"name":"maxParticles","title":"Max Particles","value":"1000","kind":"number","type":"integer","rang":"1,99999","decimalDigits":"0","inc":"1,10"})"},
    {"MaterialColor", "1,2,3,4",
     R"({"name":"MaterialColor","title":"Material Color","kind":"color","value":"1,2,3,4"})"},
    {"startColor", "",
     R"({"name":"startColor","title":"Start Color","kind":"color","value":"255,255,255,255"})"},
    {"startColor2", "",
     R"({"name":"startColor2","title":"Start Color 2","kind":"color","value":"255,255,255,255"})"},
    {"Position", "", R"({"name":"Position","title":"Position","kind":"vector3","value":"0,0,0"})"},
    {"rotation", "", R"({"name":"rotation","title":"Rotation","kind":"vector3","value":"0,0,0"})"},
    {"scale", "",
     R"({"name":"scale","title":"Scale","kind":"percent","type":"float","rang":"-200,20","decimalDigits":"2","inc":"0.01,1","value":"0"})"},
    {"duration", "",
     R"j({"name":"duration","title":"Duration(sec)","kind":"percent","type":"float","rang":"0.1,100","decimalDigits":"1","inc":"0.1,1","value":"3"})j"},
    {"opacity", "0.5",
     R"({"name":"opacity","title":"Opacity","kind":"percent","type":"float","rang":"0,1","decimalDigits":"2","inc":"0.01,0.1","value":"0.5"})"},
    {"materialOpacity", "",
     R"({"name":"materialOpacity","title":"Material Opacity","kind":"percent","type":"float","rang":"0,1","decimalDigits":"2","inc":"0.01,0.1","value":"1.0"})"},
    {"glow", "7", R"({"name":"glow"})"},
};

TEST(PropCatalogue, AddPropDescriptorAppendsTheCataloguesMembersInOrder) {
    for (const CatalogueCase& c : kCatalogue) {
        SCOPED_TRACE(c.name);
        // The array already holds one element, so each case also checks that the new descriptor
        // goes at the end.
        Json array = Json::array({{{"name", "first"}}});
        Json& added = PropCatalogue::AddPropDescriptor(array, c.name, c.value);
        EXPECT_EQ(added.dump(), c.expected);
        EXPECT_EQ(array.size(), 2u);
        EXPECT_EQ(&added, &array.back());
    }
    // A null Json is turned into an array before the descriptor is appended.
    Json none;
    PropCatalogue::AddPropDescriptor(none, "opacity");
    EXPECT_TRUE(none.is_array());
}

TEST(PropCatalogue, DescriptorsAreFoundByNameOrTitleIgnoringCase) {
    const Json array =
        Json::parse(R"([{"title":"Speed"},{"name":"opacity","title":"Alpha"},{"name":"OPACITY"}])");
    // A descriptor without a name is matched by its title.
    EXPECT_EQ(PropCatalogue::FindDescriptor(array, "speed"), 0u);
    // Index 1 and index 2 both match ignoring case; the first match is returned.
    EXPECT_EQ(PropCatalogue::FindDescriptor(array, "Opacity"), 1u);
    // Element 1's title "Alpha" is not consulted, because that element has a name.
    EXPECT_EQ(PropCatalogue::FindDescriptor(array, "alpha"), std::nullopt);
    EXPECT_EQ(PropCatalogue::FindDescriptor(Json::object(), "speed"), std::nullopt);
}

TEST(PropCatalogue, ItemFileGainsAndLosesADescriptorAndKeepsTheRest) {
    PropsFixture::Props p;
    p.WriteItemFile(R"({"name":"Snow","kind":"particle"})");
    const Json opacity = Json::parse(R"({"name":"opacity","kind":"percent","value":"1.0"})");

    EXPECT_EQ(PropCatalogue::AddToItemFile(p.AssetFolder(), opacity), ItemFileEdit::Written);
    // A second add of a descriptor with the same name leaves the file unwritten.
    EXPECT_EQ(PropCatalogue::AddToItemFile(p.AssetFolder(), opacity), ItemFileEdit::NoChange);
    Json item = p.ItemFile();
    EXPECT_EQ(item["name"], "Snow");
    // Members other than "properties" survive the rewrite, and "properties" is created when
    // absent.
    EXPECT_EQ(item["properties"], Json::array({opacity}));
    const std::string bytes = FileIO::ReadBytes(p.AssetFolder() + "item.json").value_or("");
    // rfind from position 0 tests whether the bytes start with the given prefix.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF{\r\n", 0), 0u) << "UTF-8 with byte-order mark, indented";

    // Removal matches the name ignoring case.
    EXPECT_EQ(PropCatalogue::RemoveFromItemFile(p.AssetFolder(), "OPACITY"), ItemFileEdit::Written);
    EXPECT_EQ(PropCatalogue::RemoveFromItemFile(p.AssetFolder(), "opacity"), ItemFileEdit::NoChange);
    EXPECT_EQ(p.ItemFile()["properties"], Json::array());
}

TEST(PropCatalogue, AMissingOrBrokenItemFileIsLeftAlone) {
    PropsFixture::Props p;
    const Json opacity = Json::parse(R"({"name":"opacity"})");
    // With no item.json there is nothing to edit, and no file is created.
    EXPECT_EQ(PropCatalogue::AddToItemFile(p.AssetFolder(), opacity), ItemFileEdit::NoFile);
    EXPECT_FALSE(FileIO::FileExists(p.AssetFolder() + "item.json"));

    const std::string broken = R"({"name":"Snow","properties":[)";
    p.WriteItemFile(broken);
    EXPECT_EQ(PropCatalogue::AddToItemFile(p.AssetFolder(), opacity), ItemFileEdit::Unreadable);
    EXPECT_EQ(PropCatalogue::RemoveFromItemFile(p.AssetFolder(), "opacity"), ItemFileEdit::Unreadable);
    // Both edits leave the unparsable bytes exactly as they were.
    EXPECT_EQ(FileIO::ReadBytes(p.AssetFolder() + "item.json"), broken);

    const std::string notAnArray = R"({"properties":"none"})";
    p.WriteItemFile(notAnArray);
    // A "properties" member that is not an array is left alone, and the file keeps its bytes.
    EXPECT_EQ(PropCatalogue::AddToItemFile(p.AssetFolder(), opacity), ItemFileEdit::NoChange);
    EXPECT_EQ(FileIO::ReadBytes(p.AssetFolder() + "item.json"), notAnArray);
}

} // namespace
