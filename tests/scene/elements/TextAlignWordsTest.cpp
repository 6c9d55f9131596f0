/*
 * Checks each alignment's CSS text-align word and flexbox justify word; a value outside the three
 * named alignments gets an empty string for both.
 */
#include "scene/elements/uKDControls.h"

#include <gtest/gtest.h>

using kit::TextAlign;

TEST(TextAlignWords, WebAndFlexWordsOfEachAlignment) {
    struct Case {
        TextAlign align;
        const char* web;
        const char* flex;
    };
    const Case cases[] = {
        {TextAlign::Leading, "left", "flex-start"},
        {TextAlign::Center, "center", "center"},
        {TextAlign::Trailing, "right", "flex-end"},
        {static_cast<TextAlign>(7), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(uKDControls::GetTextAlignText(c.align), c.web);
        EXPECT_EQ(uKDControls::GetTextAlignTextFlex(c.align), c.flex);
    }
}
