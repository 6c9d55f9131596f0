// Binding templates: which texts bind, which sources their placeholders name, and how they expand.
#include "scene/host/BindTemplate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Tags = std::vector<std::string>;

// ContainsTag needs both "${" and a "}" somewhere, in any order. Tags scans each "${" to the next
// "}" and trims the inside, so "${ weather.City }" gives "weather.City", "${}" gives an empty tag,
// and "${a${b.c}" gives "a${b.c". An unclosed "${" at the end yields no tag.
TEST(BindTemplateTest, TheTagsOfATemplateAndTheSourcesTheyName) {
    const struct {
        const char* text;
        bool isTemplate;
        Tags tags;
    } cases[] = {
        {"${clock.Hour}:${clock.Minute}", true, {"clock.Hour", "clock.Minute"}},
        {"at ${ weather.City } now", true, {"weather.City"}},
        {"plain text", false, {}},
        {"${no close", false, {}},
        {"} then ${clock.Hour", true, {}},  // a "}" anywhere makes a template, even one before the "${"
        {"${a.b} ${unclosed", true, {"a.b"}},
        {"${}", true, {""}},
        {"${a${b.c}", true, {"a${b.c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BindTemplate::ContainsTag(c.text), c.isTemplate) << c.text;
        EXPECT_EQ(BindTemplate::Tags(c.text), c.tags) << c.text;
    }
    // SourceName trims the part before the first dot: " cpu .Core.1" gives "cpu", text with no dot
    // is returned whole, and a leading dot gives "".
    EXPECT_EQ(BindTemplate::SourceName("clock.Hour"), "clock");
    EXPECT_EQ(BindTemplate::SourceName(" cpu .Core.1"), "cpu");
    EXPECT_EQ(BindTemplate::SourceName("clock"), "clock");
    EXPECT_EQ(BindTemplate::SourceName(".Hour"), "");
}

// Each closed placeholder is replaced once by its label, and the label text is not scanned again.
// So "${loop.Self}" mapped to itself cannot recurse, and an unclosed "${" stays literal.
TEST(BindTemplateTest, EveryPlaceholderExpandsOnceAndALabelIsShownAsItStands) {
    const std::map<std::string, std::string> labels = {
        {"clock.Hour", "14"}, {"clock.Minute", "07"}, {"weather.City", "${clock.Hour}"}, {"loop.Self", "${loop.Self}"}};
    // Unknown tags map to "", which is why "${clock.Missing}!" expands to "!".
    const auto labelOf = [&](std::string_view tag) {
        const auto found = labels.find(std::string(tag));
        return found == labels.end() ? std::string() : found->second;
    };
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"${clock.Hour}:${clock.Minute}", "14:07"},
        {"[${ clock.Hour }]", "[14]"},
        {"${clock.Missing}!", "!"},
        {"${weather.City}", "${clock.Hour}"}, // label text is data: not expanded again
        {"${loop.Self} ends", "${loop.Self} ends"},
        {"${clock.Hour} ${unclosed", "14 ${unclosed"},
        {"no tags }", "no tags }"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BindTemplate::Expand(c.text, labelOf), c.expanded) << c.text;
}

} // namespace
