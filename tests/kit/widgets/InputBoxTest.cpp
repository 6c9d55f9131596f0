#include "kit/widgets/InputBox.h"

#include "tests/kit/ui/FormFixture.h"
#include "kit/ui/HeadlessNativeViews.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using kit::HeadlessWindow;
using kit::InputBox;

// The dialog with a headless edit, and the user's part of its modal run.
class InputBoxTest : public testing::Test, public uitest::FormFixture {
public:
    std::optional<std::string>
    ask(const std::function<void(HeadlessWindow&, kit::HeadlessTextEntryView&)>& user) {
        InputBox box(services, "Rename", "New name:", "Snow");
        kit::HeadlessTextEntryView& edit = kit::HeadlessTextEntryView::attach(box.entry());
        HeadlessWindow& window = HeadlessWindow::of(box.form());
        window.onModal = [&](HeadlessWindow& w) {
            caption = w.caption();
            kind = w.kind();
            clientSize = box.form().root().size();
            selectedAll = box.entry().isFocused() && box.entry().selection() == kit::TextSelection{0, -1};
            user(w, edit);
        };
        return box.run();
    }

    std::string caption;
    kit::FormKind kind = kit::FormKind::Normal;
    kit::SizeF clientSize;
    bool selectedAll = false;
};

TEST_F(InputBoxTest, OkOrEnterGiveTheTextAndCancelEscapeOrClosingGiveNothing) {
    EXPECT_EQ(ask([](HeadlessWindow& w, kit::HeadlessTextEntryView& edit) {
                  edit.type("Rain");
                  w.click({240, 100}); // OK
              }),
              "Rain");
    EXPECT_EQ(caption, "Rename");
    EXPECT_EQ(kind, kit::FormKind::Tool);
    EXPECT_EQ(clientSize, (kit::SizeF{360, 124}));
    EXPECT_TRUE(selectedAll);

    EXPECT_EQ(ask([](HeadlessWindow& w, kit::HeadlessTextEntryView&) { w.keyDown(kit::kKeyEnter); }), "Snow");

    struct Case {
        const char* what;
        void (*user)(HeadlessWindow&, kit::HeadlessTextEntryView&);
    };
    const Case cancels[] = {
        {"Cancel",
         [](HeadlessWindow& w, kit::HeadlessTextEntryView& e) {
             e.type("x"), w.click({320, 100});
         }},
        {"Escape",
         [](HeadlessWindow& w, kit::HeadlessTextEntryView& e) { e.type("x"), w.keyDown(kit::kKeyEscape); }},
        {"nothing", [](HeadlessWindow&, kit::HeadlessTextEntryView& e) { e.type("x"); }},
    };
    for (const Case& c : cancels)
        EXPECT_EQ(ask(c.user), std::nullopt) << c.what;
}

} // namespace
