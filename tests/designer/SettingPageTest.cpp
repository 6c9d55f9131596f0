// The legacy setting pages: a page and its items read and written by name, from their defaults.
#include "designer/SettingPage.h"

#include "shared/KRtti.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using kit::meta::Value;

// A path that does not resolve yields an empty Value, so the comparison fails instead of reading
// an empty optional.
Value Read(Tessary::TSettingPage& page, std::string_view path) {
    return KRtti::KGetPropValue(&page, path).value_or(Value{});
}

TEST(SettingPage, ThePageAndItsItemsAreReadAndWrittenByName) {
    Tessary::TSettingPage page;
    // The first item keeps its default name "unknown". The second is renamed so that property
    // paths can address it by name.
    Tessary::TSettingItem& first = page.addItem();
    Tessary::TSettingItem& volume = page.addItem();
    volume.setName("Volume");

    // These lines read the defaults of a fresh page and a fresh item, some through property paths
    // and some through accessors.
    EXPECT_EQ(Read(page, "caption"), Value{std::string("New Page")});
    EXPECT_EQ(Read(page, "isCustom"), Value{false});
    EXPECT_EQ(Read(page, "measure"), Value{std::string()});
    EXPECT_EQ(first.name(), "unknown");
    EXPECT_EQ(first.itemType(), "edit");
    EXPECT_EQ(first.caption(), "The Caption");
    EXPECT_EQ(first.hint(), "");
    EXPECT_EQ(first.value(), "");

    // The string "true" is converted into the page's bool property.
    EXPECT_TRUE(KRtti::KSetPropValue(&page, "IsCustom", Value{std::string("true")})); // any case
    EXPECT_TRUE(KRtti::KSetPropValue(&page, "measure", Value{std::string("CPU1")}));
    // The part before the dot picks the item by its name. The part after it names one of that
    // item's properties.
    EXPECT_TRUE(KRtti::KSetPropValue(&page, "Volume.value", Value{std::string("80")}));
    EXPECT_TRUE(KRtti::KSetPropValue(&page, "Volume.itemType", Value{std::string("trackbar")}));
    // No item is named Missing, so the set fails and nothing is changed.
    EXPECT_FALSE(KRtti::KSetPropValue(&page, "Missing.value", Value{std::string("1")}));
    EXPECT_TRUE(page.isCustom());
    EXPECT_EQ(page.measure(), "CPU1");
    EXPECT_EQ(volume.value(), "80");
    EXPECT_EQ(volume.itemType(), "trackbar");
    EXPECT_EQ(Read(page, "Volume.caption"), Value{std::string("The Caption")});
    EXPECT_EQ(first.value(), "") << "only the named item changed";
}

} // namespace
