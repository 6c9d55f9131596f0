#include "tests/kit/ui/FormFixture.h"

#include "kit/gfx/FakeTextMetrics.h"
#include "kit/gfx/RecordingCanvas.h"
#include "kit/Kit.h" // the one include the guide promises must stand on its own

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using kit::Control;
using kit::Form;
using kit::ModalResult;
using kit::RectF;

class FormTest : public testing::Test, public uitest::FormFixture {};

TEST_F(FormTest, TheWindowShowsWhatTheFormAsksFor) {
    form.setKind(kit::FormKind::Tool);
    form.setCaption("Settings");
    form.setBounds({100, 50, 500, 462});
    EXPECT_EQ(window.kind(), kit::FormKind::Tool);
    EXPECT_EQ(window.caption(), "Settings");
    EXPECT_EQ(window.bounds(), (kit::Rect{100, 50, 500, 462}));
    EXPECT_EQ(form.bounds(), window.bounds());
    EXPECT_EQ(form.root().size(), (kit::SizeF{400, 412}));

    EXPECT_FALSE(window.isVisible());
    form.show();
    EXPECT_TRUE(window.isVisible());
    form.hide();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FormTest, TheRootIsTheClientAreaInDipsAndControlsMapToScreenPixels) {
    window.changeScale(1.5f);
    window.moveTo({300, 200, 900, 650});
    EXPECT_EQ(form.root().size(), (kit::SizeF{400, 300}));
    Control& c = addControl("c", {10, 20, 50, 40});
    EXPECT_EQ(c.localToScreen({2, 4}), (kit::PointF{318, 236}));
    EXPECT_EQ(c.screenToLocal({318, 236}), (kit::PointF{2, 4}));
}

TEST_F(FormTest, TheOwnerIsAnotherFormOrARawHandle) {
    Form owned(services);
    auto owner = std::make_unique<Form>(services);
    owned.setOwner(owner.get());
    EXPECT_EQ(kit::HeadlessWindow::of(owned).owner(), owner->window().handle());
    EXPECT_NE(owner->window().handle(), form.window().handle());
    EXPECT_EQ(owned.ownerForm(), owner.get());
    owner.reset();
    EXPECT_EQ(owned.ownerForm(), nullptr); // never a dangling form

    owned.setOwnerHandle(0x5E5E);
    EXPECT_EQ(owned.ownerHandle(), 0x5E5Eu);
    EXPECT_EQ(kit::HeadlessWindow::of(owned).owner(), 0x5E5Eu);
}

TEST_F(FormTest, InvalidationsAreCollectedIntoOnePaintOfTheirUnion) {
    Control& c = addControl("c", {10, 10, 60, 60});
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas first(metrics);
    form.paint(first); // what was there from the start
    const int before = window.paintRequests();

    c.repaint();
    c.setX(100); // repaints where it was and where it is
    form.invalidate({390, 290, 500, 500}); // reaches past the client area
    form.invalidate({500, 500, 600, 600}); // wholly outside: nothing
    EXPECT_EQ(window.paintRequests(), before + 1);
    EXPECT_EQ(form.invalidRect(), (RectF{10, 10, 400, 300}));

    kit::RecordingCanvas canvas(metrics);
    EXPECT_EQ(form.paint(canvas), (RectF{10, 10, 400, 300}));
    EXPECT_EQ(form.invalidRect(), RectF{});
    kit::RecordingCanvas again(metrics);
    EXPECT_EQ(form.paint(again), RectF{}); // nothing more to paint
    c.repaint();
    EXPECT_EQ(window.paintRequests(), before + 2);
}

TEST_F(FormTest, APaintFillsTheInvalidAreaThenDrawsTheTreeInDevicePixels) {
    window.changeScale(2);
    window.moveTo({0, 0, 800, 600});
    form.setFill(kit::MakeColor(38, 42, 49));
    Control& c = addControl("c", {10, 10, 60, 60});
    c.onPainting = [](Control&, kit::Canvas& canvas, const RectF& r) {
        canvas.fillRect(kit::RoundRect(r), kit::Brush{}, 1);
    };
    Control& far = addControl("far", {200, 10, 260, 60});
    far.onPainting = [](Control&, kit::Canvas& canvas, const RectF& r) {
        canvas.fillRect(kit::RoundRect(r), kit::Brush{}, 1);
    };
    kit::FakeTextMetrics metrics;
    kit::RecordingCanvas full(metrics);
    form.paint(full);

    c.repaint();
    kit::RecordingCanvas canvas(metrics);
    form.paint(canvas);
    ASSERT_EQ(canvas.calls().size(), 2u) << "the fill and c, not the control outside the area";
    const kit::DrawCall& fill = canvas.calls()[0];
    EXPECT_EQ(fill.brush.color, kit::MakeColor(38, 42, 49));
    EXPECT_EQ(fill.rect, (RectF{10, 10, 60, 60}));
    EXPECT_EQ(fill.matrix, kit::Matrix::scaling(2, 2));
    EXPECT_EQ(fill.clip, (RectF{20, 20, 120, 120}));
    const kit::DrawCall& own = canvas.calls()[1];
    EXPECT_EQ(own.rect, (RectF{0, 0, 50, 50}));
    EXPECT_EQ(own.matrix.map({0, 0}), (kit::PointF{20, 20}));
    EXPECT_EQ(canvas.stateDepth(), 0);
}

TEST_F(FormTest, ACloseQueryCanVetoClosing) {
    bool allow = false;
    int asked = 0;
    form.onCloseQuery = [&](Form&, kit::CloseQueryEvent& e) {
        ++asked;
        e.canClose = allow;
    };
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(window.isVisible());
    allow = true;
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(asked, 2);
}

TEST_F(FormTest, AModelessFormFreesItselfOnceItsClosingHandlerHasReturned) {
    auto made = std::make_unique<Form>(services);
    Form& shown = kit::showModeless(std::move(made));
    const kit::AliveToken alive = shown.token();
    shown.setCloseAction(kit::CloseAction::Free);
    Control& button = shown.root().add(std::make_unique<Control>());
    kit::HeadlessWindow::of(shown).moveTo({0, 0, 100, 100});
    button.setBounds(0, 0, 50, 50);
    bool stillThere = false;
    button.onClick = [&](Control& self) {
        shown.close();
        stillThere = alive.isAlive() && self.token().isAlive();
    };
    kit::HeadlessWindow::of(shown).click({10, 10});
    EXPECT_TRUE(stillThere);
    EXPECT_TRUE(alive.isAlive());
    dispatcher.processPending();
    EXPECT_FALSE(alive.isAlive());
}

TEST_F(FormTest, AModelessFormThatHidesOnCloseStaysForReuse) {
    Form& shown = kit::showModeless(std::make_unique<Form>(services));
    const kit::AliveToken alive = shown.token();
    EXPECT_TRUE(shown.close());
    dispatcher.processPending();
    EXPECT_TRUE(alive.isAlive());
    EXPECT_FALSE(shown.isVisible());
    shown.show();
    EXPECT_TRUE(shown.isVisible());
    shown.setCloseAction(kit::CloseAction::Free);
    shown.close();
    dispatcher.processPending();
    EXPECT_FALSE(alive.isAlive());
}

TEST_F(FormTest, AModalFormRunsUntilItHasAResultTheCloseQueryAllows) {
    struct Case {
        const char* name;
        std::function<void(Form&)> user;
        bool allowClose;
        ModalResult expected;
    };
    const Case cases[] = {
        {"OK set", [](Form& f) { f.setModalResult(ModalResult::OK); }, true, ModalResult::OK},
        {"closed", [](Form& f) { f.close(); }, true, ModalResult::Cancel},
        {"closed after a result", [](Form& f) { f.setModalResult(ModalResult::Yes); f.close(); }, true, ModalResult::Yes},
        {"vetoed", [](Form& f) { f.setModalResult(ModalResult::OK); }, false, ModalResult::Cancel},
        {"no answer", [](Form&) {}, true, ModalResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool wasVisible = false;
        bool wasModal = false;
        form.onCloseQuery = [&](Form&, kit::CloseQueryEvent& e) { e.canClose = c.allowClose; };
        window.onModal = [&](kit::HeadlessWindow& w) {
            wasVisible = w.isVisible();
            wasModal = form.isModal();
            c.user(form);
        };
        EXPECT_EQ(form.showModal(), c.expected);
        EXPECT_TRUE(wasVisible);
        EXPECT_TRUE(wasModal);
        EXPECT_FALSE(form.isModal());
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(FormTest, AButtonOfAModalFormAnswersThroughTheRouter) {
    Control& ok = addControl("ok", {10, 10, 100, 35});
    ok.onClick = [&](Control&) { form.setModalResult(ModalResult::OK); };
    window.onModal = [](kit::HeadlessWindow& w) { w.click({20, 20}); };
    EXPECT_EQ(form.showModal(), ModalResult::OK);
    EXPECT_EQ(window.modalRuns(), 1);
}

// Enter and Escape click the dialog's buttons only when nothing before them took the key, and
// never a button that cannot take input.
TEST_F(FormTest, EnterAndEscapeClickTheDefaultAndCancelControlsOnlyWhenNobodyTookTheKey) {
    Control& ok = addControl("ok", {10, 10, 100, 35});
    Control& cancel = addControl("cancel", {110, 10, 200, 35});
    Control& field = addControl("field", {10, 50, 200, 70});
    field.setCanFocus(true);
    std::vector<std::string> clicks;
    ok.onClick = [&](Control&) { clicks.push_back("ok"); };
    cancel.onClick = [&](Control&) { clicks.push_back("cancel"); };
    form.setDefaultControl(&ok);
    form.setCancelControl(&cancel);

    EXPECT_TRUE(window.keyDown(kit::kKeyEnter).handled);
    EXPECT_TRUE(window.keyDown(kit::kKeyEscape).handled);
    EXPECT_FALSE(window.keyDown('A').handled);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));

    field.setFocus();
    field.onKeyDown = [](Control&, kit::KeyEvent& e) { e.handled = e.key == kit::kKeyEnter; };
    window.keyDown(kit::kKeyEnter);
    cancel.setEnabled(false);
    EXPECT_FALSE(window.keyDown(kit::kKeyEscape).handled);
    EXPECT_EQ(clicks.size(), 2u);

    form.setFocus(nullptr);
    auto gone = std::make_unique<Control>();
    form.setDefaultControl(gone.get());
    gone.reset();
    EXPECT_EQ(form.defaultControl(), nullptr);
    EXPECT_FALSE(window.keyDown(kit::kKeyEnter).handled);
}

TEST_F(FormTest, TheWindowClassIsTheNamedOneOrTheFormClassConvention) {
    EXPECT_EQ(form.windowClass(), "FMForm");
    EXPECT_EQ(kit::formWindowClass("TFrmManageThemes"), "FMTFrmManageThemes");
    const Form named(services, "TfrmLMVMain");
    EXPECT_EQ(named.windowClass(), "TfrmLMVMain");
}

TEST_F(FormTest, FreeingTheFormWithADragAndAFocusInProgressTellsNoControl) {
    auto other = std::make_unique<Form>(services);
    kit::HeadlessWindow::of(*other).moveTo({0, 0, 100, 100});
    Control& c = other->root().add(std::make_unique<Control>());
    c.setBounds(0, 0, 50, 50);
    c.setCanFocus(true);
    int heard = 0;
    c.onCaptureLost = [&](Control&) { ++heard; };
    c.onFocusLost = [&](Control&) { ++heard; };
    c.onMouseLeave = [&](Control&) { ++heard; };
    c.setFocus();
    kit::HeadlessWindow::of(*other).press({10, 10});
    ASSERT_TRUE(c.isCaptured());
    other.reset();
    EXPECT_EQ(heard, 0);
}

} // namespace
