#include "kit/widgets/ListBox.h"

#include "tests/kit/meta/FakeTextRules.h"
#include "tests/kit/ui/FormFixture.h"
#include "tests/kit/ui/TextControl.h"
#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/meta/Reflection.h"
#include "kit/ui/StyleRegistry.h"
#include "kit/widgets/Keys.h"
#include "kit/widgets/Palette.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kit::ListBox;
using kit::ListBoxItem;
using kit::ShiftKey;
using kit::meta::Value;

// A stand-in for the picture part of the item styles: it only keeps its source.
class SourcePart : public kit::Control {
public:
    static const kit::meta::ClassInfo& staticClass() noexcept {
        using namespace kit::meta;
        static constexpr PropInfo props[] = {prop<&SourcePart::src, &SourcePart::setSrc>("Src")};
        static_assert(validTable(props));
        static constexpr ClassInfo info{"SourcePart", &Control::staticClass, props};
        return info;
    }
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
    const std::string& src() const { return m_src; }
    void setSrc(std::string_view src) { m_src = src; }

private:
    std::string m_src;
};

template <class T = kit::Control>
std::unique_ptr<T> part(std::string_view name, kit::RectF r, bool hitTest = false) {
    auto p = std::make_unique<T>();
    p->setName(name);
    p->setBounds(r);
    p->setHitTestable(hitTest);
    return p;
}

// A 100 x 40 card: a picture, a caption and a close button at the top right.
std::unique_ptr<kit::Control> card() {
    auto root = part("background", {0, 0, 100, 40});
    root->add(part<SourcePart>("img", {0, 0, 40, 40}));
    root->add(part<uitest::TextControl>("text", {40, 0, 80, 40}));
    root->add(part("btclose", {80, 0, 100, 20}, true));
    return root;
}

// A list of 200 x 100 at (10, 10) on the form: rows 20 high, five in view.
class ListBoxTest : public testing::Test, public uitest::FormFixture {
public:
    ListBoxTest() {
        list.setBounds({10, 10, 210, 110});
        list.setItemHeight(20);
        list.onChange = [this](ListBox& l) { changes.push_back(l.itemIndex()); };
    }

    void fill(int count) {
        for (int i = 0; i < count; ++i)
            list.addItem("item" + std::to_string(i));
    }
    // The middle of a row as it lies on the form now.
    kit::PointF row(int index, float x = 100) const {
        return {10 + x, 10 + static_cast<float>(index) * 20 + 10 - list.scrollOffset()};
    }
    std::vector<int> selection() const {
        std::vector<int> out;
        for (int i = 0; i < list.count(); ++i)
            if (list.item(i)->isSelected())
                out.push_back(i);
        return out;
    }

    ListBox& list = form.root().add(std::make_unique<ListBox>());
    std::vector<int> changes; // ItemIndex at each onChange
};

TEST_F(ListBoxTest, ClicksAndKeysSelectOneItemAndKeepItInView) {
    fill(10);
    window.click(row(2));
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_TRUE(list.isFocused());
    EXPECT_EQ(selection(), std::vector<int>{2});

    window.keyDown(kit::keys::kDown);
    EXPECT_EQ(list.itemIndex(), 3);
    window.keyDown(kit::keys::kEnd);
    EXPECT_EQ(list.itemIndex(), 9);
    EXPECT_EQ(list.scrollOffset(), 100); // the last row at the bottom edge
    EXPECT_EQ(list.itemByPoint({50, 95}), list.item(9));
    window.keyDown(kit::keys::kPageUp); // five rows a page
    EXPECT_EQ(list.itemIndex(), 4);
    EXPECT_EQ(list.scrollOffset(), 80);
    window.keyDown(kit::keys::kHome);
    EXPECT_EQ(list.itemIndex(), 0);
    EXPECT_EQ(list.scrollOffset(), 0);
    window.keyDown(kit::keys::kUp); // already at the top: no change
    EXPECT_EQ(changes, (std::vector<int>{2, 3, 9, 4, 0}));
    EXPECT_EQ(selection(), std::vector<int>{0});

    list.setItemIndex(7, kit::Notify::No);
    EXPECT_EQ(list.scrollOffset(), 60);
    EXPECT_EQ(changes.size(), 5u);
}

TEST_F(ListBoxTest, RowsKeepClearOfTheScrollMarkOnceTheyOverflow) {
    fill(5); // just the view
    EXPECT_EQ(list.item(0)->width(), 200);
    list.addItem("item5");
    for (int i : {0, 5})
        EXPECT_EQ(list.item(i)->width(), 195) << "clear of the mark at the right edge, 4 wide and 1 in";
}

TEST_F(ListBoxTest, ControlAndShiftPressesBuildAMultipleSelection) {
    list.setHeight(200); // all eight in view
    fill(8);
    window.click(row(1));
    list.setMultiSelect(true);
    window.click(row(3), kit::MouseButton::Left, {ShiftKey::Ctrl});
    EXPECT_EQ(selection(), (std::vector<int>{1, 3}));
    window.click(row(6), kit::MouseButton::Left, {ShiftKey::Shift}); // from the last Ctrl press
    EXPECT_EQ(selection(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(list.itemIndex(), 6);
    window.click(row(4), kit::MouseButton::Left, {ShiftKey::Ctrl}); // toggles one off
    EXPECT_EQ(selection(), (std::vector<int>{3, 5, 6}));
    window.keyDown(kit::keys::kDown, {ShiftKey::Shift}); // a range from the anchor, 4
    EXPECT_EQ(selection(), (std::vector<int>{4, 5}));
    window.click(row(0));
    EXPECT_EQ(selection(), std::vector<int>{0});

    list.setMultiSelect(false);
    list.item(2)->setSelected(true); // alone again
    EXPECT_EQ(selection(), std::vector<int>{2});
}

TEST_F(ListBoxTest, StyledItemsReachTheirPartsAndAPartsClickReachesItsHandler) {
    kit::StyleRegistry styles;
    styles.add("cardStyle", card);
    ListBox& cards = form.root().add(std::make_unique<ListBox>(styles));
    cards.setBounds({220, 10, 400, 200});
    cards.setItemStyle("CardStyle");
    for (const char* text : {"first", "second"})
        cards.addItem(text);
    ListBoxItem& second = *cards.item(1);
    EXPECT_EQ(second.height(), 22); // the items keep their own height
    EXPECT_EQ(second.y(), 22);

    fake::TextRules rules;
    ASSERT_TRUE(second.setStyleData("img.src", Value{std::string("C:\\pics\\a.png")}, rules));
    EXPECT_EQ(static_cast<SourcePart*>(second.findStyleResource("img"))->src(), "C:\\pics\\a.png");
    EXPECT_EQ(static_cast<SourcePart*>(cards.item(0)->findStyleResource("img"))->src(), "");
    EXPECT_EQ(second.styleData("text.text"), Value{std::string("second")}); // Text went to the part
    second.setText("renamed");
    EXPECT_EQ(second.styleData("text.text"), Value{std::string("renamed")});

    kit::Control* sender = nullptr;
    ASSERT_TRUE(second.setStyleEvent("btclose.onclick", [&](kit::Control& c) { sender = &c; }));
    second.findStyleResource("btclose")->setHeight(22);
    window.click({220 + 90, 10 + 22 + 5});
    EXPECT_EQ(sender, second.findStyleResource("btclose"));
    EXPECT_EQ(cards.itemIndex(), -1); // the part took the press, not the item

    window.click({220 + 20, 10 + 22 + 5}); // on the picture, which is not hit
    EXPECT_EQ(cards.itemIndex(), 1);
}

TEST_F(ListBoxTest, CheckBoxesToggleByTheirBoxAndBySpaceWithoutSelecting) {
    fill(3);
    list.setShowCheckboxes(true);
    std::vector<std::string> checks;
    list.onChangeCheck = [&](ListBox&, ListBoxItem& item) {
        checks.push_back(item.text() + (item.isChecked() ? " on" : " off"));
    };
    const kit::RectF box = list.item(1)->checkRect();
    window.click(row(1, box.left + box.width() / 2));
    EXPECT_TRUE(list.item(1)->isChecked());
    EXPECT_EQ(list.itemIndex(), -1);

    window.click(row(2)); // the row beside the box selects
    window.keyDown(kit::keys::kSpace);
    window.click(row(1, box.left + 1));
    EXPECT_EQ(checks, (std::vector<std::string>{"item1 on", "item2 on", "item1 off"}));
    EXPECT_EQ(list.itemIndex(), 2);
}

TEST_F(ListBoxTest, BulkFillingLaysOutOnceAtTheEndOfTheUpdate) {
    list.beginUpdate();
    fill(1000);
    list.setItemIndex(998);
    EXPECT_EQ(list.item(999)->y(), 0); // nothing placed yet
    list.endUpdate();

    EXPECT_EQ(list.item(999)->y(), 999 * 20);
    EXPECT_EQ(list.contentExtent(), 1000 * 20);
    EXPECT_EQ(list.scrollOffset(), 999 * 20 - 100); // the selection came into view at the end
    EXPECT_EQ(list.itemByPoint({50, 95}), list.item(998));

    list.removeItem(0);
    EXPECT_EQ(list.itemIndex(), 997);
    EXPECT_EQ(list.item(997)->text(), "item998");
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(list.scrollOffset(), 0);
}

TEST_F(ListBoxTest, ItemsOfAFixedWidthFillRowsAndTheWheelScrolls) {
    list.setItemWidth(90); // two cards a row in 200
    list.setItemHeight(40);
    fill(7);
    EXPECT_EQ(list.item(1)->boundsRect(), (kit::RectF{90, 0, 180, 40}));
    EXPECT_EQ(list.item(2)->boundsRect(), (kit::RectF{0, 40, 90, 80}));
    EXPECT_EQ(list.contentExtent(), 160);

    EXPECT_TRUE(window.wheel({50, 50}, -120));
    EXPECT_EQ(list.scrollOffset(), 48);
    window.wheel({50, 50}, -360); // held at the end
    EXPECT_EQ(list.scrollOffset(), 60);
}

// Where the scroll mark's thumb lies, in the list's coordinates; empty when none is drawn.
kit::RectF scrollThumb(ListBox& list) {
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas canvas(metrics);
    list.paintTree(canvas);
    for (const kit::DrawCall& call : canvas.calls())
        if (call.op == kit::DrawOp::FillRect && call.brush.color == kit::palette::kScrollThumb) {
            const kit::RectF r = call.matrix.mapBounds(call.rect);
            return {r.left - list.x(), r.top - list.y(), r.right - list.x(), r.bottom - list.y()};
        }
    return {};
}

// Items 60 wide (the fourth hidden) in one row across the 200 x 100 list: seven shown, 420 long.
class HorizontalListBoxTest : public ListBoxTest {
public:
    HorizontalListBoxTest() {
        EXPECT_TRUE(kit::meta::setProp(list, "Horizontal", Value{true}, rules)); // as a scene sets it
        list.setItemWidth(60);
        list.setItemHeight(0);
        fill(8);
        list.item(3)->setVisible(false);
    }

    fake::TextRules rules;
};

TEST_F(HorizontalListBoxTest, ShownItemsLieInOneRowAndTheWheelScrollsThemSideways) {
    EXPECT_TRUE(list.isHorizontal());
    EXPECT_EQ(list.item(2)->boundsRect(), (kit::RectF{120, 0, 180, 100})); // as high as the list
    EXPECT_EQ(list.item(4)->boundsRect(), (kit::RectF{180, 0, 240, 100})); // the hidden one skipped
    EXPECT_EQ(list.item(7)->boundsRect(), (kit::RectF{360, 0, 420, 100}));
    EXPECT_EQ(list.contentExtent(), 420);
    list.setItemHeight(40);
    EXPECT_EQ(list.item(7)->boundsRect(), (kit::RectF{360, 0, 420, 40}));

    EXPECT_TRUE(window.wheel({50, 50}, -120));
    EXPECT_EQ(list.scrollOffset(), 48);
    EXPECT_EQ(list.itemByPoint({20, 20}), list.item(1)); // 68 along the row
    window.wheel({50, 50}, -1200); // held at the end
    EXPECT_EQ(list.scrollOffset(), 220);
    EXPECT_EQ(list.itemByPoint({190, 20}), list.item(7));
    EXPECT_EQ(list.itemByPoint({190, 60}), nullptr); // below the items

    // The mark runs along the bottom edge: the view is 200 of 420, scrolled to the end.
    const kit::RectF thumb = scrollThumb(list);
    EXPECT_NEAR(thumb.left, 200.0f * 220 / 420, 0.01);
    EXPECT_NEAR(thumb.right, 200, 0.01);
    EXPECT_EQ(thumb.bottom, 99);

    list.item(3)->setVisible(true); // shown again: back in its place
    EXPECT_EQ(list.item(4)->x(), 240);
    EXPECT_EQ(list.contentExtent(), 480);
}

TEST_F(HorizontalListBoxTest, LeftAndRightStepOverHiddenItemsAndKeepTheSelectionInView) {
    list.setFocus();
    list.setItemIndex(0);
    for (int key : {kit::keys::kRight, kit::keys::kRight, kit::keys::kRight})
        window.keyDown(key);
    EXPECT_EQ(list.itemIndex(), 4);
    EXPECT_EQ(list.scrollOffset(), 40); // its right edge at the list's
    window.keyDown(kit::keys::kDown); // across the row: no step
    window.keyDown(kit::keys::kUp);
    EXPECT_EQ(list.itemIndex(), 4);
    window.keyDown(kit::keys::kEnd);
    EXPECT_EQ(list.scrollOffset(), 220);
    window.keyDown(kit::keys::kLeft); // 6 is in view already
    EXPECT_EQ(list.scrollOffset(), 220);
    window.keyDown(kit::keys::kPageUp); // three whole items a page: 5, 4, 2
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(list.scrollOffset(), 120);
    window.keyDown(kit::keys::kHome);
    EXPECT_EQ(list.scrollOffset(), 0);
    EXPECT_EQ(changes, (std::vector<int>{0, 1, 2, 4, 7, 6, 2, 0}));

    list.scrollToItem(*list.item(6)); // from the left: its right edge comes to the list's
    EXPECT_EQ(list.scrollOffset(), 160);
    list.scrollToItem(*list.item(1));
    EXPECT_EQ(list.scrollOffset(), 60);
}

} // namespace
