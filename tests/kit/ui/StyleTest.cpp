#include "tests/kit/ui/FormFixture.h"
#include "tests/kit/ui/TextControl.h"

#include "tests/kit/meta/FakeTextRules.h"
#include "kit/ui/StyledControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::Control;
using kit::StyledControl;
using kit::meta::Value;
using uitest::TextControl;

// A styled class of its own, so its default style name comes from its class name.
class ListBoxItem : public StyledControl {
public:
    using StyledControl::StyledControl;
    static const kit::meta::ClassInfo& staticClass() noexcept {
        static constexpr kit::meta::ClassInfo info{"ListBoxItem", &StyledControl::staticClass, {}};
        return info;
    }
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
};

template <class T = Control> std::unique_ptr<T> part(std::string_view name, kit::RectF r, bool hitTest = false) {
    auto p = std::make_unique<T>();
    p->setName(name);
    p->setBounds(r);
    p->setHitTestable(hitTest);
    return p;
}

// A 258 x 146 card: a picture, a caption, a close button and a play mark inside a frame.
std::unique_ptr<Control> bigImageItem() {
    auto root = part("background", {0, 0, 258, 146});
    root->add(part("img", {0, 0, 258, 146}));
    root->add(part<TextControl>("text", {0, 120, 258, 146}));
    root->add(part("btclose", {234, 0, 258, 24}, true));
    auto& frame = root->add(part("rcframe", {0, 0, 258, 146}));
    frame.add(part("imgPlay", {109, 53, 149, 93}, true));
    return root;
}

class StyleTest : public testing::Test, public uitest::FormFixture {
public:
    StyleTest() {
        styles.add("lboxItemStyleBigImg", bigImageItem);
        styles.add("listboxitemstyle", [] { return part<TextControl>("text", {0, 0, 100, 20}); });
        item.setBounds({20, 20, 278, 166});
    }

    kit::StyleRegistry styles;
    fake::TextRules rules;
    ListBoxItem& item = form.root().add(std::make_unique<ListBoxItem>(styles));
};

TEST_F(StyleTest, AControlTakesItsStyleByNameInAnyCaseOrElseItsClassDefault) {
    EXPECT_EQ(item.defaultStyleName(), "listboxitemstyle");
    ASSERT_NE(item.findStyleResource("text"), nullptr);
    EXPECT_EQ(item.findStyleResource("btclose"), nullptr); // the default style has no such part

    item.setStyleLookup("LBOXITEMSTYLEBIGIMG");
    EXPECT_NE(item.findStyleResource("BtClose"), nullptr);
    EXPECT_NE(item.findStyleResource("imgplay"), nullptr); // nested inside the frame
    EXPECT_EQ(item.findStyleResource("nothing"), nullptr);

    item.setStyleLookup("noSuchStyle");
    EXPECT_NE(item.findStyleResource("text"), nullptr);
    EXPECT_EQ(item.findStyleResource("btclose"), nullptr);

    StyledControl plain(styles); // neither a lookup nor a default style registered
    EXPECT_EQ(plain.findStyleResource("text"), nullptr);
    EXPECT_FALSE(plain.setStyleData("text.text", Value{std::string("x")}, rules));
}

TEST_F(StyleTest, StyleDataReachesAPartsPropertyByPartDotProperty) {
    item.setStyleLookup("lboxItemStyleBigImg");
    struct Case {
        const char* path;
        Value value;
        bool set;
        Value readBack;
    };
    const Case cases[] = {
        {"text.text", std::string("Ocean at dusk"), true, std::string("Ocean at dusk")},
        {"btclose.visible", false, true, false},
        {"rcframe.Visible", std::string("true"), true, true}, // text by the system's rules
        {"img.opacity", 0.25, true, 0.25},
        {"imgPlay.tag", std::int64_t{7}, true, std::int64_t{7}},
        {"imgPlay.tagstring", std::string("2791"), true, std::string("2791")},
        {"btclose.hint", std::string("Remove Wallpaper"), true, std::string("Remove Wallpaper")},
        {"img.position.x", 3.0, true, 3.0},
        {"nopart.visible", true, false, {}},
        {"text.nosuchproperty", true, false, {}},
        {"text", std::string("no property"), false, {}},
        {".visible", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(item.setStyleData(c.path, c.value, rules), c.set);
        if (c.set)
            EXPECT_EQ(item.styleData(c.path), c.readBack);
        else
            EXPECT_EQ(item.styleData(c.path), std::nullopt);
    }
    EXPECT_FALSE(item.findStyleResource("btclose")->isVisible());
}

TEST_F(StyleTest, AClickOnAPartReachesItsEventSlotWithThePartAsSender) {
    item.setStyleLookup("lboxItemStyleBigImg");
    std::vector<std::string> seen;
    EXPECT_TRUE(item.setStyleEvent("imgPlay.onclick", [&](Control& sender) {
        seen.push_back("click " + sender.name() + " " + sender.tagString());
    }));
    EXPECT_TRUE(item.setStyleEvent("imgPlay.OnMouseDown", [&](Control& sender, kit::MouseEvent& e) {
        seen.push_back("down " + sender.name() + " at " + std::to_string(int(e.point.x)));
    }));
    EXPECT_FALSE(item.setStyleEvent("imgPlay.onwhatever", [](Control&) {}));
    EXPECT_FALSE(item.setStyleEvent("nopart.onclick", [](Control&) {}));
    item.setStyleData("imgPlay.tagstring", std::string("2791"), rules);
    int itemClicks = 0;
    item.onClick = [&](Control&) { ++itemClicks; };

    window.click({20 + 109 + 5, 20 + 53 + 5}); // on the play mark
    EXPECT_THAT(seen, testing::ElementsAre("down imgPlay at 5", "click imgPlay 2791"));
    EXPECT_EQ(itemClicks, 0);
    clock.advance(1000);
    window.click({30, 30}); // on the picture, which is not hit: the item takes it
    EXPECT_EQ(itemClicks, 1);

    EXPECT_TRUE(item.setStyleObject("imgPlay.tagobject", &item));
    EXPECT_EQ(item.findStyleResource("imgPlay")->tagObject(), &item);
    EXPECT_FALSE(item.setStyleObject("imgPlay.tag", &item));
}

TEST_F(StyleTest, ANewStyleReplacesTheOldPartsAndAnnouncesItself) {
    int applied = 0;
    item.onApplyStyleLookup = [&](StyledControl& s) {
        ++applied;
        EXPECT_NE(s.findStyleResource("text"), nullptr); // the parts are there already
    };
    item.applyStyleLookup();
    EXPECT_EQ(applied, 1);
    Control* oldText = item.findStyleResource("text");
    const kit::AliveToken oldAlive = oldText->token();
    item.setStyleData("text.text", std::string("before"), rules);

    item.setStyleLookup("lboxItemStyleBigImg");
    EXPECT_EQ(applied, 2);
    EXPECT_FALSE(oldAlive.isAlive());
    EXPECT_EQ(item.styleData("text.text"), Value{std::string()});
    EXPECT_EQ(item.children().size(), 1u);
    EXPECT_EQ(item.styleRoot()->boundsRect(), item.localRect()); // fills the control
}

TEST_F(StyleTest, TheStyleSitsBehindTheControlsOwnChildren) {
    Control& own = item.add(part("badge", {0, 0, 40, 40}, true));
    item.applyStyleLookup();
    EXPECT_EQ(item.children().front(), item.styleRoot());
    EXPECT_EQ(item.children().back(), &own);
}

} // namespace
